#!/usr/bin/env bash
# Installs what is missing (Debian packages), builds QUIBBLEX, then plays it or runs every test.
#   ./build.sh play     build the desktop game alone (build/release/bin/quibblex) and start it
#   ./build.sh release  build everything of build/release/bin without running it: the desktop
#                       game quibblex, quibblex-boards (answer keys, board checks),
#                       quibblex-script (scripted runs), the tests and the benchmarks
#   ./build.sh test     build and run every test, in stages that run side by side where they can:
#                       the native build and its tests (those on a virtual display as a stage of
#                       their own), the browser page and its tests in three browsers (ctest -L
#                       browser), and a build under AddressSanitizer and UBSan with the tests again
#                       (without the display and browser tests); no benchmarks. Each stage's output
#                       goes to build/stages/STAGE.log, shown when the stage ends, with its time;
#                       a summary of the stage times at the end
#   JOBS=N ./build.sh ...  at most N compile jobs or tests at once per stage (default: the cores)
#   ./build.sh web      build the browser page build/web/quibblex.html (one self-contained file)
#                       and only that: it takes the fonts, boards and pictures that the native
#                       build's tools make in build/release, but not quibblex-boards
#   ./build.sh deb      build the Debian package build/deb/quibblex_VERSION_ARCH.deb
#   ./build.sh help     this text
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
usage() { sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; }
case "$mode" in
  help|-h|--help) usage; exit 0 ;;
  play|release|test|web|deb) ;;
  *) usage >&2; exit 2 ;;
esac

# The game needs a display to show its window: say so at once rather than after the build.
if [ "$mode" = play ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
   [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "./build.sh play needs a display (a desktop session; DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Start it from a terminal on the desktop, or build without playing: ./build.sh deb" >&2
  exit 1
fi
packages=(cmake g++ make pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
          console-data libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
          libboost-dev libqrencode-dev)
case "$mode" in
  web) packages+=(emscripten) ;;
  test) packages+=(emscripten chromium firefox-esr webkit2gtk-driver dpkg-dev file desktop-file-utils
                   appstream xvfb xdotool lintian python3 pulseaudio pulseaudio-utils) ;;
  deb) packages+=(dpkg-dev file) ;;
esac
# npm for the browser test's one package (puppeteer-core); any node.js that has npm will do.
if [ "$mode" = test ] && ! command -v npm >/dev/null; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$jobs" in ''|*[!0-9]*|0) echo "JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The page: the generated fonts, board store and pictures come from the native build, since the
# tools that make them run natively; then the Emscripten build of the game puts it all in one file.
build_web() {
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  build_web_tools
  build_web_page
}
build_web_tools() {
  cmake --build build/release -j "$jobs" --target pictures qx_fonts qx_board_store
}
build_web_page() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # where Debian's emscripten finds its helpers
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DQX_NATIVE_BUILD="$PWD/build/release" >/dev/null
  cmake --build build/web -j "$jobs"
  echo "The page: build/web/quibblex.html ($(stat -c %s build/web/quibblex.html) bytes)"
  echo "(the page only; ./build.sh release builds the desktop game and quibblex-boards)"
}

# ---- ./build.sh test: stages side by side ----
# stage NAME COMMAND...: runs COMMAND with its output in build/stages/NAME.log; when it ends, shows
# that log whole (one stage's at a time) and the stage's result and time. Status: COMMAND's.
stage_dir=build/stages
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" >"$stage_dir/$name.log" 2>&1 </dev/null || status=$?
  local took=$((SECONDS - start)) result=passed
  [ "$status" -eq 0 ] || result="FAILED (status $status)"
  echo "$name $took $result" >>"$stage_dir/times"
  {
    flock 9
    echo "======== $name"
    cat "$stage_dir/$name.log"
    echo "======== $name: $result in $(minutes $took) (log: $stage_dir/$name.log)"
  } 9>"$stage_dir/.shown"
  return "$status"
}
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
not_run() {  # not_run NAME WHY
  echo "$1 0 not run ($2)" >>"$stage_dir/times"
  { flock 9; echo "======== $1: not run ($2)"; } 9>"$stage_dir/.shown"
}

