#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks the tree, then makes the Debian package,
# unpacks it, and starts the packaged game under a virtual X display: the setup is answered, the
# first board opens (which needs the pictures from ../share/quibblex) and F4 must end the game
# with status 0.
#   tests/install/check_install.sh BUILD_DIR
# Exit status 0 when all is well, 77 when the check cannot run here (no virtual display), 1 on a
# fault.
set -euo pipefail

build=$(cd "$1" && pwd)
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
desktop-file-validate "$prefix/share/applications/org.quibblex.quibblex.desktop" \
  || fail "the desktop entry does not validate"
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
# The desktop matches the game's window to its menu entry (name and icon) by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/share/applications/org.quibblex.quibblex.desktop")
[ -n "$wm_class" ] || fail "the menu entry names no StartupWMClass"

# ---- the packaged game under a virtual display ----------------------------------------------
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "install check: SKIPPED the game start (Xvfb or xdotool missing)"
  exit 77
fi
display=
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1 && { display=":$n"; break; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] && break
  kill "$xvfb_pid" 2>/dev/null || true
done
if [ -z "$display" ]; then
  echo "install check: SKIPPED the game start (the virtual display did not start)"
  exit 77
fi
trap 'cleanup; kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=$display

# One run of the packaged game: the setup answered with keys `delay` seconds apart, then F4.
# Status 0 when it ended with status 0 on F4, 2 when it did not end (keys typed too early can be
# lost to the setup's keyboard flushes on a slow machine), 1 on a fault.
play_once() {
  local delay=$1 status window
  # An empty data folder: a teacher's boards left out would stop the start at their message box.
  XDG_DATA_HOME="$work/data" "$root/bin/quibblex" --window >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
  [ -n "$window" ] || { echo "the game's window did not appear: $(cat "$work/game.err")"; return 1; }
  xdotool search --class "^$wm_class\$" 2>/dev/null | grep -qx "$window" \
    || { echo "the game's window is not of the class $wm_class that its menu entry names"; return 1; }
  xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  sleep 1
  # One team (Q, OWLS), no clock, no sound; then the first board.
  for key in 1 q o w l s Return space n n Return; do
    xdotool key "$key"
    sleep "$delay"
  done
  sleep 2
  # F4 on the board ends the game; sent again in case the board came up late.
  for _ in 1 2 3 4 5; do
    kill -0 "$game_pid" 2>/dev/null || break
    xdotool key F4
    for _ in $(seq 20); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    return 2
  fi
  wait "$game_pid" && status=0 || status=$?
  game_pid=
  if grep -E "File not|picture" "$work/game.err"; then
    echo "the game reported a picture fault"
    return 1
  fi
  [ "$status" -eq 0 ] || { echo "the game ended with status $status: $(cat "$work/game.err")"; return 1; }
  return 0
}

result=0
play_once 0.4 || result=$?
if [ "$result" -eq 2 ]; then
  echo "install check: the game did not end on F4; once more with slower keys"
  result=0
  play_once 1.0 || result=$?
fi
[ "$result" -eq 2 ] && fail "the game did not end on F4: $(cat "$work/game.err")"
[ "$result" -eq 0 ] || fail "the packaged game failed"
echo "install check: installed tree, package and packaged game all fine"
