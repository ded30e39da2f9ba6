# Shell helpers for the tests that play the game's window under a virtual X display (sourced).
# Nothing waits a fixed time: each wait is a bounded poll for what it waits for.
#   start_display              starts Xvfb on a free display: sets DISPLAY and display_pid
#   play_to_board_and_end PID  answers the setup of the game PID, opens the first board, ends
#                              the game with F4 and returns its exit status
# Needs Xvfb, xdotool and $window_settle (the qx_window_settle test helper).

display_pid=
game_window=

# Xvfb picks a free display number itself and tells it once it takes connections.
start_display() {
  local number_file
  number_file=$(mktemp "${TMPDIR:-/tmp}/quibblex-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  display_pid=$!
  local number=
  for _ in $(seq 400); do
    number=$(cat "$number_file")
    [ -n "$number" ] && break
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    kill "$display_pid" 2>/dev/null || true
    display_pid=
    return 1
  fi
  export DISPLAY=":$number"
}

stop_display() {
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null || true
  display_pid=
}

# Types KEY and waits until the window shows its effect and has settled; the picture before
# it is $picture. A key typed before the game flushes its type-ahead is lost: typed again, up
# to `tries` times.
type_and_settle() {
  local key=$1 tries=${2:-1} next
  for _ in $(seq "$tries"); do
    xdotool key "$key"
    if next=$("$window_settle" "$game_window" 150 8000 "$picture"); then
      picture=$next
      return 0
    fi
  done
  echo "the game's window did not change after the key $key"
  return 1
}

# Status 0-255: the game's own exit status; 124 when its window did not appear, a key had no
# effect or F4 did not end it (the game is then killed).
play_to_board_and_end() {
  local pid=$1 status
  game_window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  if [ -z "$game_window" ]; then
    echo "the game's window did not appear"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  xdotool windowfocus --sync "$game_window" >/dev/null 2>&1 || true
  # The first question drawn and still.
  picture=$("$window_settle" "$game_window" 300 30000) || picture=0
  # One team (Q, OWLS), no clock, no sound; then the first board. The space prompt flushes the
  # type-ahead first, so a space typed before it is typed again.
  local ok=1 key
  for key in 1 q o w l s Return; do type_and_settle "$key" || { ok=0; break; }; done
  [ "$ok" = 1 ] && { type_and_settle space 3 || ok=0; }
  if [ "$ok" = 1 ]; then
    for key in n n Return; do type_and_settle "$key" || { ok=0; break; }; done
  fi
  # F4 on the board ends the game; the board flushes the type-ahead as it opens, so F4 is typed
  # again until the game has gone.
  if [ "$ok" = 1 ]; then
    for _ in $(seq 15); do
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
