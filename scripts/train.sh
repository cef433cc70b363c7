#!/usr/bin/env bash
# train.sh PROFBUILD PROFILEDIR
#
# The training runs of the profile-guided build: converts, with the counting
# build of PROFBUILD (KELVORN_PROFILE=generate), the models a run is made of
# (the bundled example, every end-to-end case folder as its case runs, and
# benchmark frames of 1,000 and 10,000 joints written with kelvorn_gen, loads
# decoded with the axes as they are and swapped, and not decoded), so that
# PROFILEDIR holds the counts of those runs.  Touches PROFILEDIR/stamp when
# it wrote new counts; does nothing while the stamp is newer than the
# counting binary.  The runs' own results are not looked at: the tests do
# that.
set -eu
prof="$(cd "$1" && pwd)"
dir="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$prof/kelvorn"
stamp="$dir/stamp"
[ -f "$stamp" ] && [ "$stamp" -nt "$bin" ] && exit 0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/frames"
for joints in 1000 10000; do
  "$prof/kelvorn_gen" "$joints" "$work/frames/frame$joints.std" >/dev/null
done
# The generator's own counts (it shares the libraries) are not wanted.
rm -rf "$dir"
mkdir -p "$dir"

run=0
# convert FOLDER ANSWERS [ARGS...]: one run in a copy of FOLDER.
convert() {
  local from="$1" answers="$2"
  shift 2
  run=$((run + 1))
  local at="$work/run$run"
  mkdir -p "$at"
  cp -R "$from"/. "$at"/
  (cd "$at" && "$bin" "$@" <"$answers" >/dev/null 2>&1) || true
  rm -rf "$at"
}

convert "$root/examples" "$root/examples/answers.txt"
for case in "$root"/tests/e2e/cases/*/; do
  args=()
  [ -f "$case/args" ] && read -r -a args <"$case/args"
  convert "$case" "$case/answers" "${args[@]}"
done
for joints in 1000 10000; do
  mkdir -p "$work/frame$joints"
  cp "$work/frames/frame$joints.std" "$work/frame$joints/model.std"
  for way in "Y\nN" "Y\nY" "N\nN"; do
    printf "model.std\n$way\nframe\n" >"$work/answers"
    convert "$work/frame$joints" "$work/answers"
  done
done
touch "$stamp"
echo "profile: $run training runs, counts in $dir"
