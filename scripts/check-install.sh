#!/usr/bin/env bash
# Checks what `cmake --install` and CPack make of a build tree: scripts/check-install.sh BUILD_DIR
# Installs into a staging folder, validates the desktop entry and the AppStream metainfo with
# Debian's validators, runs the installed game from an unrelated folder, and checks the Debian
# package's dependencies and contents. Needs desktop-file-utils, appstream, dpkg-dev and file.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/check-install.sh BUILD_DIR}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

echo "==> Installing into a staging folder"
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log"
usr="$stage/usr"
for f in bin/tavolani share/applications/com.tavolani.game.desktop share/metainfo/com.tavolani.game.metainfo.xml \
  share/man/man6/tavolani.6.gz share/doc/tavolani/LICENSE; do
  [ -f "$usr/$f" ] || fail "missing after install: /usr/$f"
done
for n in 16 32 48 64 128 256 512; do
  icon="$usr/share/icons/hicolor/${n}x${n}/apps/tavolani.png"
  [ -f "$icon" ] || fail "missing icon: $icon"
  file -b "$icon" | grep -q "^PNG image data, $n x $n, 8-bit/color RGBA" || fail "not a $n x $n RGBA PNG: $(file -b "$icon")"
done

echo "==> Validating the desktop entry and the metainfo"
desktop-file-validate "$usr/share/applications/com.tavolani.game.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/com.tavolani.game.metainfo.xml"
if command -v groff >/dev/null 2>&1; then
  zcat "$usr/share/man/man6/tavolani.6.gz" | groff -man -ww -z 2>"$work/man.log" || true
  [ ! -s "$work/man.log" ] || fail "the manual page has faults: $(cat "$work/man.log")"
fi

# The installed game, run from a folder that holds nothing of the project, with no settings file.
run_installed() {
  local bin="$1" where="$work/elsewhere"
  mkdir -p "$where"
  (
    cd "$where"
    export HOME="$where" XDG_CONFIG_HOME="$where/config" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    local version help
    version="$("$bin" --version)" || fail "$bin --version failed"
    [[ "$version" =~ ^tavolani\ [0-9][0-9.]*$ ]] || fail "$bin --version printed '$version'"
    "$bin" simulate --matches 5 --sides 4 --mode cpu --seed 11 --check >"$work/sim.log" ||
      fail "$bin simulate failed: $(tail -3 "$work/sim.log")"
    grep -q "^  matches: *5 " "$work/sim.log" || fail "$bin simulate printed no summary"
    help="$("$bin" --help)" || fail "$bin --help failed"
    if [[ "$help" == *$'\n  screenshot '* ]]; then
      # The text face must come from the system, not from a path next to the sources.
      "$bin" screenshot --screen menu --out menu.png >/dev/null 2>"$work/shot.log" ||
        fail "$bin screenshot failed: $(cat "$work/shot.log")"
      ! grep -qi "font" "$work/shot.log" || fail "$bin had trouble with its font: $(cat "$work/shot.log")"
      file -b menu.png | grep -q "^PNG image data" || fail "$bin screenshot wrote no PNG"
    fi
  )
}
echo "==> Running the installed game from another folder"
run_installed "$usr/bin/tavolani"

echo "==> Making the Debian package"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb="$(ls -t "$build"/tavolani_*.deb | head -1)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "    Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libcurl4 libfontconfig1 fonts-dejavu-core; do
  echo "$depends" | grep -qE "(^|, )$p( |,|$)" || fail "the package does not depend on $p"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for p in fonts-freefont-ttf fonts-wqy-microhei; do
  echo "$recommends" | grep -qE "(^|, )$p( |,|$)" || fail "the package does not recommend $p"
done
dpkg-deb -x "$deb" "$work/deb"
for f in usr/bin/tavolani usr/share/applications/com.tavolani.game.desktop usr/share/icons/hicolor/512x512/apps/tavolani.png; do
  [ -f "$work/deb/$f" ] || fail "missing in the package: /$f"
done
run_installed "$work/deb/usr/bin/tavolani"
echo "==> Install checks passed ($(basename "$deb"))"
