#!/usr/bin/env bash
# Builds and runs the tests under the sanitizers:
#   address  AddressSanitizer + UndefinedBehaviorSanitizer (leaks included) over the
#            whole suite, in build-asan;
#   thread   ThreadSanitizer over the tests whose code runs on several threads (mixer,
#            music, video graph and renderer), in build-tsan.
# Usage: tools/sanitize.sh [address|thread|all] (default all); JOBS sets the build's
# and the run's parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
jobs="${JOBS:-$(nproc)}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tools="$(pwd)/tools"

# Tests the real backend needs a display for get a private Xvfb.
with_display() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}

# Mesa unloads its GL driver at exit, before the leak check, which then cannot see
# that the driver's blocks are still held by it: keeping the driver loaded keeps
# them reachable (and the ASan runtime then need not be loaded first).
MESA_DRIVER=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so

run_address() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DVALMORET_SANITIZE=address;undefined" >/dev/null
  cmake --build build-asan -j"$jobs"
  local preload=""
  [ -f "$MESA_DRIVER" ] && preload="$MESA_DRIVER"
  # Under ASan an allocation past the memory limit ends the process instead of
  # throwing, so the decoder child's headroom test cannot hold there.
  with_display env LD_PRELOAD="$preload" GTEST_FILTER="-IsolatedWorker.TheChildsMemoryGrowsByItsHeadroomOnly" \
    ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:detect_stack_use_after_return=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    LSAN_OPTIONS="suppressions=$tools/sanitize-leaks.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
}

# The suites of tests/platform/audio, tests/platform/media, tests/framework/music,
# tests/video, tests/real/media, tests/real/video, tests/real/sound, tests/real/ffmpeg.
THREADED='^(AudioDevice|Mixer|MixerTest|Mixer3D|FilterGraphFaces|FilterGraphTest|PositionTest|MusicGraphTest|MusicGraphWithoutDevice|VideoRendererBaseTest|MusicPlayerCom|MusicPlayerDevice|MusicPlayerTest|FakeVideoTextureTest|TexturePixels|TextureRendererTest|VideoTextureFailureTest|VideoGraph|VideoSound|GameVideoBackground|VideoOnGlDevice|VideoTextureTest|RealSoundTest|RealSoundWithoutDevice|MusicLevel|VideoPipeline|GameVideoFile)\.'

run_thread() {
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALMORET_SANITIZE=thread >/dev/null
  cmake --build build-tsan -j"$jobs" --target unit_tests real_tests
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$tools/sanitize-threads.supp" \
    with_display ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 -R "$THREADED"
}

case "$which" in
  address) run_address ;;
  thread) run_thread ;;
  all) run_address && run_thread ;;
  *) echo "usage: $0 [address|thread|all]" >&2; exit 2 ;;
esac
