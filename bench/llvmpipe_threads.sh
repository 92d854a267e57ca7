#!/usr/bin/env bash
# Mesa's software renderer (llvmpipe) by its thread setting, side by side in one run: for
# LP_NUM_THREADS 0, 1, 2 and Mesa's own default (one thread a core, at most 16), the idle
# title's CPU share (bench/idle_cpu.sh, every thread of the game counted) and the crowded
# frame's time on the game's GL device (bench_gl_frame's full field). The settings take
# turns round by round, so the machine's other load falls on each alike; the figures are
# the medians over the rounds. The game sets LP_NUM_THREADS only where the player has not,
# so each setting is given to it explicitly.
# Usage: bash bench/llvmpipe_threads.sh [game program, default build/game]
#          [bench_gl_frame, default bench/bench_gl_frame beside the game] [rounds, default 3] [idle seconds, default 10]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/lib.sh"
game="$(realpath "${1:-$root/build/game}")"
frame_bench="$(realpath "${2:-$(dirname "$game")/bench/bench_gl_frame}")"
rounds="${3:-3}"
idle_seconds="${4:-10}"
frames=60

cores="$(nproc)"
mesa_default=$((cores < 16 ? cores : 16))
settings=(0 1 2 "$mesa_default")
results="$(mktemp)"
trap 'rm -f "$results"' EXIT

# The full field's device median and p95 in ms, as bench_gl_frame prints them.
full_frame() {
  (cd "$(dirname "$(dirname "$frame_bench")")" &&
    LP_NUM_THREADS="$1" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$frame_bench" "$frames") 2>&1 |
    awk '$1 == "full" && /frame \(/ { on = 1; next }
         on && /device:/ { print $3, $6; exit }'
}

# The idle title's share of a core, as bench/idle_cpu.sh prints it.
idle_title() {
  LP_NUM_THREADS="$1" bash "$root/bench/idle_cpu.sh" "$game" "$idle_seconds" 2>&1 | tail -n 1 |
    grep -o '[0-9.]* % of a core' | grep -o '^[0-9.]*'
}

for round in $(seq "$rounds"); do
  for threads in "${settings[@]}"; do
    idle="$(idle_title "$threads" || true)"
    read -r median p95 < <(full_frame "$threads" || true) || true
    printf 'round %d  LP_NUM_THREADS=%-3s idle title %5s %% of a core   full frame median %6s ms  p95 %6s ms\n' \
      "$round" "$threads" "${idle:-none}" "${median:-none}" "${p95:-none}"
    echo "$threads ${idle:-none} ${median:-none} ${p95:-none}" >>"$results"
  done
done

echo "medians over $rounds rounds ($cores cores; Mesa's own default here is $mesa_default threads):"
for threads in "${settings[@]}"; do
  label="$threads"
  [ "$threads" = "$mesa_default" ] && label="$threads (Mesa's default)"
  idle="$(awk -v t="$threads" '$1 == t && $2 != "none" { print $2 }' "$results" | median)"
  median="$(awk -v t="$threads" '$1 == t && $3 != "none" { print $3 }' "$results" | median)"
  p95="$(awk -v t="$threads" '$1 == t && $4 != "none" { print $4 }' "$results" | median)"
  printf 'LP_NUM_THREADS=%-20s idle title %5s %% of a core, full frame median %s ms, p95 %s ms\n' \
    "$label" "$idle" "$median" "$p95"
done
