#!/usr/bin/env bash
# Renders the README's screenshots again: each script in
# docs/screenshots/scripts/ plays (seed 3, 540x960) and the frame after it is
# written to docs/screenshots/NAME.png. Uses a virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target zuva

run() {
  if [[ -n "${DISPLAY:-}" ]]; then "$@"; else xvfb-run -a -s "-screen 0 1080x1920x24" "$@"; fi
}
for script in docs/screenshots/scripts/*.zuva; do
  name=$(basename "$script" .zuva)
  run ./build/release/zuva screenshot --seed 3 --script "$script" --out "docs/screenshots/$name.png"
  echo "docs/screenshots/$name.png"
done
