#!/usr/bin/env bash
# compare_runs.sh BASE NEW [WORK]
#
# Converts the same models with two kelvorn binaries and compares what each
# run leaves behind, byte for byte: every file of its folder (QEX files,
# kelvorn.out, load files), standard output (the "Max used space" line
# unmasked), standard error and the exit status.  Prints one line per run
# that differs and the counts at the end; exit status 1 when any differs.
#
# The models: every STAAD file of ../shared/corpus/staad (or $KELVORN_CORPUS),
# examples/frame.std, the benchmark frames of $FRAMES joints (written with
# build/kelvorn_gen), every case folder of tests/e2e/cases (run as the case
# gives it) and the models the end-to-end tests write (captured by
# `compare_runs.sh --capture TESTS WORK/e2e`, see below).  Each model is
# converted three ways: loads decoded with the axes as they are, decoded with
# Y and Z swapped, and loads not decoded.  The example is also converted at
# the smallest work-array size (in words) at which BASE completes it, and one
# word below.
#
# compare_runs.sh --capture TESTS DIR: runs the end-to-end tests of the test
# binary TESTS (built in this tree, so that it runs build/kelvorn) with
# build/kelvorn replaced for the time by a wrapper that copies the folder,
# standard input and arguments of every run into DIR before running it.
set -u

here="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--capture" ]; then
  tests="$2"
  dir="$3"
  bin="$here/build/kelvorn"
  real="$bin.real"
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  [ -e "$real" ] && { echo "$real exists: an earlier capture did not end" >&2; exit 2; }
  mv "$bin" "$real" || exit 2
  trap 'mv -f "$real" "$bin"' EXIT
  cat >"$bin" <<EOF
#!/usr/bin/env bash
n=\$(mktemp -d "$dir/run.XXXXXX")
cp -a . "\$n/files" 2>/dev/null
cat >"\$n/stdin"
printf '%s\n' "\$@" >"\$n/args"
cd "\$PWD" && exec "$real" "\$@" <"\$n/stdin"
EOF
  chmod +x "$bin"
  "$tests" >"$dir/tests.log" 2>&1
  echo "captured $(ls -d "$dir"/run.* 2>/dev/null | wc -l) runs in $dir (test log: $dir/tests.log)"
  exit 0
fi

