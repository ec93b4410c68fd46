#!/usr/bin/env bash
# Builds the game and starts it in this terminal. Extra arguments are the command-line letters.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target velmoran
exec build/velmoran "$@"
