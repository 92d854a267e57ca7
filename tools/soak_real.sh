#!/usr/bin/env bash
# A long run of the real program on its own Xvfb: game after game with the background
# video looping and the music playing. Z is tapped once every sample, so each game
# over's title menu starts the next game and the ship, hardly firing, is soon lost:
# the games stay alike, and so do the minutes. Every 10 s: the memory (RSS) of the
# program and of its model-decoder processes, its CPU share and its threads. Prints the
# samples (with the machine's load average: on a shared machine the program's CPU
# share falls as the load rises) and the growth from minutes 2-3 to the last two;
# exits 1 when the program died, or its memory or CPU share grew.
#
#   bash tools/soak_real.sh [build folder] [minutes] [program]
#   defaults: build 10 game
#
# Needs Xvfb (xvfb-run) and xdotool. The program runs from a scratch copy beside a
# Media folder linked to data/Media, so the high score it writes stays there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
minutes="${2:-10}"
program="${3:-game}"
interval=10
# More growth than this (in KiB) from minutes 2-3 to the last two is a leak.
allowed_growth_kib=4096

if [[ -z "${VALMORET_SOAK_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env VALMORET_SOAK_DISPLAY=1 bash "$0" "$build" "$minutes" "$program"
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/valmoret-soak-XXXXXX")"
game_pid=""
cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill -KILL "$game_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

cp "$build/$program" "$scratch/$program"
(cd "$root/data" && find Media -type d -exec mkdir -p "$scratch/{}" \;)
(cd "$root/data" && find Media -type f ! -name option.ini -exec ln -s "$root/data/{}" "$scratch/{}" \;)

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$scratch"
setpriv --pdeathsig KILL "./$program" >"$scratch/out.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Valmoret$' 2>/dev/null | head -n 1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "soak: no game window" >&2
  exit 1
fi
xdotool windowfocus --sync "$window"
sleep 1

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status"; }
threads() { awk '/^Threads:/ { print $2 }' "/proc/$game_pid/status"; }
# The model decoder runs in a child of a keeper process forked at the start: both count.
child_rss_kib() {
  local total=0 child
  for child in $(pgrep -P "$game_pid" || true) $(for k in $(pgrep -P "$game_pid" || true); do pgrep -P "$k"; done); do
    total=$((total + $(awk '/^VmRSS:/ { print $2 }' "/proc/$child/status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

samples=$((minutes * 60 / interval))
echo "soak: $program, $minutes min, a sample every $interval s"
printf '%8s %10s %10s %8s %8s %6s\n' "time/s" "RSS/KiB" "child/KiB" "CPU/%" "threads" "load"
results="$scratch/samples.txt"
: >"$results"
last_ticks="$(cpu_ticks)"
for ((i = 1; i <= samples; i++)); do
  # A tap: starts the next game at the title menu, a few shots in a play.
  xdotool keydown z || true
  sleep 0.2
  xdotool keyup z || true
  sleep "$(awk -v s="$interval" 'BEGIN { print s - 0.2 }')"
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "soak: the program ended after $((i * interval)) s" >&2
    cat "$scratch/out.log" >&2
    exit 1
  fi
  now_ticks="$(cpu_ticks)"
  rss="$(rss_kib)"
  child="$(child_rss_kib)"
  cpu="$(awk -v d="$((now_ticks - last_ticks))" -v t="$ticks_per_second" -v s="$interval" \
    'BEGIN { printf "%.1f", 100 * d / t / s }')"
  last_ticks="$now_ticks"
  printf '%8d %10d %10d %8s %8d %6s\n' "$((i * interval))" "$rss" "$child" "$cpu" "$(threads)" \
    "$(cut -d ' ' -f 1 /proc/loadavg)"
  echo "$((i * interval)) $rss $cpu $child" >>"$results"
done

# Where the CPU time went, by thread name (the busiest first).
echo "CPU seconds by thread:"
for task in /proc/"$game_pid"/task/*; do
  awk -v t="$ticks_per_second" -v name="$(cat "$task/comm")" '{ printf "%10.1f %s\n", ($14 + $15) / t, name }' "$task/stat"
done | sort -rn | awk '{ seconds[$2] += $1; count[$2]++ } END { for (n in seconds) printf "%10.1f %s (%d)\n", seconds[n], n, count[n] }' |
  sort -rn | head -n 12

xdotool key Escape || true
code=0
wait "$game_pid" || code=$?
game_pid=""
echo "soak: the program ended with code $code on Esc"

# The first minute is the warm-up (caches, the first tunes and video frames); two
# minutes at each end hold a few whole games.
per_minute=$((60 / interval))
awk -v n="$((2 * per_minute))" -v skip="$per_minute" -v allowed="$allowed_growth_kib" -v code="$code" '
  { rss[NR] = $2; cpu[NR] = $3; child[NR] = $4; if ($2 > peak) peak = $2 }
  END {
    if (NR < skip + 2 * n) { print "soak: too short to judge (5 minutes at least)"; exit code != 0 }
    for (i = skip + 1; i <= skip + n; i++) { rssStart += rss[i]; cpuStart += cpu[i]; childStart += child[i] }
    for (i = NR - n + 1; i <= NR; i++) { rssEnd += rss[i]; cpuEnd += cpu[i]; childEnd += child[i] }
    rssStart /= n; rssEnd /= n; cpuStart /= n; cpuEnd /= n; childStart /= n; childEnd /= n
    growth = rssEnd - rssStart
    printf "RSS: minutes 2-3 %.0f KiB, last two %.0f KiB, growth %+.0f KiB (%+.2f%%), peak %d KiB\n",
      rssStart, rssEnd, growth, 100 * growth / rssStart, peak
    printf "decoder child RSS: minutes 2-3 %.0f KiB, last two %.0f KiB, growth %+.0f KiB\n",
      childStart, childEnd, childEnd - childStart
    printf "CPU: minutes 2-3 %.1f%%, last two %.1f%% of one core\n", cpuStart, cpuEnd
    failed = code != 0
    if (growth > allowed || childEnd - childStart > allowed) { print "soak: memory grew"; failed = 1 }
    if (cpuEnd > 1.25 * cpuStart + 5) { print "soak: CPU share grew"; failed = 1 }
    if (!failed) print "soak: no growth"
    exit failed
  }' "$results"