# What needs what: the native build's tools make the fonts, boards and pictures of the page, so
# they come first. Then the native build beside the page's build; once the native build is done,
# its tests (then those on a virtual display) beside the sanitizer build (then its tests); once
# the page is built too, the browser tests. Every stage runs up to $jobs jobs at once: stages side
# by side share the cores.
run_test_stages() {
  local started=$SECONDS
  rm -rf "$stage_dir"
  mkdir -p "$stage_dir"
  : >"$stage_dir/times"
  if ! stage configure_and_tools configure_and_tools; then
    test_summary "$started"
    return 1
  fi
  stage native_build cmake --build build/release -j "$jobs" &
  local native=$!
  stage web_build build_web_page &
  local web=$!
  local native_ok=1 web_ok=1 chains=()
  wait "$native" || native_ok=0
  if [ "$native_ok" = 1 ]; then
    native_tests_then_display_tests &
    chains+=($!)
    sanitizer_build_then_tests &
    chains+=($!)
  else
    for name in native_tests display_tests sanitizer_build sanitizer_tests; do
      not_run "$name" "the native build failed"
    done
  fi
  wait "$web" || web_ok=0
  if [ "$native_ok" = 1 ] && [ "$web_ok" = 1 ]; then
    stage browser_tests ctest_in build/release -L browser &
    chains+=($!)
  else
    not_run browser_tests "the native build or the page's failed"
  fi
  local failed=0 chain
  for chain in "${chains[@]}"; do wait "$chain" || failed=1; done
  test_summary "$started"
  if grep -qv ' passed$' "$stage_dir/times"; then failed=1; fi
  return "$failed"
}
configure_and_tools() {
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIBBLEX_BENCH=OFF \
        -DQUIBBLEX_WEB_PAGE="$PWD/build/web/quibblex.html"
  build_web_tools
}
ctest_in() {  # ctest_in DIR [ctest options...]
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}
native_tests_then_display_tests() {
  local status=0
  stage native_tests ctest_in build/release -LE 'display|browser' || status=1
  stage display_tests ctest_in build/release -L display || status=1
  return "$status"
}
sanitizer_build_then_tests() {
  if ! stage sanitizer_build build build/sanitize -DQUIBBLEX_SANITIZE=ON -DQUIBBLEX_BENCH=OFF; then
    not_run sanitizer_tests "the sanitizer build failed"
    return 1
  fi
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 stage sanitizer_tests ctest_in build/sanitize
}

test_summary() {  # test_summary START_SECONDS
  echo "======== the stages (JOBS=$jobs; logs in $stage_dir/):"
  while read -r name took result; do
    printf '  %-20s %7s  %s\n' "$name" "$(minutes "$took")" "$result"
  done <"$stage_dir/times"
  echo "  all, side by side:   $(minutes $((SECONDS - $1)))"
}

case "$mode" in
  play)
    # The game and its pictures only: the tests and benchmarks are built by ./build.sh test.
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/release -j "$jobs" --target quibblex
    exec build/release/bin/quibblex
    ;;
  test)
    run_test_stages
    ;;
  release)
    build build/release -DQUIBBLEX_BENCH=ON
    echo "Built in build/release/bin: quibblex, quibblex-boards, quibblex-script and the tests"
    ;;
  web)
    build_web
    ;;
  deb)
    # Only what the package holds is built: cpack's install step would build every target
    # (tests too) without CMAKE_SKIP_INSTALL_ALL_DEPENDENCY. The package's library
    # dependencies come from dpkg-shlibdeps.
    cmake -S . -B build/deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIBBLEX_BENCH=OFF \
          -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    cmake --build build/deb -j "$jobs" --target package_contents
    (cd build/deb && cpack -G DEB)
    install_cmd="sudo apt install"
    [ "$(id -u)" -ne 0 ] || install_cmd="apt install"
    echo "Install it with: $install_cmd ./$(ls build/deb/quibblex_*.deb | head -1)"
    ;;
esac
