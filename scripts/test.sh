#!/usr/bin/env bash
# Sets up a fresh Debian machine, then builds and runs every test: a plain build (warnings are errors),
# one with AddressSanitizer and UndefinedBehaviorSanitizer, and the kernel and monitor tests with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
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
build_and_test build/tsan -DCE_SANITIZE=thread "-DCE_TEST_DIRS=kernel;monitor"
echo "all test builds passed"
