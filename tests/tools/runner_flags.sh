#!/usr/bin/env bash
# The desktop runner's switches: --help lists them, a short headless run exits 0.
set -euo pipefail
game="$1"
help="$("$game" --help)"
for flag in --headless --seconds --data-dir --level --screenshot --audio-out --help; do
  grep -q -- "$flag" <<<"$help" || { echo "--help does not list $flag"; exit 1; }
done
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
"$game" --headless --seconds 2 --data-dir "$folder" >"$folder/log" 2>&1 || { cat "$folder/log"; exit 1; }
[ -s "$folder/GameData.json" ] || { echo "no save was written"; exit 1; }
if "$game" --headless --seconds 1 --data-dir "$folder" --level 9:9 >"$folder/log" 2>&1; then
  echo "a level the catalogue lacks should be refused"; exit 1
fi
grep -q "no level 9:9" "$folder/log" || { cat "$folder/log"; exit 1; }
echo "runner flags: ok"
