#!/usr/bin/env bash
# Builds the game and starts it in this terminal, in the directory it was started from:
# the settings, score and saved-game files are that directory's. Extra arguments are the
# command-line letters.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$checkout"
  scripts/setup-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target velmoran
) >&2
exec "$checkout/build/velmoran" "$@"
