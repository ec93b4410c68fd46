#!/usr/bin/env bash
# Builds the game and velmoran-engine in the checkout and starts the game in this
# terminal, in the directory where this script was started (the game keeps its files
# there). Extra arguments are the command-line letters.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  scripts/setup-deps.sh play
  cmake --preset play >/dev/null
  cmake --build --preset play --target velmoran velmoran-engine
)
exec "$root/build-play/velmoran" "$@"
