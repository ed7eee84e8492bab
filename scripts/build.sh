#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default: build).
# BUILD_TYPE (default: RelWithDebInfo) and SANITIZE=1 (ASan + UBSan) may be set; BENCHMARKS=0 leaves the
# benchmark programs out, and BAKED_ASSETS=<another build's app folder> copies its baked assets instead of
# baking them again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build_dir="${BUILD_DIR:-$root/build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
sanitize="${SANITIZE:-0}"
benchmarks="${BENCHMARKS:-1}"
baked_assets="${BAKED_ASSETS:-}"
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="$build_type" \
  -DZINDO_SANITIZE="$sanitize" \
  -DZINDO_BENCHMARKS="$benchmarks" \
  -DZINDO_BAKED_ASSETS="$baked_assets" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
