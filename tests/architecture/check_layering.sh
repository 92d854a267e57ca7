#!/usr/bin/env bash
# The game's code reaches libraries only through the platform interfaces: nothing in
# framework/, video/ or gameplay/ may include a library header or a backend folder.
# Only the program's entry (gameplay/main.cpp) installs the real backend.
set -u
cd "$(dirname "$0")/../.."
library='#include[[:space:]]*[<"](SDL|SDL2/|epoxy/|GL/|fluidsynth|libav|libsw|assimp/|curl/|stb_|stb/)'
backend='#include[[:space:]]*"platform/(sdl|gl|ffmpeg|fluidsynth|assimp|curl|stb|fake)/'
hits=$(grep -rnE "$library|$backend" framework video gameplay --include='*.h' --include='*.cpp' \
         | grep -v '^gameplay/main.cpp:.*"platform/sdl/RealBackend.h"')
if [ -n "$hits" ]; then
  echo "library or backend headers included past the platform seam:"
  echo "$hits"
  exit 1
fi
echo "layering holds"
