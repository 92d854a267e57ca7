#!/usr/bin/env bash
# Peak resident memory of the game programs on the real backend: each started from a
# scratch folder (the data linked in, its own "option.ini") on a display of its own,
# a few seconds at the title, then START and play with fire held while the ship
# sways; the kernel's high-water mark (VmHWM) is read before the game is closed.
# BENCH_HIDDEN_FONTS hides those SoundFont files from the game (bench/lib.sh).
#   bench/peak_memory.sh BUILD_DIR [PLAY_SECONDS] [PROGRAM...]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh

build="${1:?usage: $0 BUILD_DIR [PLAY_SECONDS] [PROGRAM...]}"
play="${2:-30}"
shift $(( $# < 2 ? $# : 2 ))
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(game game_easy)
readonly TITLE_SECONDS=5


# Runs inside xvfb-run: one program, its keys, its reading.
measure_on_display() {
  local scratch="$1" program="$2" seconds="$3"
  cd "$scratch"
  (exec_hiding_fonts env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "./$program") >game.out 2>&1 &
  local pid=$! id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name '^Valmoret$' 2>/dev/null | head -n 1) || true
    if [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null; then break; fi
    id=""
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "no window"
    kill -KILL "$pid" 2>/dev/null || true
    return 1
  fi
  sleep "$TITLE_SECONDS"
  xdotool keydown Return; sleep 0.2; xdotool keyup Return
  xdotool keydown z
  local side=Left
  for _ in $(seq "$seconds"); do
    xdotool keydown "$side"; sleep 1; xdotool keyup "$side"
    side=$([ "$side" = Left ] && echo Right || echo Left)
  done
  xdotool keyup z
  local status
  status=$(cat "/proc/$pid/status" 2>/dev/null || true)
  if [ -z "$status" ]; then
    echo "the game ended before the reading"
    return 1
  fi
  local peak rss
  peak=$(awk '/^VmHWM:/ {print $2}' <<<"$status")
  rss=$(awk '/^VmRSS:/ {print $2}' <<<"$status")
  kill -TERM "$pid"
  local rc=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" || rc=$?
  echo "peak_kb=$peak rss_kb=$rss exit=$rc"
}

for program in "${programs[@]}"; do
  if [ ! -x "$build/$program" ]; then
    echo "$program: not built"
    continue
  fi
  scratch=$(mktemp -d)
  cp "$build/$program" "$scratch/"
  cp -rs "$PWD/data/Media" "$scratch/Media"
  rm -f "$scratch/Media/option.ini"
  line=$(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    bash -c "$(declare -f measure_on_display exec_hiding_fonts); TITLE_SECONDS=$TITLE_SECONDS; measure_on_display \"\$@\"" \
    _ "$scratch" "$program" "$play" 2>&1 | tail -n 1) || true
  if [[ "$line" =~ peak_kb=([0-9]+)\ rss_kb=([0-9]+)\ exit=([0-9]+) ]]; then
    printf '%s: peak resident %.1f MB, resident %.1f MB at the reading (%ss at the title, %ss of play), exit code %s after SIGTERM\n' \
      "$program" "$(bc -l <<<"${BASH_REMATCH[1]} / 1024")" "$(bc -l <<<"${BASH_REMATCH[2]} / 1024")" \
      "$TITLE_SECONDS" "$play" "${BASH_REMATCH[3]}"
  else
    echo "$program: no reading ($line)"
  fi
  rm -rf "$scratch"
done
