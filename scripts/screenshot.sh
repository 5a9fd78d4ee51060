#!/usr/bin/env bash
# Makes docs/screenshot.png: the program on this machine's live processes, as its window shows it at
# scale 2 on an X server of its own (Xvfb), after two update passes. With --headless, or without Xvfb,
# xdotool or import, it runs headless and writes the device screen itself (scale 1). Builds what it needs
# first (in $BUILD_DIR, build/release by default).
#   bash scripts/screenshot.sh [--headless] [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
headless=""
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
fi
out=${1:-docs/screenshot.png}
build=${BUILD_DIR:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  mkdir -p "$(dirname "$build")"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target orvantis ce_wintool
program=$build/app/orvantis
wintool=$build/tests/tools/ce_wintool

# A runtime directory and registry of its own: a copy the user runs meanwhile is neither raised nor changed.
work=$(mktemp -d)
program_pid=""
server_pid=""
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime CEPLAT_REGISTRY_DIR=$work/registry
unset CEPLAT_SCREENSHOT CEPLAT_SCREEN CEPLAT_DPI CEPLAT_PROC_ROOT CEPLAT_EVENT_LOG

# The pass count that every row carries (0 before the first pass).
passes() {
  "$wintool" dump Orvantis 2>/dev/null | sed -n 's/^ *row index=0 data=\([0-9]*\) .*/\1/p'
}

wait_for_passes() {
  for _ in $(seq 1 300); do
    [ "$(passes)" ] && [ "$(passes)" -ge "$1" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "no second update pass within 30 s" >&2
  return 1
}

if [ -z "$headless" ] && command -v Xvfb > /dev/null && command -v xdotool > /dev/null && command -v import > /dev/null; then
  exec 9> "$work/display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset > /dev/null 2>&1 &
  server_pid=$!
  exec 9>&-
  for _ in $(seq 1 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY CEPLAT_DISPLAY=x11 CEPLAT_SCALE=2
  "$program" & program_pid=$!
  wait_for_passes 2
  window=$(xdotool search --classname orvantis | tail -n 1)
  import -window "$window" "png:$out.part"
  scale=2
else
  [ -n "$headless" ] || echo "Xvfb, xdotool or import missing (scripts/setup.sh installs them): the device screen at scale 1" >&2
  unset DISPLAY
  export CEPLAT_DISPLAY=headless
  "$program" & program_pid=$!
  wait_for_passes 2
  "$wintool" screenshot Orvantis "$out.part"
  scale=1
fi
mv "$out.part" "$out"
"$wintool" key Orvantis F2 > /dev/null  # Cancel: ends it without saving anything
wait "$program_pid" || true
program_pid=""
echo "wrote $out (scale $scale)"
