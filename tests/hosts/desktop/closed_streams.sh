#!/usr/bin/env bash
# The window game started with stdout and stderr closed, as a menu or a script may start
# it, under a virtual X display: it must reach the first board and end on F4 with status 0 (a
# display connection that took the number of a closed stream would receive the game's messages
# and freeze the window).
#   tests/hosts/desktop/closed_streams.sh BIN_DIR WINDOW_SETTLE
# Exit status 0 when all is well, 77 when no virtual display can start here, 1 on a fault.
set -euo pipefail

bin=$1
window_settle=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/game_window.sh"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || [ ! -x "$window_settle" ]; then
  echo "closed streams: SKIPPED (Xvfb, xdotool or the window helper missing)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quibblex-streams.XXXXXX")
trap 'stop_display; rm -rf "$work"' EXIT
start_display || { echo "closed streams: SKIPPED (the virtual display did not start)"; exit 77; }

XDG_DATA_HOME=$work/data "$bin/quibblex" --window >&- 2>&- &
status=0
play_to_board_and_end $! || status=$?
[ "$status" -eq 0 ] || { echo "closed streams: the game ended with status $status" >&2; exit 1; }
echo "closed streams: the game reached the board and ended on F4"
