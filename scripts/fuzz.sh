#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/<target>/target.cpp, libFuzzer with the distribution's clang, ASan and
# UBSan) into FUZZ_BUILD_DIR (default: build-fuzz, apart from the normal build) and runs each one for
# SECONDS (default 60) from its seed corpus (fuzz/<target>/corpus, never written to). Prints each
# target's executions; fails on any crash, hang, leak, out-of-memory or sanitizer report, keeping the
# input that did it in FUZZ_BUILD_DIR/artifacts/. FUZZ_TARGETS="level services" runs only those.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/scripts/deps.sh"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"

work="$(mktemp -d "${TMPDIR:-/tmp}/zindohop-fuzz-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build_dir/artifacts"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
total=0
for dir in "$root"/fuzz/*/; do
  name="$(basename "$dir")"
  [ -f "$dir/target.cpp" ] || continue
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
  mkdir -p "$work/$name"
  log="$work/$name.log"
  status=0
  # New inputs go to the scratch corpus (first folder); the seeds are only read.
  "$build_dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$name-" \
    "$work/$name" "$dir/corpus" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$name: ${runs:-0} executions in ${seconds} s, no fault"
    total=$((total + ${runs:-0}))
  else
    echo "fuzz_$name: FAULT (exit $status) after ${runs:-?} executions; the log's end:"
    tail -n 60 "$log"
    failed+=("$name")
  fi
done
echo "fuzzing: $total executions in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with a fault: ${failed[*]} (inputs in $build_dir/artifacts/)"
  exit 1
fi
