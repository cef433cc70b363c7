#!/usr/bin/env bash
# Installs what a make target needs when it is missing (fresh Debian):
#   build  (make build, san, demo, bench)  cmake, g++, GoogleTest
#   fuzz   (make fuzz)                     the above, clang and its libFuzzer runtime
#   test   (make test)                     all of it, gfortran for the formatter's reference tests
# make itself must be there already: it is what runs this script.
set -eu
target="${1:-build}"
case "$target" in
  build | fuzz | test) ;;
  *) echo "deps: unknown target '$target' (build, fuzz or test)" >&2; exit 2 ;;
esac
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
if [ "$target" = test ]; then
  command -v gfortran >/dev/null || need+=(gfortran)
fi
if [ "$target" = fuzz ] || [ "$target" = test ]; then
  command -v clang++ >/dev/null || need+=(clang)
  if ! command -v clang++ >/dev/null || \
     [ ! -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
    need+=(libclang-rt-dev)
  fi
fi
if [ "${#need[@]}" -gt 0 ]; then
  echo "deps: installing ${need[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
