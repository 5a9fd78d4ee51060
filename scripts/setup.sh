#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need (only those missing).
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libboost-dev
  libgtest-dev libgmock-dev googletest
  binutils-mingw-w64-x86-64
  libpango1.0-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
  procps
  libx11-dev xvfb xdotool imagemagick x11-apps
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
