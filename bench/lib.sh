# Shared by the benchmark scripts (sourced): a private Xvfb, the present probe, and
# starting and ending the game on that display.

# Sets game (the program's full path), a scratch folder in work that goes at the end
# with the game and the display, the probe, and the display.
prepare_bench() {
  game="$(realpath "$1")"
  [ -x "$game" ] || { echo "no game program at $game" >&2; exit 1; }
  work="$(mktemp -d)"
  game_pid=""
  trap '[ -n "$game_pid" ] && stop_game; stop_display; rm -rf "$work"' EXIT
  build_probe
  start_display
}

# Builds the present probe (bench/probe/PresentProbe.cpp) into $work/probe.so.
build_probe() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  c++ -std=c++20 -O2 -shared -fPIC -o "$work/probe.so" "$here/probe/PresentProbe.cpp" -ldl
}

# Starts an Xvfb of the script's own; sets bench_display (":N") and xvfb_pid.
start_display() {
  local fifo="$work/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  read -r number <"$fifo"
  bench_display=":$number"
}

stop_display() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# Starts the game from its own folder (it finds Media/ there) with the probe logging to
# $1; sets game_pid.
start_game() {
  local log="$1"
  shift
  (cd "$(dirname "$game")" &&
    exec_hiding_fonts env DISPLAY="$bench_display" SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/probe.so" \
      VALMORET_PROBE_LOG="$log" "$@" "$game" >/dev/null 2>&1) &
  game_pid=$!
}

# Replaces the shell by a command that sees none of the SoundFont files
# BENCH_HIDDEN_FONTS names (a list of paths): in a mount namespace of its own,
# /dev/null is mounted over each, so the rest of the machine keeps them. Needs root;
# without the list it is a plain exec.
exec_hiding_fonts() {
  [ -n "${BENCH_HIDDEN_FONTS:-}" ] || exec "$@"
  exec unshare -m sh -c 'for font in $BENCH_HIDDEN_FONTS; do mount --bind /dev/null "$font" || exit 1; done; exec "$@"' \
    sh "$@"
}

# Ends the game: SIGTERM (SDL turns it into a close), then SIGKILL after two seconds.
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}

# Waits (up to $2 seconds) until the probe log $1 has a line starting with $3.
wait_for_line() {
  local log="$1" seconds="$2" prefix="$3"
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    grep -q "^$prefix" "$log" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# CPU time (user + system, all threads) of a process in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# The median of the numbers on standard input.
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "none"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
