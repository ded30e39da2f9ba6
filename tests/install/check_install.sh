#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks the tree, then makes the Debian package,
# unpacks it, and starts the packaged game under a virtual X display: the setup is answered, the
# first board opens (which needs the pictures from ../share/quibblex) and F4 must end the game
# with status 0.
#   tests/install/check_install.sh BUILD_DIR WINDOW_SETTLE
# Exit status 0 when all is well, 77 when the check cannot run here (no virtual display), 1 on a
# fault.
set -euo pipefail

build=$(cd "$1" && pwd)
window_settle=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quibblex-install.XXXXXX")
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "install check: $*" >&2; exit 1; }

# ---- cmake --install into a prefix ----------------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/quibblex bin/quibblex-boards \
         share/quibblex/quib1.drw share/quibblex/quib2.drw share/quibblex/quib3.drw \
         share/quibblex/SQ.BRD share/quibblex/DQ.BRD share/quibblex/boards/Sample.board \
         share/applications/org.quibblex.quibblex.desktop \
         share/applications/org.quibblex.quibblex.classroom.desktop \
         share/metainfo/org.quibblex.quibblex.metainfo.xml \
         share/icons/hicolor/48x48/apps/quibblex.png share/icons/hicolor/256x256/apps/quibblex.png \
         share/man/man6/quibblex.6.gz share/man/man6/quibblex-boards.6.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/bin/SQ.BRD" ] || fail "pictures installed beside the programs"
# The manual pages render without a warning from man or groff.
for page in quibblex quibblex-boards; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
             "$prefix/share/man/man6/$page.6.gz" 2>&1 >/dev/null) || fail "man $page does not render"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
for entry in org.quibblex.quibblex org.quibblex.quibblex.classroom; do
  desktop-file-validate "$prefix/share/applications/$entry.desktop" \
    || fail "the desktop entry $entry does not validate"
done
appstreamcli validate --no-net "$prefix/share/metainfo/org.quibblex.quibblex.metainfo.xml" >/dev/null \
  || fail "the metainfo does not validate"
"$prefix/bin/quibblex" --version | grep -q '^quibblex ' || fail "installed quibblex --version"
"$prefix/bin/quibblex-boards" check >/dev/null || fail "installed quibblex-boards check"

# ---- the Debian package ---------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack -G DEB failed"
deb=$(ls "$work"/package/quibblex_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no quibblex_*.deb made"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libsdl2*) ;; *) fail "package does not depend on SDL2: $depends" ;; esac
# Debian's package checker: no error (its warnings and notes are printed).
if command -v lintian >/dev/null; then
  lintian_status=0
  lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
  grep -v "root privileges" "$work/lintian.txt" || true
  [ "$lintian_status" -eq 0 ] || fail "lintian reports errors in $(basename "$deb")"
else
  echo "install check: lintian is missing; the package was not checked by it"
fi
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
[ -f "$root/share/quibblex/SQ.BRD" ] && [ -x "$root/bin/quibblex" ] || fail "package tree incomplete"
exec_line=$(sed -n 's/^Exec=//p' "$root/share/applications/org.quibblex.quibblex.desktop")
[ "$(PATH="$root/bin:$PATH" command -v "${exec_line%% *}")" = "$root/bin/quibblex" ] \
  || fail "the menu entry's Exec ($exec_line) is not the packaged game"
# The second entry starts the same game with phones as buzzers.
[ "$(sed -n 's/^Exec=//p' "$root/share/applications/org.quibblex.quibblex.classroom.desktop")" \
  = "$exec_line --classroom" ] || fail "the phones' menu entry does not start $exec_line --classroom"
# The desktop matches the game's window to its menu entry (name and icon) by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/share/applications/org.quibblex.quibblex.desktop")
[ -n "$wm_class" ] || fail "the menu entry names no StartupWMClass"

# ---- the packaged game under a virtual display ----------------------------------------------
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || [ ! -x "$window_settle" ]; then
  echo "install check: SKIPPED the game start (Xvfb, xdotool or the window helper missing)"
  exit 77
fi
. "$here/../support/game_window.sh"
if ! start_display; then
  echo "install check: SKIPPED the game start (the virtual display did not start)"
  exit 77
fi
trap 'stop_display; cleanup' EXIT

# The packaged game: the setup answered key by key as its window settles, then F4 on the board.
# An empty data folder: a teacher's boards left out would stop the start at their message box.
XDG_DATA_HOME=$work/data "$root/bin/quibblex" --window >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
status=0
play_to_board_and_end "$game_pid" "$wm_class" || status=$?
game_pid=
if grep -E "File not|picture" "$work/game.err"; then
  fail "the packaged game reported a picture fault"
fi
[ "$status" -eq 0 ] || fail "the packaged game ended with status $status: $(cat "$work/game.err")"
echo "install check: installed tree, package and packaged game all fine"
