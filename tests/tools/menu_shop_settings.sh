#!/usr/bin/env bash
# The menu, the shop and the settings through the script driver, as anyone checking the game drives them.
set -euo pipefail
game="$(realpath "$1")"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
fail() { echo "menu, shop and settings: $*"; exit 1; }
run() { # run NAME: plays $folder/NAME.txt with its trace, on the shared save
  "$game" --headless --script "$folder/$1.txt" --trace "$folder/$1.jsonl" --data-dir "$folder/save" \
    >"$folder/$1.log" 2>&1 || { cat "$folder/$1.log"; fail "the $1 script failed"; }
}
after() { # after NAME PATTERN: the trace lines after the first line matching PATTERN
  sed -n "/$2/,\$p" "$folder/$1.jsonl"
}

# From the map each open section switches state with its sound; a locked one shows its pop-up and stays.
cat >"$folder/menu.txt" <<'SCRIPT'
until-state PlayAwaitState 20
wait 1
click MenuButton[Shop]
until-state ShopState 3
wait 1
click MenuButton[Main]
until-state PlayAwaitState 3
wait 1
click MenuButton[Games]
wait 1
click MenuButton[Collection]
wait 1
SCRIPT
run menu
grep -q '"event":"sound","class":"TraderAppearing"' "$folder/menu.jsonl" || fail "the shop came without its sound"
after menu '"to":"ShopState"' | grep -q '"event":"sound","class":"PistonOut"' || fail "the map came without its sound"
grep -q '"from":"ShopState","to":"PlayAwaitState"' "$folder/menu.jsonl" || fail "the map button did not lead back"
after menu '"from":"ShopState","to":"PlayAwaitState"' | grep -q '"event":"popup","text":"This section is not open yet' ||
  fail "a locked section showed no pop-up"
[ "$(after menu '"from":"ShopState","to":"PlayAwaitState"' | grep -c '"event":"state"')" -eq 1 ] ||
  fail "a locked section switched the state"

# The shop pays a free reward: the emeralds fly in, the save is written, the badge goes once both are taken.
cp "$folder/save/GameData.json" "$folder/before-shop.json"
cat >"$folder/shop.txt" <<'SCRIPT'
until-state PlayAwaitState 20
wait 1
click MenuButton[Shop]
until-state ShopState 3
wait 1
click RewardButton[ShopEmeralds40]
wait 3
click RewardButton[ShopChestsBasic]
wait 3
SCRIPT
run shop
[ "$(grep -c '"event":"resource","type":"Emerald","amount":4,"visual":true' "$folder/shop.jsonl")" -eq 10 ] ||
  fail "40 emeralds did not land as 10 icons of 4"
grep -q '"event":"chest","type":"Basic","amount":1,"visual":true' "$folder/shop.jsonl" || fail "the free chest did not fly in"
cmp -s "$folder/before-shop.json" "$folder/save/GameData.json" && fail "taking the rewards wrote no save"
[ "$(grep '"name":"OnShopRewardA\|"name":"OnShopRewardU' "$folder/shop.jsonl" | tail -1 | grep -c Unavailable)" -eq 1 ] ||
  fail "the shop's badge stayed after both rewards were taken"
# Taken rewards wait: the buttons are gone from the screen in the next run.
cat >"$folder/again.txt" <<'SCRIPT'
until-state PlayAwaitState 20
wait 1
click MenuButton[Shop]
until-state ShopState 3
wait 1
ui
SCRIPT
run again
grep -q 'RewardButton\[' "$folder/again.log" && fail "a taken reward could be taken again at once"

# Settings: opening and closing the dialog leaves the save byte for byte; each switch acts and is saved.
cp "$folder/save/GameData.json" "$folder/before-settings.json"
cat >"$folder/look.txt" <<'SCRIPT'
until-state PlayAwaitState 20
wait 1
click IndicatorsPanel/settingsButton
wait 1
click SettingsPanel/closeButton
wait 1
SCRIPT
run look
cmp -s "$folder/before-settings.json" "$folder/save/GameData.json" || fail "opening the settings changed the save"
cat >"$folder/switch.txt" <<'SCRIPT'
until-state PlayAwaitState 20
wait 1
click IndicatorsPanel/settingsButton
wait 1
click SettingsPanel/fpsToggle
click SettingsPanel/bloomToggle
click SettingsPanel/shadowsToggle
click SettingsPanel/muteButton
wait 3
click SettingsPanel/closeButton
wait 1
SCRIPT
run switch
cmp -s "$folder/before-settings.json" "$folder/save/GameData.json" && fail "the switches wrote no save"
# The next start applies what was saved.
cat >"$folder/next.txt" <<'SCRIPT'
until-state PlayAwaitState 20
SCRIPT
run next
grep -q '"event":"settings","volume":10.0,"sound":false,"framerate":30,"glow":false,"shadows":false' "$folder/next.jsonl" ||
  { grep '"settings"' "$folder/next.jsonl"; fail "the saved settings were not the switched ones"; }
echo "menu, shop and settings: ok"
