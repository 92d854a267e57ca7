#!/usr/bin/env bash
# CPU share of an idle game: the program runs on an Xvfb of its own, untouched, and once
# its first frame is up its CPU time (every thread, Mesa's included) is read over the
# measured seconds, with the frames it presented in that time (through the present probe).
# Usage: bash bench/idle_cpu.sh [game program, default build/game] [seconds, default 20]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/lib.sh"
game="$(realpath "${1:-$root/build/game}")"
seconds="${2:-20}"
[ -x "$game" ] || { echo "no game program at $game" >&2; exit 1; }

work="$(mktemp -d)"
game_pid=""
trap '[ -n "$game_pid" ] && stop_game; stop_display; rm -rf "$work"' EXIT
build_probe
start_display

log="$work/presents.log"
start_game "$log"
wait_for_line "$log" 30 "present 2" || { echo "the game presented no frame from its loop" >&2; exit 1; }
sleep 1 # past the start-up

ticks_per_second="$(getconf CLK_TCK)"
wall_start="$(date +%s%N)"
game_start="$(cpu_ticks "$game_pid")"
server_start="$(cpu_ticks "$xvfb_pid")"
sleep "$seconds"
wall_end="$(date +%s%N)"
game_end="$(cpu_ticks "$game_pid")"
server_end="$(cpu_ticks "$xvfb_pid")"

# Frames a second from the probe's once-a-second counts inside the measured span.
frames="$(awk -v from="$wall_start" -v to="$wall_end" '
  $1 == "count" && $3 >= from && $3 <= to { if (!seen) { n0 = $2; t0 = $3; seen = 1 } n1 = $2; t1 = $3 }
  END { if (t1 > t0) printf "%.1f", (n1 - n0) * 1e9 / (t1 - t0); else print "unknown" }' "$log")"

awk -v g="$((game_end - game_start))" -v s="$((server_end - server_start))" -v hz="$ticks_per_second" \
    -v wall="$((wall_end - wall_start))" -v fps="$frames" -v program="$game" -v secs="$seconds" '
  BEGIN {
    w = wall / 1e9
    printf "%s idle for %d s: %.1f %% of a core (Xvfb %.1f %%), %s frames a second\n",
           program, secs, 100 * g / hz / w, 100 * s / hz / w, fps
  }'
