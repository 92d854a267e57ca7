#!/usr/bin/env bash
# Builds the rest of the tree (tests, benchmarks) and runs every test; the set-up
# (tools/setup.sh) has configured the build folder. The real-backend tests need a
# display: they get a private Xvfb. Usage: tools/test.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

# The packages only the tests need (set-up lists them).
bash tools/setup.sh --test-packages

build="${1:-build}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --build "$build" --parallel "$jobs"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
