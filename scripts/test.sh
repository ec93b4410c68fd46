#!/usr/bin/env bash
# Builds everything and runs every test: the include check, the fuzz targets for a short
# time, the random-input test and the pondering's tests under AddressSanitizer and UBSan,
# the pondering's tests under ThreadSanitizer, then the whole suite with warnings as
# errors, the unit tests once more in shuffled order, and the web page in a headless
# browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh test

scripts/check-includes.sh

scripts/fuzz.sh "${VELMORAN_FUZZ_SECONDS:-20}"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target velmoran_e2e_tests
build-sanitize/tests/velmoran_e2e_tests --gtest_filter='RandomInput*' --gtest_brief=1

# The threads of the pondering under AddressSanitizer and ThreadSanitizer (clang's): its
# tests, keys and dialogs during pondered turns, and the loop of random keys there.
ponder_tests='*Ponder*:*Pondered*'
cmake --build --preset sanitize --target velmoran_unit_tests
# AddressSanitizer's debug build searches slowly: the keys come during a level-3 reply there,
# and the many short games of the pondered reply's end are fewer under both sanitizers.
VELMORAN_PONDER_KEYS_LEVEL=3 VELMORAN_PONDER_END_RUNS=150 \
  build-sanitize/tests/velmoran_unit_tests --gtest_filter="$ponder_tests" --gtest_brief=1
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target velmoran_unit_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" VELMORAN_PONDER_KEYS_LEVEL=4 \
  VELMORAN_PONDER_END_RUNS=150 \
  build-tsan/tests/velmoran_unit_tests --gtest_filter="$ponder_tests" --gtest_brief=1

cmake --preset default
cmake --build --preset default
# The tests that keep the processors busy first, then those that drive the real programs
# in tmux and time their answers, so that the two never compete for a small machine.
ctest --preset default -L 'unit|twin|fuzz'
ctest --preset default -L e2e
# A different order each run, its seed printed so that a failing order can be run again
# (VELMORAN_SHUFFLE_SEED=N scripts/test.sh, or the binary with --gtest_random_seed=N).
shuffle_seed=${VELMORAN_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
echo "unit tests in shuffled order, seed $shuffle_seed"
build/tests/velmoran_unit_tests --gtest_shuffle --gtest_random_seed="$shuffle_seed" --gtest_brief=1
# The web page, built with emscripten and played in headless Chromium.
scripts/web-test.sh
