#!/usr/bin/env bash
# The set-up keeps CMake quiet only while configuring works: in a copy of the set-up
# beside a project that needs a library that is not there, the library's name (which
# CMake prints among its status lines, not with the error) must reach the output and
# the set-up must fail. (Every package is installed by then, so nothing is installed.)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/tools"
cp "$source_dir/tools/setup.sh" "$scratch/tools/"
cat >"$scratch/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Broken LANGUAGES NONE)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MISSING REQUIRED valmoret-missing-library-4711)
EOF
if bash "$scratch/tools/setup.sh" >"$scratch/output.log" 2>&1; then
  echo "the set-up reported success for a project that cannot configure"
  exit 1
fi
if ! grep -q "valmoret-missing-library-4711" "$scratch/output.log"; then
  cat "$scratch/output.log"
  echo "the set-up failed without showing CMake's reason"
  exit 1
fi
echo "a failed configure shows its reason"
