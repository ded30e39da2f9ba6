#!/bin/sh
# Starts a virtual X display (Xvfb) for the tests and benchmarks that need one, and prints
# ":NUMBER PID" once it takes connections; `kill PID` stops it. Xvfb picks a free display number
# itself and tells it when it is ready (-displayfd), read through a pipe: no display number is
# guessed and nothing waits a fixed time. The one way the shell, Python and node.js tests start a
# display.
#   virtual_display.sh [WIDTHxHEIGHT]    (1024x768 when not given; 24-bit colour)
# Status 1, with Xvfb's last words, when it does not start.
set -eu
size=${1:-1024x768}
folder=$(mktemp -d "${TMPDIR:-/tmp}/quibblex-display.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkfifo "$folder/number"
# Each side's open of the pipe waits for the other's; Xvfb writes the number once it is ready,
# and its end closing before that (it failed) ends the read empty.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/number" \
     </dev/null >/dev/null 2>"$folder/log" &
pid=$!
number=
read -r number <"$folder/number" || true
case "$number" in
  ''|*[!0-9]*)
    kill "$pid" 2>/dev/null || true
    echo "the virtual display (Xvfb) did not start:" >&2
    tail -n 5 "$folder/log" >&2 || true
    exit 1 ;;
esac
echo ":$number $pid"
