#!/usr/bin/env bash
# Installs what is missing (Debian packages), builds QUIBBLEX, then plays it or runs every test.
#   ./build.sh play     build the desktop game alone (build/release/bin/quibblex) and start it
#   ./build.sh release  build everything of build/release/bin without running it: the desktop
#                       game quibblex, quibblex-boards (answer keys, board checks),
#                       quibblex-script (scripted runs), the tests and the benchmarks
#   ./build.sh test     build and run every test (the install and package check as a step of its
#                       own), the browser page's tests, then the tests again under AddressSanitizer
#                       and UBSan (without the install check)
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

jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The page: the generated fonts, board store and pictures come from the native build, since the
# tools that make them run natively; then the Emscripten build of the game puts it all in one file.
build_web() {
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/release -j "$jobs" --target pictures qx_fonts qx_board_store
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # where Debian's emscripten finds its helpers
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DQX_NATIVE_BUILD="$PWD/build/release" >/dev/null
  cmake --build build/web -j "$jobs"
  echo "The page: build/web/quibblex.html ($(stat -c %s build/web/quibblex.html) bytes)"
  echo "(the page only; ./build.sh release builds the desktop game and quibblex-boards)"
}

case "$mode" in
  play)
    # The game and its pictures only: the tests and benchmarks are built by ./build.sh test.
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/release -j "$jobs" --target quibblex
    exec build/release/bin/quibblex
    ;;
  test)
    build build/release
    # The tests; then, as a step of its own, those that need a virtual X display: the install and
    # package check (it makes the package) and the window tests.
    (cd build/release && ctest --output-on-failure -j "$jobs" -LE display)
    (cd build/release && ctest --output-on-failure -j "$jobs" -L display)
    build_web
    (cd tests/hosts/web && npm ci --no-audit --no-fund --loglevel=error)
    for engine in chromium firefox webkit; do  # the page in each browser engine
      node tests/hosts/web/page_test.mjs --engine "$engine" build/web/quibblex.html build/release/bin/quibblex-script
    done
    # the board editor, driven through Chromium
    node tests/hosts/web/editor_test.mjs --engine chromium build/web/quibblex.html build/release/bin/quibblex-script
    for engine in chromium firefox webkit; do  # the page's boards over time and between two copies
      node tests/hosts/web/storage_test.mjs --engine "$engine" build/web/quibblex.html build/release/bin/quibblex-script
    done
    # the moderator's phone page against the real classroom server, through Chromium
    node tests/hosts/classroom/moderator_page_test.mjs build/release/bin/classroom_moderator_page_server
    # the phones' team page on a phone-sized touch screen, through Chromium, against the real
    # classroom server on the loopback address
    node tests/hosts/classroom/team_page_test.mjs build/release/bin/team_page_host
    for engine in chromium firefox webkit; do  # phones that come back after a 6 s outage
      node tests/hosts/classroom/phone_reconnect_test.mjs --engine "$engine" build/release/bin/team_page_host
    done
    build build/sanitize -DQUIBBLEX_SANITIZE=ON -DQUIBBLEX_BENCH=OFF
    (cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
    ;;
  release)
    build build/release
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
