#!/usr/bin/env bash
# Builds the game (release) and starts it. Arguments go to the game, e.g.
#   bash scripts/play.sh --data-dir /tmp/zuva-save
# Installs missing packages first (see install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target zuva
exec ./build/release/zuva "$@"
