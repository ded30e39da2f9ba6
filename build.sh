#!/usr/bin/env bash
# Installs what is missing (Debian packages), builds QUIBBLEX, then plays it or runs every test.
#   ./build.sh play   build and start the game
#   ./build.sh test   build and run every test, then again under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
packages=(cmake g++ make pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
          console-data libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core)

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

case "$mode" in
  play)
    build build/release -DQUIBBLEX_BENCH=OFF
    exec build/release/bin/quibblex
    ;;
  test)
    build build/release
    (cd build/release && ctest --output-on-failure -j "$jobs")
    build build/sanitize -DQUIBBLEX_SANITIZE=ON -DQUIBBLEX_BENCH=OFF
    (cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
