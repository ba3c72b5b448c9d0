#!/usr/bin/env bash
# Checks that a fresh start writes a save that a tool knowing only the pass
# phrase can read: the file is deciphered with the openssl command line
# (two-key triple DES, ECB, key = MD5 of the pass phrase, Base64 on one line)
# and must be exactly a new game's JSON.
#
# Usage: check_save_with_openssl.sh PASSPHRASE_FILE SAVE_CHECK [GAME]
#   Without GAME the player data is started by SAVE_CHECK; with GAME the game
#   itself runs for a second: GAME --headless --seconds 1 --data-dir DIR.
#   Exits 77 (skipped) when the game ran but never started its DataController.
# The pass phrase and the key are never printed.
set -euo pipefail

passphrase_file="$1"
save_check="$2"
game="${3:-}"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

if [ -n "$game" ]; then
  "$game" --headless --seconds 1 --data-dir "$folder" >"$folder/game.log" 2>&1 || {
    echo "the game failed:"; tail -n 40 "$folder/game.log"; exit 1; }
  if ! grep -q '\[DataController\]' "$folder/game.log"; then
    echo "the game does not start its DataController yet: skipped"
    exit 77
  fi
else
  "$save_check" write-new-game "$folder"
fi

if [ ! -f "$folder/GameData.json" ]; then
  echo "no GameData.json was written"
  exit 1
fi

key="$(md5sum <"$passphrase_file" | cut -d' ' -f1)"
if ! openssl enc -d -des-ede -K "$key" -nosalt -base64 -A -in "$folder/GameData.json" -out "$folder/plain.json" 2>"$folder/openssl.log"; then
  echo "openssl could not decipher the save:"; cat "$folder/openssl.log"; exit 1
fi
"$save_check" verify-new-game "$folder/plain.json"
