#!/usr/bin/env bash
# Prints how long the build takes after one game source is touched: once for the program alone
# (`--target zindohop`), once for the whole tree (tests and benchmarks relink too).
#   scripts/rebuild_time.sh [SOURCE]      (default src/orvid/screens/GameScreen.cpp)
# BUILD_DIR (default: build) must hold a configured and built tree; JOBS as for build.sh. The compiler
# cache is bypassed (CCACHE_DISABLE=1) so that the touched file is really compiled again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
source_file="${1:-src/orvid/screens/GameScreen.cpp}"
jobs="${JOBS:-$(nproc)}"
export CCACHE_DISABLE=1

if [ ! -f "$build_dir/build.ninja" ]; then
  echo "rebuild_time: $build_dir is not a configured Ninja build (run scripts/build.sh first)" >&2
  exit 2
fi
if [ ! -f "$root/$source_file" ]; then
  echo "rebuild_time: no source $source_file" >&2
  exit 2
fi

# Brings the tree up to date first, so that only the touched file is out of date.
cmake --build "$build_dir" -j "$jobs" >/dev/null

measure() {
  local label="$1"
  shift
  touch "$root/$source_file"
  local start end steps
  start=$(date +%s.%N)
  steps=$(cmake --build "$build_dir" -j "$jobs" "$@" | grep -c '^\[[0-9]*/[0-9]*\]' || true)
  end=$(date +%s.%N)
  awk -v l="$label" -v s="$start" -v e="$end" -v n="$steps" 'BEGIN { printf "%-34s %5.1f s  %4d steps\n", l, e - s, n }'
}

echo "touching $source_file (jobs $jobs, load average $(cut -d' ' -f1-3 /proc/loadavg))"
measure "rebuild of the zindohop target" --target zindohop
measure "rebuild of the whole tree"