if [ $# -lt 2 ]; then
  echo "usage: $0 BASE NEW [WORK]   or   $0 --capture TESTS DIR" >&2
  exit 2
fi
base="$(readlink -f "$1")"
new="$(readlink -f "$2")"
work="${3:-$(mktemp -d /tmp/kelvorn-compare.XXXXXX)}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
# The corpus beside the repository (from a worktree under wt/, beside its parent).
corpus="${KELVORN_CORPUS:-}"
if [ -z "$corpus" ]; then
  for c in "$here/../shared/corpus/staad" "$here/../../shared/corpus/staad"; do
    if [ -d "$c" ]; then corpus="$c"; break; fi
  done
fi
frames="${FRAMES:-980 1000 10000 50000}"
gen="${GEN:-$here/build/kelvorn_gen}"

same=0
differ=0

# run BIN DIR NAME: BIN in DIR with DIR/.answers on standard input and the
# arguments of DIR/.args; its files, output and status go to DIR.NAME.
run_one() {
  local bin="$1" src="$2" out="$3"
  rm -rf "$out"
  cp -a "$src" "$out"
  local args=()
  if [ -s "$src/.args" ]; then mapfile -t args <"$src/.args"; fi
  (cd "$out" && "$bin" "${args[@]}" <.answers >.console 2>.errors; echo $? >.status)
  rm -f "$out/.answers" "$out/.args"
}

# compare SRC LABEL: both binaries on the prepared folder SRC.
compare() {
  local src="$1" label="$2"
  run_one "$base" "$src" "$src.base"
  run_one "$new" "$src" "$src.new"
  # What is not a regular file or folder (a FIFO a test made) is compared
  # by its name and type only.
  local kinds=0
  if [ "$(cd "$src.base" && find . ! -type f ! -type d -printf '%y %p\n' | sort)" != \
       "$(cd "$src.new" && find . ! -type f ! -type d -printf '%y %p\n' | sort)" ]; then kinds=1; fi
  find "$src.base" "$src.new" ! -type f ! -type d -delete
  if [ "$kinds" -eq 0 ] && diff -r -q "$src.base" "$src.new" >/dev/null 2>&1; then
    same=$((same + 1))
    rm -rf "$src.base" "$src.new"
  else
    differ=$((differ + 1))
    echo "DIFFERS: $label ($src.base vs $src.new)"
    diff -r -q "$src.base" "$src.new" | head -5 | sed 's/^/    /'
  fi
}

# prepare DIR FILES... ANSWERS [ARGS]: a folder with the inputs.
prepare() {
  local dir="$1" answers="$2" args="$3"
  shift 3
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -a "$@" "$dir/"
  printf '%b' "$answers" >"$dir/.answers"
  printf '%s' "$args" >"$dir/.args"
}

# three_ways TAG MODELNAME FILES...: loads decoded (both ways of the axes)
# and not decoded.
three_ways() {
  local tag="$1" model="$2"
  shift 2
  local k=0
  for answers in "$model\nY\nN\nqex\n" "$model\nY\nY\nqex\n" "$model\nN\nN\nqex\n"; do
    k=$((k + 1))
    prepare "$work/$tag.$k" "$answers" "" "$@"
    compare "$work/$tag.$k" "$tag way $k"
  done
}

# The corpus.
if [ -z "$corpus" ] || [ ! -d "$corpus" ]; then
  echo "no corpus folder found (set KELVORN_CORPUS)"
else
  echo "corpus: $corpus ($(ls "$corpus"/*.std | wc -l) files)"
  for f in "$corpus"/*.std; do
    t="corpus_$(basename "$f" .std)"
    mkdir -p "$work/in/$t"
    cp "$f" "$work/in/$t/model.std"
    three_ways "$t" model.std "$work/in/$t/model.std"
  done
fi

# The example, three ways and at the smallest size that converts it.
three_ways example frame.std "$here/examples/frame.std"
completes() {  # completes WORDS: BASE converts the example in WORDS words
  prepare "$work/size" "frame.std\nY\nN\nqex\n" "$1e-6" "$here/examples/frame.std"
  run_one "$base" "$work/size" "$work/size.run"
  local ok=1
  [ "$(cat "$work/size.run/.status")" = 0 ] && grep -q "C O M P L E T E D" "$work/size.run/.console" && ok=0
  rm -rf "$work/size" "$work/size.run"
  return $ok
}
lo=1000
hi=50000000
while [ $((hi - lo)) -gt 1 ]; do
  mid=$(((lo + hi) / 2))
  if completes "$mid"; then hi=$mid; else lo=$mid; fi
done
echo "the example completes at $hi words, not at $((hi - 1))"
for words in "$hi" "$((hi - 1))"; do
  for sw in N Y; do
    prepare "$work/example_size_${words}_$sw" "frame.std\nY\n$sw\nqex\n" "${words}e-6" "$here/examples/frame.std"
    compare "$work/example_size_${words}_$sw" "example at $words words, swap $sw"
  done
done

# The benchmark frames.
for n in $frames; do
  mkdir -p "$work/in/frame_$n"
  "$gen" "$n" "$work/in/frame_$n/model.std" >/dev/null
  three_ways "frame_$n" model.std "$work/in/frame_$n/model.std"
done

# The end-to-end case folders, as each case runs, and three ways.
for c in "$here"/tests/e2e/cases/*/; do
  name="$(basename "$c")"
  files=()
  for f in "$c"*; do [ "$(basename "$f")" = expected ] || [ "$(basename "$f")" = answers ] ||
    [ "$(basename "$f")" = args ] || files+=("$f"); done
  args=""
  [ -f "$c/args" ] && args="$(cat "$c/args")"
  prepare "$work/case_$name" "$(sed 's/\\/\\\\/g' "$c/answers")\n" "$args" "${files[@]}"
  # The answers as the case gives them, byte for byte.
  cp "$c/answers" "$work/case_$name/.answers"
  compare "$work/case_$name" "case $name"
  model="$(head -n 1 "$c/answers" | tr -d '\r')"
  if [ -n "$model" ] && [ -f "$c/$model" ]; then three_ways "case3_$name" "$model" "${files[@]}"; fi
done

# The models the end-to-end tests wrote (captured beforehand).
e2e="${E2E_CAPTURE:-$work/e2e}"
if [ -d "$e2e" ]; then
  for r in "$e2e"/run.*; do
    [ -d "$r/files" ] || continue
    t="e2e_$(basename "$r")"
    rm -rf "$work/$t"
    cp -a "$r/files" "$work/$t"
    cp "$r/stdin" "$work/$t/.answers"
    # The arguments as given (one per line).
    if [ -s "$r/args" ] && [ "$(cat "$r/args")" != "" ]; then cp "$r/args" "$work/$t/.args"; else : >"$work/$t/.args"; fi
    compare "$work/$t" "e2e run $(basename "$r")"
    model="$(head -n 1 "$r/stdin" | tr -d '\r')"
    if [ -n "$model" ] && [ -f "$r/files/$model" ] && [ ! -s "$work/$t/.args" ]; then
      k=0
      for answers in "$model\nY\nN\nqex\n" "$model\nY\nY\nqex\n" "$model\nN\nN\nqex\n"; do
        k=$((k + 1))
        rm -rf "$work/$t.w$k"
        cp -a "$r/files" "$work/$t.w$k"
        printf '%b' "$answers" >"$work/$t.w$k/.answers"
        : >"$work/$t.w$k/.args"
        compare "$work/$t.w$k" "e2e model $(basename "$r") way $k"
      done
    fi
  done
else
  echo "no captured end-to-end models in $e2e (run $0 --capture build/kelvorn_tests $e2e first)"
fi

echo "runs compared: $((same + differ)), identical: $same, differing: $differ"
[ "$differ" -eq 0 ]
