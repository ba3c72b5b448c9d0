#!/usr/bin/env bash
# Replays every shipped level's stored solution through `tolvane-levels play`
# (the real headless game) and fails if any level no longer completes.
set -euo pipefail
tool="$1"
levels="$2"
failed=0
count=0
for file in "$levels"/c*/l*.json; do
  # The "solution" field: ["L:R:C", …] on one or several lines.
  taps="$(tr -d '\n\t ' <"$file" | sed -n 's/.*"solution":\[\([^]]*\)\].*/\1/p' | tr -d '"')"
  result="$("$tool" play "$file" --taps "$taps" --json)"
  count=$((count + 1))
  if ! grep -q '"complete":true' <<<"$result"; then
    echo "FAIL: $file does not complete with its stored solution ($taps)"
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
