#!/usr/bin/env bash
# The tree also builds inside a parent CMake project (add_subdirectory): every library
# finds its headers under this tree, not under the parent's, and the data link points here.
# Configures a throw-away parent and preprocesses one source of each library.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/parent"
cat >"$scratch/parent/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(Parent LANGUAGES C CXX)
add_subdirectory("$source_dir" valmoret)
EOF
if ! cmake -G "Unix Makefiles" -S "$scratch/parent" -B "$scratch/build" -DVALMORET_TESTS=OFF \
     >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  echo "the parent project does not configure"
  exit 1
fi

status=0
# One source per library; preprocessing fails when an include is not found.
for object in platform:window/MessageQueue.i platform:sdl/SdlInputSystem.i framework:text/TextNumbers.i \
              video:VideoTexture.i gameplay:main.i; do
  folder="${object%%:*}"
  target="${object#*:}"
  if ! make -s -C "$scratch/build/valmoret/$folder" "$target" >"$scratch/make.log" 2>&1; then
    cat "$scratch/make.log"
    echo "$folder/$target does not find its headers inside a parent project"
    status=1
  fi
done
if [ ! -d "$scratch/build/Media/Model" ]; then
  echo "the Media link beside the programs does not reach this tree's data"
  status=1
fi
[ "$status" -eq 0 ] && echo "builds as a subproject"
exit "$status"
