#!/usr/bin/env bash
# Start-up of the game to its first presented frame with every asset loaded, as the
# median of several runs, each on a fresh start of the unchanged program on an Xvfb of
# the script's own (started once, before the runs).
#
# How the frame is found: a preloaded probe (bench/probe) logs every buffer swap. The
# application's constructor presents one black frame as soon as the device exists (so
# the window shows black at once); the game loads all its assets after that, in its own
# constructor, before the main loop starts; the loop's first frame is therefore the
# second present. That is the figure ("first frame"), measured from just before the
# program is started. The first present (the window shown) is given too. One more run
# reads each frame back before it is presented and reports the first that is not all
# black (the title picture once there is one): if a future start-up presented more
# frames while loading, that figure and the present it falls on show it.
#
# Usage: bash bench/startup.sh [game program, default build/game] [runs, default 5]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/lib.sh"
runs="${2:-5}"
prepare_bench "${1:-$root/build/game}"

# Milliseconds from $2 (ns) to the probe line "$3 N" of log $1 (N given as $4, or any).
ms_to() {
  awk -v start="$2" -v kind="$3" -v n="${4:-}" '
    $1 == kind && (n == "" || $2 == n) { printf "%.1f\n", ($3 - start) / 1e6; found = 1; exit }
    END { if (!found) print "none" }' "$1"
}

: >"$work/shown"
: >"$work/first"
for run in $(seq "$runs"); do
  log="$work/run$run.log"
  start="$(date +%s%N)"
  start_game "$log"
  if ! wait_for_line "$log" 30 "present 2"; then
    echo "run $run: no frame from the main loop within 30 s" >&2
    stop_game
    exit 1
  fi
  stop_game
  shown="$(ms_to "$log" "$start" present 1)"
  first="$(ms_to "$log" "$start" present 2)"
  echo "$shown" >>"$work/shown"
  echo "$first" >>"$work/first"
  echo "run $run: window shown (first present) $shown ms, first frame $first ms"
done

log="$work/pixels.log"
start="$(date +%s%N)"
start_game "$log" VALMORET_PROBE_PIXELS=1
wait_for_line "$log" 30 "present 2" || true
wait_for_line "$log" 3 "nonblack" || true
stop_game
colour="$(awk '$1 == "nonblack" { print "present " $2; exit }' "$log")"
if [ -n "$colour" ]; then
  colour="$colour at $(ms_to "$log" "$start" nonblack) ms"
else
  colour="none within 3 s of the first frame (the program shows only black)"
fi

echo "$game, median of $runs: window shown $(median <"$work/shown") ms," \
     "first frame $(median <"$work/first") ms; first non-black frame: $colour"
