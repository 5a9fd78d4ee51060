#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > build/release.configure.log 2>&1 || { cat build/release.configure.log; exit 1; }
cmake --build build/release -j "$(nproc)" --target orvantis
if [ -z "${DISPLAY:-}" ] && [ -z "${CEPLAT_DISPLAY:-}" ]; then
  echo "No desktop (DISPLAY is not set): Orvantis runs headless; set CEPLAT_SCREENSHOT=FILE to see its screen. End it with Ctrl+C."
fi
exec build/release/app/orvantis "$@"
