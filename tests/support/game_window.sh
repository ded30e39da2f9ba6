# Shell helpers for the tests that play the game's window under a virtual X display (sourced).
# Nothing waits a fixed time: each wait is a bounded poll for what it waits for.
#   start_display              starts a virtual X display: sets DISPLAY and display_pid
#   play_to_board_and_end PID [CLASS]
#                              answers the setup of the game PID, opens the first board, ends
#                              the game with F4 and returns its exit status; with CLASS, its
#                              window must be of that window class
# Needs Xvfb, xdotool and $window_settle (the qx_window_settle test helper).

display_pid=
game_window=

# A virtual display of its own (virtual_display.sh, beside this file).
start_display() {
  local started
  started=$("$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh" 1024x768) || return 1
  display_pid=${started#* }
  export DISPLAY=${started% *}
}

stop_display() {
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null || true
  display_pid=
}

# Types KEYS and waits until the window shows their effect and has stayed still for QUIET_MS;
# $picture is the picture before them. Keys typed before the game flushes its type-ahead are
# lost: with TRIES, they are typed again while nothing changes.
type_and_settle() {  # type_and_settle QUIET_MS TRIES KEY...
  local quiet=$1 tries=$2 next
  shift 2
  for _ in $(seq "$tries"); do
    xdotool key "$@"
    if next=$("$window_settle" "$game_window" "$quiet" 8000 "$picture"); then
      picture=$next
      return 0
    fi
  done
  echo "the game's window did not change after the keys $*"
  return 1
}

# Status 0-255: the game's own exit status; 124 when its window did not appear (or is not of
# CLASS), a key had no effect or F4 did not end it (the game is then killed).
play_to_board_and_end() {
  local pid=$1 class=${2:-} status
  game_window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  if [ -z "$game_window" ]; then
    echo "the game's window did not appear"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  if [ -n "$class" ] && ! xdotool search --class "^$class\$" 2>/dev/null | grep -qx "$game_window"; then
    echo "the game's window is not of the class $class"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  xdotool windowfocus --sync "$game_window" >/dev/null 2>&1 || true
  # The first question drawn and still; then one team (Q, OWLS). Nothing flushes the type-ahead
  # before the space prompt, so these keys go at once.
  picture=$("$window_settle" "$game_window" 300 30000) || picture=0
  local ok=1
  type_and_settle 300 1 1 q o w l s Return || ok=0
  # The space prompt flushes the type-ahead as it comes up: a space typed before is typed again.
  [ "$ok" = 1 ] && { type_and_settle 300 3 space || ok=0; }
  # No clock, no sound; then the first board, drawn whole.
  [ "$ok" = 1 ] && { type_and_settle 500 1 n n Return || ok=0; }
  # F4 on the board ends the game; the board flushes the type-ahead as it opens, so F4 is typed
  # again until the game has gone.
  if [ "$ok" = 1 ]; then
    for _ in $(seq 10); do
      kill -0 "$pid" 2>/dev/null || break
      xdotool key F4 2>/dev/null || true
      for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    done
  fi
  if kill -0 "$pid" 2>/dev/null; then
    [ "$ok" = 1 ] && echo "the game did not end on F4"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  wait "$pid" && status=0 || status=$?
  return "$status"
}
