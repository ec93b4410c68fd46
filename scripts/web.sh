#!/usr/bin/env bash
# Builds the game as a web site (build-web/site) and serves it on http://127.0.0.1:8080/
# (another port as the first argument) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh web
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
exec python3 scripts/web_server.py build-web/site "${1:-8080}"
