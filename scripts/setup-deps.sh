#!/usr/bin/env bash
# Installs the Debian packages that are missing: `setup-deps.sh play` those that building
# and playing need, `setup-deps.sh web` those of the web page (emscripten), `setup-deps.sh
# test` (the default) all of them and those of the tests, the benchmarks, the fuzzers and
# the browser tests (chromium, Node.js and npm). As root it runs apt-get itself; otherwise
# it prints the one command to run.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libncurses-dev libsdl2-dev)
if [ "${1:-test}" = "web" ]; then
  packages=(cmake ninja-build emscripten python3)
fi
if [ "${1:-test}" = "test" ]; then
  packages+=(emscripten python3 chromium)
  # The machine's own Node.js may come with its npm; Debian's are the fallback.
  command -v npm >/dev/null || packages+=(nodejs npm)
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-14-dev
            groff-base mandoc)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Run this once, then try again:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
