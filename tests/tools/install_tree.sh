#!/usr/bin/env bash
# Installs a build into a temporary prefix the way a packager does, then checks
# the installed tree as a player's desktop sees it: every file in its place,
# the launcher entry and the AppStream data valid, icons of the size their
# folder names, manual pages that read, and the installed game running from
# another folder on the content installed beside it (moved prefix included),
# with --content-dir still taking precedence.
# Usage: install_tree.sh BUILD_FOLDER
set -euo pipefail
build="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
status=0
fail() {
  echo "install: $*"
  status=1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "install: cmake --install failed"; exit 1; }

for exe in bin/tolvane bin/tolvane-levels; do
  [ -x "$prefix/$exe" ] || fail "$exe is not an executable"
done
for file in share/tolvane/content/levels/catalogue.json share/tolvane/content/connection.json \
  share/applications/tolvane.desktop share/metainfo/tolvane.metainfo.xml \
  share/doc/tolvane/copyright share/doc/tolvane/changelog.gz; do
  [ -s "$prefix/$file" ] || fail "$file is missing"
done
# Every level the catalogue lists is installed with it.
levels_src="$(cd "$(dirname "$0")/../../content/levels" && find . -name '*.json' | sort)"
levels_dst="$(cd "$prefix/share/tolvane/content/levels" && find . -name '*.json' | sort)"
[ "$levels_src" = "$levels_dst" ] || fail "the installed levels differ from content/levels"
# The build's sources are not part of the installed tree.
if find "$prefix" -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' | grep -q .; then
  fail "sources were installed: $(find "$prefix" -name '*.cpp' -o -name '*.h' | head -n 3)"
fi

desktop-file-validate "$prefix/share/applications/tolvane.desktop" >"$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log"; fail "desktop-file-validate rejects the launcher entry"; }
grep -qx 'Categories=Game;LogicGame;' "$prefix/share/applications/tolvane.desktop" ||
  fail "the launcher entry is not in Game;LogicGame;"
grep -qx 'Icon=tolvane' "$prefix/share/applications/tolvane.desktop" || fail "the launcher entry names no icon"
appstreamcli validate --no-net "$prefix/share/metainfo/tolvane.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli rejects the AppStream data"; }
grep -q '<launchable type="desktop-id">tolvane.desktop</launchable>' "$prefix/share/metainfo/tolvane.metainfo.xml" ||
  fail "the AppStream data does not launch tolvane.desktop"

# Each icon is an RGBA PNG of the size its folder names.
icons=0
for icon in "$prefix"/share/icons/hicolor/*/apps/tolvane.png; do
  [ -e "$icon" ] || break
  size="$(basename "$(dirname "$(dirname "$icon")")")"
  description="$(file -b "$icon")"
  want="PNG image data, ${size%x*} x ${size#*x}, 8-bit/color RGBA"
  [[ "$description" == "$want"* ]] || fail "$size icon: $description"
  icons=$((icons + 1))
done
[ "$icons" -ge 4 ] || fail "only $icons icon sizes installed"
[ -e "$prefix/share/icons/hicolor/48x48/apps/tolvane.png" ] || fail "no 48x48 icon (the launchers' usual size)"

# Manual pages: gzip without a time stamp, and every switch --help names is on the page.
for page in man6/tolvane.6.gz man1/tolvane-levels.1.gz; do
  path="$prefix/share/man/$page"
  [ -s "$path" ] || { fail "$page is missing"; continue; }
  gzip -t "$path" || fail "$page is not gzip"
  zcat "$path" | grep -q '^\.TH ' || fail "$page has no title line"
done
if [ -s "$prefix/share/man/man6/tolvane.6.gz" ]; then
  for flag in $("$prefix/bin/tolvane" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    zcat "$prefix/share/man/man6/tolvane.6.gz" | sed 's/\\-/-/g' | grep -q -- "$flag" ||
      fail "tolvane.6 does not document $flag"
  done
  for flag in --minimal --max-taps --taps --runs; do
    zcat "$prefix/share/man/man1/tolvane-levels.1.gz" | sed 's/\\-/-/g' | grep -q -- "$flag" ||
      fail "tolvane-levels.1 does not document $flag"
  done
fi

# The installed game, started from a folder with no content of its own, with a
# home of its own so no player's save or cache is touched.
player="$work/player"
mkdir -p "$player/run"
run_game() {
  local game="$1"
  shift
  (cd "$player/run" && env HOME="$player" XDG_DATA_HOME="$player/data" XDG_CACHE_HOME="$player/cache" \
    SDL_AUDIODRIVER=dummy "$game" --headless "$@")
}
if ! run_game "$prefix/bin/tolvane" --seconds 2 >"$work/run.log" 2>&1; then
  cat "$work/run.log"
  fail "the installed game did not run headless"
fi
[ -s "$player/data/tolvane/GameData.json" ] || fail "the installed game wrote no save"
(cd "$player/run" && "$prefix/bin/tolvane-levels" check "$prefix/share/tolvane/content/levels/c1") \
  >"$work/levels.log" 2>&1 || { cat "$work/levels.log"; fail "the installed tolvane-levels failed"; }

# A moved prefix still finds its own content: the game looks beside itself,
# not where it was built or first installed. Without that content it says
# which installed file is missing rather than reading the source tree.
moved="$work/moved"
cp -a "$prefix" "$moved"
rm -rf "$prefix"
run_game "$moved/bin/tolvane" --seconds 1 >"$work/moved.log" 2>&1 ||
  { cat "$work/moved.log"; fail "the moved install did not run"; }
mv "$moved/share/tolvane/content" "$work/content"
if run_game "$moved/bin/tolvane" --seconds 1 >"$work/missing.log" 2>&1; then
  fail "the install without its content still ran (it read content from elsewhere)"
fi
grep -q "$moved/share/tolvane/content/levels/catalogue.json" "$work/missing.log" ||
  { cat "$work/missing.log"; fail "the missing content was not named by its installed path"; }

# --content-dir wins over the installed content, present or not.
run_game "$moved/bin/tolvane" --seconds 1 --content-dir "$work/content" >"$work/given.log" 2>&1 ||
  { cat "$work/given.log"; fail "--content-dir did not supply the content"; }
mv "$work/content" "$moved/share/tolvane/content"
if run_game "$moved/bin/tolvane" --seconds 1 --content-dir "$work/nowhere" >"$work/nowhere.log" 2>&1; then
  fail "--content-dir naming no folder was ignored in favour of the installed content"
fi
grep -q "$work/nowhere/levels/catalogue.json" "$work/nowhere.log" ||
  { cat "$work/nowhere.log"; fail "the missing --content-dir was not named"; }

[ "$status" -eq 0 ] && echo "install tree: ok"
exit "$status"
