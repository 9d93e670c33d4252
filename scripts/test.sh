#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them all. Installs missing packages first (see install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Render tests need a display; they run under a virtual one.
ctest --preset asan -j "$jobs" -LE render
if ctest --preset asan -N -L render 2>/dev/null | grep -q 'Test *#'; then
  xvfb-run -a -s "-screen 0 1080x1920x24" ctest --preset asan -L render
fi
