#!/usr/bin/env bash
# Walks the README the way a newcomer does: the play command on a machine with
# no display, then every ./build/... path the README names must be an
# executable, its --help example must run as written, and the README and
# --help must name the same runner switches.
set -euo pipefail
cd "$(dirname "$0")/../.."

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

# No display of any kind: the game must fall back to its headless demo.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./scripts/play --seconds 1 --data-dir "$folder/save" \
  >"$folder/play.log" 2>&1 || { cat "$folder/play.log"; echo "readme: ./scripts/play failed"; exit 1; }
grep -q "headless" "$folder/play.log" || { cat "$folder/play.log"; echo "readme: play did not say it ran headless"; exit 1; }
[ -s "$folder/save/GameData.json" ] || { echo "readme: the play command wrote no save"; exit 1; }

status=0
paths="$(grep -o '\./build/[A-Za-z0-9_./-]*' README.md | sort -u)"
[ -n "$paths" ] || { echo "readme: names no ./build path"; exit 1; }
for path in $paths; do
  if [ ! -f "$path" ] || [ ! -x "$path" ]; then
    echo "readme: $path is not an executable file after ./scripts/play"
    status=1
  fi
done

# The --help example, as the README writes it.
help_line="$(grep -o '\./build/release/bin/tolvane --help' README.md | head -n 1)"
[ -n "$help_line" ] || { echo "readme: no --help example"; exit 1; }
$help_line >"$folder/help.txt" || { echo "readme: '$help_line' failed"; exit 1; }

# The runner's switches: those --help lists and those the README shows for the
# game (its command lines and its table of switches) are the same set.
grep -o -- '--[a-z][a-z-]*' "$folder/help.txt" | sort -u >"$folder/help-flags"
{
  grep -E '^\s*(\./build/release/bin/tolvane |\./scripts/play)' README.md || true
  grep -E '^\| `--' README.md || true
} | grep -o -- '--[a-z][a-z-]*' | sort -u >"$folder/readme-flags"
if ! diff -u "$folder/help-flags" "$folder/readme-flags" >"$folder/flags.diff"; then
  echo "readme: --help (-) and the README (+) name different switches:"
  cat "$folder/flags.diff"
  status=1
fi
[ "$status" -eq 0 ] && echo "readme newcomer path: ok"
exit "$status"
