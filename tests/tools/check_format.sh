#!/usr/bin/env bash
# The format check fails on a file that .clang-format would change and passes
# once the file is formatted.
set -euo pipefail
repo="$1"
work="$2"
mkdir -p "$work"
sample="$work/format-sample.cpp"
printf 'int  main( ){return 0 ;}\n' >"$sample"
if "$repo/scripts/check-format" "$sample" >"$work/format.log" 2>&1; then
  echo "check-format passed an unformatted file"; exit 1
fi
grep -q "format-sample.cpp" "$work/format.log" || { cat "$work/format.log"; exit 1; }
clang-format -i "$sample"
"$repo/scripts/check-format" "$sample" >"$work/format.log" 2>&1 || { cat "$work/format.log"; exit 1; }
echo "format check: ok"
