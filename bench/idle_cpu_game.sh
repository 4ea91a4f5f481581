#!/usr/bin/env bash
# Processor time of the running game screen: the real program runs under Xvfb
# from a private game folder on its dealt board, and the whole process's time
# over a measuring span is reported as a share of one core (its interface
# thread, the frame loop, beside it). Four cases, each run `runs` times, the
# median against its target:
#   idle, music off   <= 0.5 %   (the span ends before the automatic hint)
#   idle, music on    <= 1.5 %
#   blinking hint     <= 3 %     (music off; the span starts once it blinks)
#   mouse moving      <= 3 %     (music off; the pointer sweeps over the board)
# and the peak resident memory of an idle run with music off (<= 40 MiB).
# Fails when a median misses its target. The mode "memory" runs only the idle
# case with music off and reports only its peak memory.
# Usage: bench/idle_cpu_game.sh [build-dir] [seconds] [runs] [all|memory]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-10}"
runs="${3:-3}"
mode="${4:-all}"
case "$mode" in all|memory) ;; *) echo "idle cpu: unknown mode $mode" >&2; exit 2;; esac
if [ -z "${DISPLAY:-}" ] || [ -z "${IDLE_CPU_INNER:-}" ]; then
  IDLE_CPU_INNER=1 exec "$here/tests/e2e/run_under_xvfb.sh" "$0" "$build" "$seconds" "$runs" "$mode"
fi
data="$build/gamedir"
keyfile="$build/tools/keyfile"
[ -x "$keyfile" ] || keyfile="$(find "$build" -name keyfile -type f -perm -u+x | head -n 1)"
ticks="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "$1"; }
share() { awk -v c="$1" -v k="$ticks" -v a="$2" -v b="$3" 'BEGIN {printf "%.2f", 100 * c / k / (b - a)}'; }
median() { tr ' ' '\n' | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run: measure <music 0|1> <wait-seconds> <mouse 0|1>; prints "process thread peak-KiB".
measure() {
  local music="$1" wait="$2" mouse="$3" work pid mover=""
  work="$(mktemp -d)"
  for part in clp wav music data; do cp -rs "$data/$part" "$work/"; done
  ln -s "$data/mahjong.cfg" "$work/mahjong.cfg"
  printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n Music=%s\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' \
    "$music" > "$work/start.txt"
  "$keyfile" encipher options "$work/start.txt" "$work/mahjong.dat" 2>/dev/null
  (cd "$work" && exec "$data/tamarel-mahjong") >/dev/null 2>&1 & pid=$!
  sleep "$wait"
  if [ "$mouse" = 1 ]; then
    local wid X Y
    wid="$(xdotool search --name '^Tamarel Mah Jong$' 2>/dev/null | head -n 1)"
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y)=')"
    # Sweeps over the middle of the board, about fifty moves a second.
    ( while :; do
        for dx in $(seq 150 12 650) $(seq 650 -12 150); do
          xdotool mousemove $((X + dx)) $((Y + 260 + dx % 80)); sleep 0.02
        done
      done ) & mover=$!
    sleep 1
  fi
  local p0 m0 t0 p1 m1 t1 peak
  p0="$(cpu "/proc/$pid/stat")"; m0="$(cpu "/proc/$pid/task/$pid/stat")"; t0="$(date +%s.%N)"
  sleep "$seconds"
  p1="$(cpu "/proc/$pid/stat")"; m1="$(cpu "/proc/$pid/task/$pid/stat")"; t1="$(date +%s.%N)"
  peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
  [ -n "$mover" ] && kill "$mover" 2>/dev/null && wait "$mover" 2>/dev/null || true
  kill -0 "$pid" 2>/dev/null || { echo "idle cpu: the program ended early" >&2; exit 1; }
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$work"
  echo "$(share $((p1 - p0)) "$t0" "$t1") $(share $((m1 - m0)) "$t0" "$t1") $peak"
}

status=0
report() {  # report <name> <limit> <results...>
  local name="$1" limit="$2"; shift 2
  local all="" thread=""
  for r in "$@"; do all="$all ${r%% *}"; r="${r#* }"; thread="$thread ${r%% *}"; done
  local m t
  m="$(echo $all | median)"; t="$(echo $thread | median)"
  local verdict=ok
  awk -v s="$m" -v l="$limit" 'BEGIN {exit !(s <= l)}' || { verdict=MISSED; status=1; }
  printf '%-18s whole process %5.2f %% (runs:%s), interface thread %5.2f %%, target <= %s %%: %s\n' \
    "$name" "$m" "$all" "$t" "$limit" "$verdict"
}

declare -a off on hint mouse
for i in $(seq 1 "$runs"); do
  off+=("$(measure 0 8 0)")
  [ "$mode" = memory ] && continue
  on+=("$(measure 1 8 0)")
  hint+=("$(measure 0 32 0)")
  mouse+=("$(measure 0 8 1)")
done
if [ "$mode" = all ]; then
  echo "over ${seconds} s spans, medians of ${runs} runs, shares of one core:"
  report "idle, music off" 0.5 "${off[@]}"
  report "idle, music on" 1.5 "${on[@]}"
  report "blinking hint" 3 "${hint[@]}"
  report "mouse moving" 3 "${mouse[@]}"
fi
peaks=""
for r in "${off[@]}"; do peaks="$peaks ${r##* }"; done
peak="$(echo $peaks | median)"
verdict=ok
[ "$peak" -le $((40 * 1024)) ] || { verdict=MISSED; status=1; }
printf 'peak resident memory (idle, music off): %.1f MiB (runs:%s KiB), target <= 40 MiB: %s\n' "$(awk -v k="$peak" 'BEGIN {print k / 1024}')" "$peaks" "$verdict"
exit $status
