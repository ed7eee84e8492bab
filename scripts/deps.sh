#!/usr/bin/env bash
# Installs the Debian packages the build, the asset baker and the tests need.
# Packages already present are not fetched again, so a second run returns at once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format mold
  clang libclang-rt-14-dev llvm
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libjpeg62-turbo-dev
  nlohmann-json3-dev libpugixml-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libfreetype-dev libcairo2-dev libfontconfig-dev libmp3lame-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-comfortaa fonts-quicksand fonts-dosis fonts-dejavu-core fonts-wqy-microhei
  xvfb xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
