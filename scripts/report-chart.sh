#!/usr/bin/env bash
# Draws the README's balance chart again: the report of
# `zuva simulate --seeds 1-8 --runs 30` into a temporary folder, and its
# level-per-run chart copied to docs/report/level_per_run.svg.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target zuva

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
./build/release/zuva simulate --seeds 1-8 --jobs "$jobs" --runs 30 --report "$out" >/dev/null
mkdir -p docs/report
cp "$out/charts/level_per_run.svg" docs/report/level_per_run.svg
echo "docs/report/level_per_run.svg"
