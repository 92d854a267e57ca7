#!/usr/bin/env bash
# Runs every test. The real-backend tests need a display: they get a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
