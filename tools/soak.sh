#!/usr/bin/env bash
# The soak: games in a row from the title in both editions at once, headless on the
# fake backend, under LeakSanitizer (or valgrind's memcheck), memory sampled every
# minute. Passes when neither run leaks and the memory stays flat.
#   tools/soak.sh [MINUTES]        both editions side by side, 30 minutes each
#   SOAK_CHECKER=address tools/soak.sh 10    AddressSanitizer (with its leak check)
#   SOAK_CHECKER=valgrind tools/soak.sh 5    memcheck on the uninstrumented programs
# Logs: build-soak/soak-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes="${1:-30}"
checker="${SOAK_CHECKER:-leak}"
# Flat means: the heap at the title grew by at most this much over the run, and the
# resident size by at most the second figure (the allocator's own slack).
readonly HEAP_GROWTH_LIMIT=65536
readonly RSS_GROWTH_LIMIT_KB=2048

if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: $0 [MINUTES]" >&2
  exit 2
fi

case "$checker" in
  leak|address)
    build=build-soak
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALMORET_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="-fsanitize=$checker -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$checker" >/dev/null
    sample=60
    runner=()
    ;;
  valgrind)
    # The benchmarks' build: uninstrumented and optimised.
    build=build-bench
    [ -f "$build/CMakeCache.txt" ] ||
      cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVALMORET_TESTS=OFF >/dev/null
    # memcheck runs some fifty times slower: a stage takes minutes, so a short run
    # plays a game or two.
    sample=60
    runner=(valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect
            --errors-for-leak-kinds=definite,indirect --error-exitcode=23)
    ;;
  *)
    echo "SOAK_CHECKER is leak, address or valgrind" >&2
    exit 2
    ;;
esac
cmake --build "$build" --target soak_play soak_play_easy -j6 >/dev/null

logs="$build/soak-logs"
mkdir -p "$logs"
export LSAN_OPTIONS="${LSAN_OPTIONS:-exitcode=23}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:exitcode=23}"

echo "soak: $minutes min per edition under $checker, logs in $logs"
pids=()
for program in soak_play soak_play_easy; do
  "${runner[@]}" "$build/bench/$program" "$minutes" "$sample" >"$logs/$program.log" 2>&1 &
  pids+=($!)
done

status=0
index=0
for program in soak_play soak_play_easy; do
  rc=0
  wait "${pids[$index]}" || rc=$?
  index=$((index + 1))
  log="$logs/$program.log"
  echo "== $program (exit code $rc)"
  grep -E '^(games started|rss |heap |leak checks)' "$log" || true
  result=$(grep '^SOAK-RESULT' "$log" || true)
  verdict=pass
  if [ "$rc" -ne 0 ] || [ -z "$result" ]; then
    verdict="FAIL (exit code $rc)"
  elif grep -qE 'ERROR: (LeakSanitizer|AddressSanitizer)|definitely lost: [1-9]' "$log"; then
    verdict="FAIL (leak or memory error reported)"
  else
    field() { sed -E "s/.* $1=(-?[0-9]+).*/\1/" <<<"$result"; }
    heap=$(field heap_title_growth)
    rss=$(( $(field rss_last_kb) - $(field rss_first_kb) ))
    if [ "$(field leaky_checks)" -ne 0 ]; then
      verdict="FAIL (a leak check during the run found a leak)"
    elif [ "$heap" -gt "$HEAP_GROWTH_LIMIT" ]; then
      verdict="FAIL (heap at the title grew by $heap bytes)"
    elif [ "$checker" != valgrind ] && [ "$rss" -gt "$RSS_GROWTH_LIMIT_KB" ]; then
      verdict="FAIL (resident size grew by $rss kB)"
    elif [ "$(field cut)" -ne 0 ]; then
      verdict="FAIL (a game was cut off)"
    elif [ "$(field games)" -gt 3 ] && [ "$(field lost)" -eq 0 ]; then
      verdict="FAIL (no game lost every life)"
    fi
  fi
  if [ "$checker" = valgrind ]; then
    grep -E '(ERROR SUMMARY|definitely lost|All heap blocks)' "$log" | sed 's/^==[0-9]*== /   memcheck: /' || true
    echo "   (the resident size is not judged under valgrind: its own code cache grows with the code it meets;"
    echo "    the heap columns read 0 there, memcheck's own report stands instead)"
  fi
  echo "   $verdict"
  [ "$verdict" = pass ] || status=1
done
exit "$status"
