#!/usr/bin/env bash
# Builds the project (benchmarks included) and runs every benchmark program with a short minimum time,
# printing their figures. Extra arguments go to each program (e.g. --benchmark_filter=Batch).
# BENCH_MIN_TIME (seconds, default 0.1) sets the minimum time per benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BENCHMARKS=1 "$root/scripts/build.sh"
build_dir="${BUILD_DIR:-$root/build}"
min_time="${BENCH_MIN_TIME:-0.1}"
shopt -s nullglob
programs=("$build_dir"/bench/bench_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs in $build_dir/bench" >&2
  exit 1
fi
failed=()
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  if ! "$program" --benchmark_min_time="$min_time" "$@"; then
    failed+=("$(basename "$program")")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
