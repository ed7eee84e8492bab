#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to zindohop.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build_dir="${BUILD_DIR:-$root/build}"
exec "$build_dir/app/zindohop" "$@"
