#!/usr/bin/env bash
# The test command. Installs missing packages first (see install-deps.sh), then
# runs five stages and stops at the first that fails:
#   0. the tree's formatting (clang-format; clang-tidy is scripts/lint.sh's,
#      too slow for every run)
#   1. release build; every benchmark runs once, briefly (no timings checked)
#   2. the game, the program and the benchmarks built with clang 14
#   3. the save loader's libFuzzer target (clang 14) for 60 s on its seed corpus
#   4. every test built with AddressSanitizer and UndefinedBehaviorSanitizer
# The tests run last so that ctest's summary is the closing line.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Each heading tells how long the stages before it took.
stage() { printf '\n== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

stage "formatting"
mapfile -t sources < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if ! clang-format-14 --dry-run --Werror "${sources[@]}"; then
  echo "Formatting differs; run: clang-format-14 -i FILE..." >&2
  exit 1
fi

stage "release build and benchmarks"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# One short pass over each benchmark: they must run and finish, nothing more.
./build/release/bench/zuva_bench --benchmark_min_time=0.001
# Drawing the real game needs a display: a virtual one.
xvfb-run -a -s "-screen 0 1080x1920x24" \
  ./build/release/bench/zuva_render_bench --benchmark_min_time=0.001

stage "clang build"
cmake --preset clang >/dev/null
# Every library comes with these two. The test binaries stay out: with clang
# they take about seven minutes more on two cores.
cmake --build --preset clang -j "$jobs" --target zuva zuva_bench zuva_render_bench

stage "fuzzing 60 s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_save_loader -j "$jobs"
# New inputs go to the first corpus folder, a temporary one; the seeds are
# only read, so the source tree stays as it was.
fuzz_tmp=$(mktemp -d)
trap 'rm -rf "$fuzz_tmp"' EXIT
mkdir "$fuzz_tmp/corpus" "$fuzz_tmp/found"
fuzz_status=0
./build/fuzz/fuzz_save_loader -max_total_time=60 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$fuzz_tmp/found/" "$fuzz_tmp/corpus" fuzz/corpus/save_loader \
  >"$fuzz_tmp/fuzz.log" 2>&1 || fuzz_status=$?
if [[ $fuzz_status -ne 0 ]]; then
  # The fuzzer's own report, without its progress lines; the input that
  # failed is kept with the full log in the build folder.
  grep -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)|^[[:space:]]+NEW_FUNC' "$fuzz_tmp/fuzz.log" || true
  findings=build/fuzz/findings
  rm -rf "$findings" && mkdir -p "$findings"
  cp "$fuzz_tmp/fuzz.log" "$fuzz_tmp"/found/* "$findings"/ 2>/dev/null || true
  echo "The fuzzer failed (status $fuzz_status); its input and full log: $findings" >&2
  exit 1
fi
grep -E '^(Done|stat::new_units_added)' "$fuzz_tmp/fuzz.log" || true

stage "sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Render tests need a display; they run under a virtual one, before the rest
# so that the summary of all the others closes the output.
# (grep -c reads the whole listing: grep -q would stop early, ctest would die of
# SIGPIPE, and under pipefail the render tests would be skipped without a word.)
render_tests=$(ctest --preset asan -N -L render | grep -c 'Test *#' || true)
if [[ $render_tests -gt 0 ]]; then
  xvfb-run -a -s "-screen 0 1080x1920x24" ctest --preset asan -L render
fi
ctest --preset asan -j "$jobs" -LE render
