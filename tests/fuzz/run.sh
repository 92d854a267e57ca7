#!/usr/bin/env bash
# Builds the fuzz configuration (clang, in build-fuzz) and runs every fuzz target, or the
# ones named, for the given number of seconds each, several at once. Corpora, findings
# and logs live outside the repository, in $VALMORET_FUZZ_HOME (default
# ~/.cache/valmoret-fuzz); each run seeds the corpora afresh from data/Media and small
# generated samples (tests/fuzz/seeds.py).
#
# Usage: tests/fuzz/run.sh SECONDS [TARGET...]      e.g. tests/fuzz/run.sh 600 xfile video
# Targets: xfile image icon wave midi sound_file pack text option_file stage_script video mesh_wire
# Environment: FUZZ_JOBS   targets at once (default: a third of the cores, 1 to 6)
#              FUZZ_RUNS   also stop each target after this many inputs
#              VALMORET_FUZZ_HOME
# Installs what it needs on Debian 12 when missing (as root or through sudo): the
# project's packages from tools/setup.sh, and clang, libclang-rt-14-dev (libFuzzer and
# the sanitizer runtimes) and llvm-14 (llvm-symbolizer, for readable stacks).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

ALL_TARGETS=(xfile image icon wave midi sound_file pack text option_file stage_script video mesh_wire)

if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
seconds="$1"
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${ALL_TARGETS[@]}")
for t in "${targets[@]}"; do
  [[ " ${ALL_TARGETS[*]} " == *" $t "* ]] || { echo "run.sh: no fuzz target '$t'" >&2; exit 2; }
done

# --- packages -------------------------------------------------------------------------
eval "$(sed -n '/^PACKAGES=(/,/^)/p' tools/setup.sh)"
PACKAGES+=(clang libclang-rt-14-dev llvm-14)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "run.sh: installing ${missing[*]}"
  SUDO=""
  [[ "$(id -u)" -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# --- build ------------------------------------------------------------------------------
build="$root/build-fuzz"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DVALMORET_FUZZ=ON -DVALMORET_TESTS=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzzers --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-6}"

# --- seeds and folders ----------------------------------------------------------------------
home="${VALMORET_FUZZ_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/valmoret-fuzz}"
seeds="$home/seeds"
mkdir -p "$home/logs" "$home/findings"
rm -rf "$seeds"
python3 tests/fuzz/seeds.py "$seeds" "$root" 2>"$home/logs/seeds.log" || { cat "$home/logs/seeds.log" >&2; exit 1; }

cores="$(nproc)"
jobs="${FUZZ_JOBS:-$(( cores / 3 ))}"
(( jobs >= 1 )) || jobs=1
[[ -n "${FUZZ_JOBS:-}" ]] || (( jobs <= 6 )) || jobs=6

# The scratch files the targets write go to memory when it can be had.
if [[ -z "${TMPDIR:-}" && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# assimp's .x reader leaks on some damaged files; the game's decoder child holds it.
export LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy

run_target() {
  local t="$1"
  local corpus="$home/corpus/$t" findings="$home/findings/$t"
  mkdir -p "$corpus" "$findings"
  local args=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$findings/")
  [[ -z "${FUZZ_RUNS:-}" ]] || args+=(-runs="$FUZZ_RUNS")
  # Videos get room for a few seconds of the small seeds (the background video's seed is
  # its first 256 KB); other inputs stay at libFuzzer's own choice.
  [[ "$t" != video ]] || args+=(-max_len=262144)
  "$build/tests/fuzz/${t}_fuzzer" "${args[@]}" "$corpus" "$seeds/$t" >"$home/logs/$t.log" 2>&1
}

echo "run.sh: ${#targets[@]} targets, ${seconds} s each, $jobs at once; logs in $home/logs"
# Slow inputs are noted (slow-unit-*) but are no finding; timeouts (over 30 s) are.
start_findings="$(find "$home/findings" -type f ! -name 'slow-unit-*' | wc -l)"
status=0
running=0
for t in "${targets[@]}"; do
  if (( running >= jobs )); then
    wait -n || status=1
    running=$(( running - 1 ))
  fi
  run_target "$t" &
  running=$(( running + 1 ))
done
while (( running > 0 )); do
  wait -n || status=1
  running=$(( running - 1 ))
done

# --- summary --------------------------------------------------------------------------
printf '%-14s %12s %8s %9s %7s %s\n' target inputs seconds exec/s cov findings
for t in "${targets[@]}"; do
  log="$home/logs/$t.log"
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
  took="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 | awk '{print $5}' || true)"
  rate="$(awk '/stat::average_exec_per_sec:/ {n = $2} END {print n}' "$log" || true)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
  found="$(find "$home/findings/$t" -type f ! -name 'slow-unit-*' | wc -l)"
  printf '%-14s %12s %8s %9s %7s %s\n' "$t" "${runs:-?}" "${took:-?}" "${rate:-?}" "${cov:-?}" "$found"
done
end_findings="$(find "$home/findings" -type f ! -name 'slow-unit-*' | wc -l)"
if (( status != 0 || end_findings > start_findings )); then
  echo "run.sh: findings (see $home/findings and the logs)" >&2
  exit 1
fi
