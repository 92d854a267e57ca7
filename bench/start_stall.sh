#!/usr/bin/env bash
# The longest wait between two presented frames when START is chosen at the title
# (the first tune starts then), as the median over several runs; each run is a fresh
# start of the unchanged program on the script's own Xvfb. The present probe logs
# every present's gap; the gaps in the 4 s after the key are START's, and the
# longest gap of the 2 s before it is given too, as what the title alone shows.
# BENCH_HIDDEN_FONTS hides those SoundFont files from the game (bench/lib.sh).
# Usage: bash bench/start_stall.sh [game program, default build/game] [runs, default 3]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/lib.sh"
runs="${2:-3}"
prepare_bench "${1:-$root/build/game}"
readonly TITLE_SECONDS=3 AFTER_SECONDS=4

# The longest gap (ms) logged in $1 between $2 and $3 (ns); "none" without a present.
longest_gap() {
  awk -v from="$2" -v to="$3" '
    $1 == "gap" && $3 >= from && $3 <= to && $4 > most { most = $4 }
    END { if (most) printf "%.1f\n", most / 1e6; else print "none" }' "$1"
}

: >"$work/start"
for run in $(seq "$runs"); do
  log="$work/run$run.log"
  start_game "$log" VALMORET_PROBE_GAPS_OVER_MS=0
  wait_for_line "$log" 30 "present 2" || { echo "run $run: no frame from the main loop" >&2; exit 1; }
  id=""
  for _ in $(seq 100); do
    id=$(DISPLAY="$bench_display" xdotool search --name '^Valmoret$' 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && DISPLAY="$bench_display" xdotool windowfocus --sync "$id" 2>/dev/null && break
    id=""
    sleep 0.1
  done
  [ -n "$id" ] || { echo "run $run: no window" >&2; exit 1; }
  sleep "$TITLE_SECONDS"
  pressed="$(date +%s%N)"
  DISPLAY="$bench_display" xdotool keydown Return
  sleep 0.1
  DISPLAY="$bench_display" xdotool keyup Return
  sleep "$AFTER_SECONDS"
  stop_game
  title="$(longest_gap "$log" $((pressed - 2000000000)) "$pressed")"
  start="$(longest_gap "$log" "$pressed" $((pressed + AFTER_SECONDS * 1000000000)))"
  [ "$start" = none ] || echo "$start" >>"$work/start"
  echo "run $run: longest frame gap at START $start ms (at the title before it: $title ms)"
done
echo "$game${BENCH_HIDDEN_FONTS:+ (hidden: $BENCH_HIDDEN_FONTS)}: longest frame gap at START, median of $runs: $(median <"$work/start") ms"
