#!/usr/bin/env bash
# Converts the bundled example by answering the dialogue on standard input,
# then shows what the run wrote.
set -u
bin="$(realpath "${1:-build/kelvorn}")"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/examples/out"
rm -rf "$out" && mkdir -p "$out"
cp "$root/examples/frame.std" "$out/"
cd "$out"
echo "== kelvorn, answers from examples/answers.txt =="
"$bin" < "$root/examples/answers.txt"
status=$?
echo
echo "== exit status: $status"
for f in kelvorn.out *_qex.fem *_qex_load.fem; do
  [ -f "$f" ] || continue
  echo "== examples/out/$f =="
  tr -d '\r' < "$f"
done
exit 0
