#!/usr/bin/env bash
# The runner's exit codes and messages around its save folder and output files:
# a second game on a folder in use refuses (4) and touches nothing while the
# first goes on; progress that cannot be saved ends the run with 3; a sound
# file that cannot be written, a bad --seconds or an empty --data-dir with a
# non-zero code and a message.
set -euo pipefail
game="$1"
folder="$(mktemp -d)"
first=""
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT
fail() { echo "$1"; [ -f "$folder/log" ] && cat "$folder/log"; exit 1; }

expect_code() { # expected-code log-pattern command...
  local expected="$1" pattern="$2"
  shift 2
  set +e
  "$@" >"$folder/log" 2>&1
  local code=$?
  set -e
  [ "$code" -eq "$expected" ] || fail "expected exit $expected, got $code from: $*"
  grep -q -- "$pattern" "$folder/log" || fail "no \"$pattern\" from: $*"
}

# Switches that are refused before anything runs.
for seconds in nan inf 1e308 -1 86401; do
  expect_code 105 "seconds" "$game" --headless --seconds "$seconds" --data-dir "$folder/unused"
done
expect_code 105 "must name a folder" "$game" --headless --seconds 1 --data-dir ""
[ ! -e "$folder/unused" ] || fail "a refused run created its data folder"

# A sound file on a full disk.
expect_code 1 "cannot .* the WAV file /dev/full: No space left on device" \
  "$game" --headless --seconds 1 --data-dir "$folder/sound" --audio-out /dev/full

# A save that cannot be written (a link into a folder that does not exist).
mkdir -p "$folder/unsaved"
ln -s "$folder/missing/GameData.json" "$folder/unsaved/GameData.json"
expect_code 3 "progress that could not be saved" "$game" --headless --seconds 1 --data-dir "$folder/unsaved"

# Two games on one folder. The first holds the lock once its process id is in
# the lock file; it runs long enough (real time) for the second to try.
saves="$folder/saves"
"$game" --headless --seconds 86400 --data-dir "$saves" >"$folder/first.log" 2>&1 &
first=$!
for _ in $(seq 600); do
  [ "$(cat "$saves/GameData.json.lock" 2>/dev/null)" = "$first" ] && [ -s "$saves/GameData.json" ] && break
  kill -0 "$first" 2>/dev/null || fail "the first game ended early: $(cat "$folder/first.log")"
  sleep 0.1
done
[ -s "$saves/GameData.json" ] || fail "the first game wrote no save"
before="$(cd "$saves" && ls -la --time-style=full-iso && md5sum ./*)"
expect_code 4 "the game is already running with the data folder '$saves' (process $first)" \
  "$game" --headless --seconds 1 --data-dir "$saves"
after="$(cd "$saves" && ls -la --time-style=full-iso && md5sum ./*)"
[ "$before" = "$after" ] || fail "the refused game touched the folder"
kill "$first"
wait "$first" 2>/dev/null || true
first=""
# The folder is free again, and its save reads back without any repair.
expect_code 0 "" "$game" --headless --seconds 1 --data-dir "$saves"
if grep -q "Save problem\|Save repaired" "$folder/log"; then fail "the save needed recovery"; fi
echo "runner exit codes: ok"
