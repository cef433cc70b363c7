#!/usr/bin/env bash
# Fuzzes the whole conversion: bash scripts/fuzz.sh FUZZER GEN SECONDS
# runs a campaign of SECONDS; bash scripts/fuzz.sh FUZZER GEN replay runs each
# seed once in one process and stops (make test: deterministic, seconds).
# FUZZER is the libFuzzer target, GEN the benchmark model generator.  The seed
# corpus is every STAAD file of the project (examples/, tests/, the kept
# inputs of tests/fuzz/regress/), every file of ../shared/corpus/staad when
# that folder is there, and a small generated frame; what the fuzzer learns is kept in the fuzzing build's
# corpus/ folder for the next run.  A defect leaves its input in artifacts/
# beside it and makes this script fail; keep such an input in
# tests/fuzz/regress/ once its cause is fixed.
set -eu
fuzzer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
gen=$2
seconds=$3
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(dirname "$fuzzer")
seeds=$out/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$out/corpus" "$out/artifacts"
n=0
while IFS= read -r f; do
  n=$((n + 1))
  cp "$f" "$seeds/project-$n.std"
done < <(cd "$root" && { find examples tests -path examples/out -prune -o -type f -iname '*.std' -print; find tests/fuzz/regress -type f ! -name '.*'; } | sort -u)
# The shared corpus of real files beside the project, when it is there
# (copied at run time, never into the tree).
corpus=$root/../shared/corpus/staad
if [ -d "$corpus" ]; then
  while IFS= read -r f; do
    n=$((n + 1))
    cp "$f" "$seeds/corpus-$n.std"
  done < <(find "$corpus" -maxdepth 1 -type f -iname '*.std' | sort)
fi
"$gen" 60 "$seeds/frame-60.std" >/dev/null
n=$((n + 1))

# Half the cores in parallel processes sharing one corpus (FUZZ_WORKERS overrides).
workers=${FUZZ_WORKERS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
log=$out/fuzz.log
if [ "$seconds" = replay ]; then
  echo "fuzz: the $n seed files once each (log: $log)"
else
  echo "fuzz: ${seconds} s on the conversion in $workers processes, $n seed files (log: $log)"
fi
# The conversions' files in memory where the system has a folder for that
# (every input rewrites them; on disk each rewrite costs a flush).
if [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=$(mktemp -d /dev/shm/kelvorn-fuzz.XXXXXX 2>/dev/null); then
  export KELVORN_FUZZ_TMP=$tmp
else
  export KELVORN_FUZZ_TMP=$out/tmp
  rm -rf "$KELVORN_FUZZ_TMP"
  mkdir -p "$KELVORN_FUZZ_TMP"
fi
set +e
# The seeds once in one process first: fork mode drops a seed that fails.
"$fuzzer" -runs=0 -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$out/artifacts/" "$seeds" \
  >"$log" 2>&1
status=$?
if [ "$status" -eq 0 ] && [ "$seconds" != replay ]; then
  "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
    -dict="$root/fuzz/staad.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/corpus" "$seeds" >>"$log" 2>&1
  status=$?
fi
set -e
rm -rf "$KELVORN_FUZZ_TMP"
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "fuzz: FAILED (status $status); the input is in $out/artifacts/"
  exit 1
fi
if [ "$seconds" = replay ]; then
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1
else
  grep -E '^#[0-9]+: cov:' "$log" | tail -n 1
fi
echo "fuzz: no defect found"
