#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default: build).
# BUILD_TYPE (default: RelWithDebInfo) and SANITIZE=1 (ASan + UBSan) may be set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build_dir="${BUILD_DIR:-$root/build}"
build_type="${BUILD_TYPE:-RelWithDebInfo}"
sanitize="${SANITIZE:-0}"
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="$build_type" \
  -DZINDO_SANITIZE="$sanitize" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
