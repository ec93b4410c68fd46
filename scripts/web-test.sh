#!/usr/bin/env bash
# Builds the web page (build-web/) and plays it in Debian's headless Chromium through
# puppeteer-core (tests/web, its versions pinned by its lock file), then measures the
# search in the page against the native build (build/velmoran-engine, which the scripted
# game's twin, build/tests/velmoran_web_twin, is built beside). Run by scripts/test.sh
# after the default build.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
(cd tests/web && node --test --test-reporter=spec)
node tests/web/bench.js build/velmoran-engine
