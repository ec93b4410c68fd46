#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan) and runs each
# for the given number of seconds (default 20) on a copy of its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_targets
status=0
for target in build-fuzz/tests/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds=tests/fuzz/corpus/${name%_fuzz}
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  if "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
      "$work" >"$work.log" 2>&1; then
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work.log" | grep -Eo '[0-9]+$')
    echo "fuzz $name: ${runs:-?} inputs in ${seconds}s, no finding"
  else
    echo "fuzz $name: FINDING"
    grep -E 'ERROR|SUMMARY|runtime error|deadly signal' "$work.log" | head -20
    # The input that failed is kept, and shown, so that the finding can be replayed.
    mkdir -p build-fuzz/findings
    for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -f "$artifact" ] || continue
      cp "$artifact" build-fuzz/findings/"$name-$(basename "$artifact")"
      echo "kept build-fuzz/findings/$name-$(basename "$artifact"):"
      od -An -c "$artifact" | head -20
    done
    status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
