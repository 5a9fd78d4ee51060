#!/usr/bin/env bash
# Sets up a fresh Debian machine, then builds and runs every test: a plain build (warnings are errors),
# one with AddressSanitizer and UndefinedBehaviorSanitizer, and one with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# No test draws on the desktop: the display tests start X servers of their own (tests/x11/xvfb_server.h).
unset DISPLAY
jobs=$(nproc)

build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

mkdir -p build
build_and_test build/debug -DCE_WERROR=ON
build_and_test build/asan -DCE_SANITIZE=address
build_and_test build/tsan -DCE_SANITIZE=thread "-DCE_TEST_DIRS="  # clears a narrower set kept in an older cache
echo "all test builds passed"
