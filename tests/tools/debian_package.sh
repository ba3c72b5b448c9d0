#!/usr/bin/env bash
# Builds the Debian package of a release build into a temporary folder and
# checks it as a packager would: lintian finds no error, the control data
# names the dependencies that dpkg-shlibdeps cannot see (fonts, EGL) beside
# the ones it found, the files sit where Debian keeps a game's, and the
# unpacked tree runs the game headless from another folder.
# Usage: debian_package.sh BUILD_FOLDER
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "package: $*"
  status=1
}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "package: cpack failed"; exit 1; }
deb="$(ls "$work"/out/tolvane_*.deb)"

depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in fonts-dejavu-core libegl1 libsdl2-2.0-0 libgles2 libc6; do
  grep -qE "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in the games section"
[ "$(dpkg-deb -f "$deb" Package)" = tolvane ] || fail "not named tolvane"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for file in ./usr/games/tolvane ./usr/games/tolvane-levels ./usr/share/tolvane/content/levels/catalogue.json \
  ./usr/share/applications/tolvane.desktop ./usr/share/metainfo/tolvane.metainfo.xml \
  ./usr/share/icons/hicolor/48x48/apps/tolvane.png ./usr/share/man/man6/tolvane.6.gz \
  ./usr/share/man/man1/tolvane-levels.1.gz ./usr/share/doc/tolvane/copyright ./usr/share/doc/tolvane/changelog.gz; do
  grep -qxF "$file" "$work/files" || fail "$file is not in the package"
done
if dpkg-deb -c "$deb" | awk '$2 != "root/root"' | grep -q .; then
  fail "files not owned by root: $(dpkg-deb -c "$deb" | awk '$2 != "root/root"' | head -n 3)"
fi

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }

# The unpacked tree is a prefix like any other: the game finds /usr/share
# beside /usr/games wherever the tree lies.
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/player/run"
(cd "$work/player/run" && env HOME="$work/player" XDG_DATA_HOME="$work/player/data" \
  XDG_CACHE_HOME="$work/player/cache" SDL_AUDIODRIVER=dummy "$work/root/usr/games/tolvane" --headless --seconds 1) \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the packaged game did not run"; }

[ "$status" -eq 0 ] && echo "debian package: ok ($(basename "$deb"))"
exit "$status"
