#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > build/release.configure.log 2>&1 || { cat build/release.configure.log; exit 1; }
cmake --build build/release -j "$(nproc)" --target orvantis
cat <<'NOTE'
Orvantis is starting. Its display is headless in this version: the dialog exists, samples every 3000 ms
and answers a second launch, but nothing is drawn on the screen yet. End it with Ctrl+C.
NOTE
exec build/release/app/orvantis "$@"
