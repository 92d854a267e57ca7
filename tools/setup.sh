#!/usr/bin/env bash
# Installs every Debian package the project needs, configures, and builds the two
# programs (tools/test.sh builds the tests). Run as root on Debian 12 (or with sudo
# available). Re-running is cheap. CMAKE_BUILD_PARALLEL_LEVEL caps the build's jobs.
# With --test-packages it installs only the test-only packages, and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config
  # window, input, audio device; Xlib, to end the game when its X server goes away
  libsdl2-dev libx11-dev
  # GL 3.3 core loader
  libepoxy-dev
  # images
  libstb-dev
  # .x models
  libassimp-dev
  # MIDI synthesis and a General MIDI SoundFont
  libfluidsynth-dev timgm6mb-soundfont
  # video and audio files
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # URL download
  libcurl4-openssl-dev
  # the open-file dialog and the message boxes
  zenity
  # a Japanese font, so that message boxes show their Shift-JIS texts readably
  fonts-ipafont-gothic
  # tests: GoogleTest, a headless X server with Mesa's software GL, key injection
  googletest libgtest-dev xvfb xauth libgl1-mesa-dri x11-utils xdotool
  # the end-to-end tests' screenshots (xwd)
  x11-apps
  # test fixtures and the asset generator: video encoding, speech, local HTTP server
  ffmpeg espeak-ng python3
)

# Packages only the tests need (tools/test.sh installs them), so that the tests meet
# what many desktops have.
TEST_PACKAGES=(
  # a second General MIDI SoundFont: the music keeps to its own
  fluid-soundfont-gm
  # a window manager for the end-to-end cases on a desktop (skipped without it)
  openbox
)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

if [ "${1:-}" = --test-packages ]; then
  install_missing "${TEST_PACKAGES[@]}"
  exit 0
fi
install_missing "${PACKAGES[@]}"

# Quiet when it works; a failed configure shows everything CMake said.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: configuring the build failed (see above)" >&2
  exit 1
fi
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target game game_easy
