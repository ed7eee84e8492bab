#!/usr/bin/env bash
# Soak test (before a release, not in CI): the edition's level played headless for FRAMES frames
# (default 200000) with a tap every 45 frames, by the AddressSanitizer/UndefinedBehaviorSanitizer build
# (BUILD_DIR, default build-asan, built here when missing). The resident memory is printed every
# INTERVAL seconds (default 30); the run fails on any sanitizer report, on a non-zero exit, or when the
# memory at the end has grown by more than GROWTH_PERCENT (default 15) over the first sample taken after
# the warm-up (a tenth of the run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${FRAMES:-200000}"
interval="${INTERVAL:-30}"
growth="${GROWTH_PERCENT:-15}"
build_dir="${BUILD_DIR:-$root/build-asan}"
if [ ! -x "$build_dir/app/zindohop" ]; then
  BUILD_DIR="$build_dir" BUILD_TYPE=Debug SANITIZE=1 BENCHMARKS=0 "$root/scripts/build.sh"
fi
app="$build_dir/app"
work="$(mktemp -d "${TMPDIR:-/tmp}/zindohop-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
awk -v n="$frames" 'BEGIN { for (f = 60; f < n; f += 45) printf "%d tap 284 160\n", f }' >"$work/taps.txt"

# A small quarantine: the sanitizer's default (256 MB of freed blocks held back) keeps the resident memory
# climbing for the whole run by itself and would hide, or fake, the game's own growth.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:thread_local_quarantine_size_kb=256"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
"$app/zindohop" --headless --frames "$frames" --script "$work/taps.txt" --data-dir "$work/data" \
  --play-level "$app/levels/orvid.json" --app-dir "$app" >"$work/out.log" 2>&1 &
pid=$!
start=$(date +%s)
samples=()
while kill -0 "$pid" 2>/dev/null; do
  sleep "$interval"
  rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)"
  [ -n "$rss" ] || break
  samples+=("$rss")
  echo "soak: $(( $(date +%s) - start )) s, resident memory ${rss} kB"
done
status=0
wait "$pid" || status=$?
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/out.log"; then
  echo "soak: a sanitizer report:"
  grep -E -A30 "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/out.log" | head -80
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "soak: the program ended with status $status"
  tail -n 40 "$work/out.log"
  exit 1
fi
count=${#samples[@]}
if [ "$count" -lt 3 ]; then
  echo "soak: the run was too short for a memory trend ($count samples); lower INTERVAL"
  exit 1
fi
first=${samples[$(( count / 10 ))]}
last=${samples[$(( count - 1 ))]}
echo "soak: $frames frames, memory after the warm-up ${first} kB, at the end ${last} kB"
if [ $(( last * 100 )) -gt $(( first * (100 + growth) )) ]; then
  echo "soak: the memory grew by more than ${growth}%"
  exit 1
fi
echo "soak: no growth, no sanitizer report"
