#!/usr/bin/env bash
# tolvane-levels with files that are not levels: `check DIR` reports each bad
# entry (a link loop, a dangling link, a FIFO, a link back up the tree) and
# goes on with the rest; `play`, `solve` and `check` refuse a FIFO and
# /dev/zero at once instead of waiting or reading for ever.
set -euo pipefail
tools="$1"
levels="$2"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
fail() { echo "$1"; cat "$folder/log"; exit 1; }

mkdir "$folder/d"
cp "$levels/c1/l01.json" "$folder/d/good.json"
ln -s loop.json "$folder/d/loop.json"
ln -s "$folder/nowhere.json" "$folder/d/dangling.json"
mkfifo "$folder/d/fifo.json"
ln -s .. "$folder/d/up"
if timeout 60 "$tools" check "$folder/d" >"$folder/log" 2>&1; then fail "check passed a folder with bad entries"; fi
for expected in "d/loop.json: cannot be read: Too many levels of symbolic links" \
  "d/dangling.json: cannot be read: No such file or directory" \
  "d/fifo.json: is not a regular file" \
  "checked 1 level: 3 errors"; do
  grep -q -- "$expected" "$folder/log" || fail "check did not say: $expected"
done

for command in play solve check; do
  for file in "$folder/d/fifo.json" /dev/zero; do
    set +e
    timeout 20 "$tools" "$command" "$file" >"$folder/log" 2>&1
    code=$?
    set -e
    [ "$code" -eq 1 ] || fail "$command $file exited $code"
    grep -q "is not a regular file" "$folder/log" || fail "$command $file did not say why"
  done
done
echo "level tools and unusable files: ok"
