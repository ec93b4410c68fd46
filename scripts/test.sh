#!/usr/bin/env bash
# Builds everything and runs every test: the fuzz targets for a short time, the
# random-input test under AddressSanitizer and UBSan, then the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh

scripts/fuzz.sh "${VELMORAN_FUZZ_SECONDS:-20}"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target velmoran_tests
build-sanitize/tests/velmoran_tests --gtest_filter='RandomInput*' --gtest_brief=1

cmake --preset default
cmake --build --preset default
ctest --preset default
