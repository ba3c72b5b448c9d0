#!/usr/bin/env bash
# Whole-game runs through the script driver, as anyone checking the game drives it.
set -euo pipefail
game="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
fail() { echo "script driver: $*"; exit 1; }

# A new game boots through the loading screen to the map.
cat >"$folder/boot.txt" <<'SCRIPT'
# boot a new game and wait for the map
until-state PlayAwaitState 20
ui
SCRIPT
"$game" --headless --script "$folder/boot.txt" --trace "$folder/boot.jsonl" --data-dir "$folder/save" \
  >"$folder/boot.log" 2>&1 || { cat "$folder/boot.log"; fail "the boot script failed"; }
states="$(grep '"event":"state"' "$folder/boot.jsonl" | sed 's/.*"to":"\([A-Za-z]*\)".*/\1/' | tr '\n' ' ')"
[ "$states" = "BootstrapState LoadingScreenState PlayAwaitState " ] || fail "boot went through: $states"
[ "$(grep -c '"event":"settings"' "$folder/boot.jsonl")" -eq 1 ] || fail "the saved settings were not applied once"
[ "$(grep -c '"event":"music"' "$folder/boot.jsonl")" -eq 1 ] || fail "the music did not start exactly once"
grep -q '"class":"LoadingPanel","shown":true' "$folder/boot.jsonl" || fail "no loading screen was shown"
grep -q '"class":"LoadingPanel","shown":false' "$folder/boot.jsonl" || fail "the loading screen stayed"

# Straight into a level, then back to the map with the return button.
cat >"$folder/level.txt" <<'SCRIPT'
until-state MainGameState 5
wait 3
click MainGamePanel/hintButton
wait 0.5
click ReturnPanel/returnButton
until-state PlayAwaitState 5
SCRIPT
"$game" --headless --level 0:2 --script "$folder/level.txt" --trace "$folder/level.jsonl" \
  --data-dir "$folder/save" >"$folder/level.log" 2>&1 || { cat "$folder/level.log"; fail "the level script failed"; }
grep -q '"from":"BootstrapState","to":"MainGameState"' "$folder/level.jsonl" || fail "--level did not go straight in"
grep -q '"from":"MainGameState","to":"PlayAwaitState"' "$folder/level.jsonl" || fail "return did not lead to the map"
grep -q '"event":"popup","text":"Hints are not available yet' "$folder/level.jsonl" || fail "the hint showed no pop-up"

# The back key leaves a menu section for the map.
printf 'until-state PlayAwaitState 20\nwait 1\nclick MenuButton[Shop]\nuntil-state ShopState 3\nback\nuntil-state PlayAwaitState 3\n' \
  >"$folder/menu.txt"
"$game" --headless --script "$folder/menu.txt" --data-dir "$folder/save" >"$folder/menu.log" 2>&1 ||
  { cat "$folder/menu.log"; fail "back from the shop did not lead to the map"; }

# A failing step names its line and fails the run.
printf 'wait 0.5\nclick NoSuchPanel/button\nwait 1\n' >"$folder/bad.txt"
if "$game" --headless --script "$folder/bad.txt" --data-dir "$folder/save" >"$folder/bad.log" 2>&1; then
  fail "a missing element did not fail the run"
fi
grep -q "bad.txt:2: click NoSuchPanel/button: no element NoSuchPanel/button on screen" "$folder/bad.log" ||
  { cat "$folder/bad.log"; fail "the failure message does not name the line"; }
printf 'until-state ShopState 1\n' >"$folder/slow.txt"
if "$game" --headless --script "$folder/slow.txt" --data-dir "$folder/save" >"$folder/slow.log" 2>&1; then
  fail "a state never reached did not fail the run"
fi
grep -q "slow.txt:1: .*state ShopState not reached" "$folder/slow.log" || { cat "$folder/slow.log"; fail "bad message"; }
echo "script driver: ok"
