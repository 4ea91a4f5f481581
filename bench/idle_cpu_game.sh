#!/usr/bin/env bash
# Idle CPU of the running game screen: the real program runs under Xvfb from a
# private game folder and is left alone on its dealt board; the processor time
# of its interface thread (the frame loop of the game screen) and of the whole
# process over a measuring span are reported as shares of one core. The span
# ends before the automatic hint begins to blink (m_hint of the settings).
# Fails when the interface thread is above the limit.
# Usage: bench/idle_cpu_game.sh [build-dir] [seconds] [limit-percent]
# IDLE_CPU_OPTIONS: further option lines for the options file, e.g. "Music=0".
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-10}"
limit="${3:-2}"
if [ -z "${DISPLAY:-}" ] || [ -z "${IDLE_CPU_INNER:-}" ]; then
  IDLE_CPU_INNER=1 exec "$here/tests/e2e/run_under_xvfb.sh" "$0" "$build" "$seconds" "$limit"
fi
data="$build/gamedir"
work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
for part in clp wav music data; do cp -rs "$data/$part" "$work/"; done
ln -s "$data/mahjong.cfg" "$work/mahjong.cfg"
printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n %s\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' \
  "${IDLE_CPU_OPTIONS:-}" > "$work/start.txt"
"$build/tools/keyfile" encipher options "$work/start.txt" "$work/mahjong.dat" 2>/dev/null ||
  "$(find "$build" -name keyfile -type f -perm -u+x | head -n 1)" encipher options "$work/start.txt" "$work/mahjong.dat"

(cd "$work" && exec "$data/tamarel-mahjong") >/dev/null 2>&1 & pid=$!
sleep 8  # the splash, the hand-over and the deal-in
ticks="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "$1"; }
m0="$(cpu "/proc/$pid/task/$pid/stat")"; p0="$(cpu "/proc/$pid/stat")"; t0="$(date +%s.%N)"
sleep "$seconds"
m1="$(cpu "/proc/$pid/task/$pid/stat")"; p1="$(cpu "/proc/$pid/stat")"; t1="$(date +%s.%N)"
kill -0 "$pid" || { echo "idle cpu: the program ended early"; exit 1; }
share() { awk -v c="$1" -v k="$ticks" -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f", 100 * c / k / (b - a)}'; }
main="$(share $((m1 - m0)))"; all="$(share $((p1 - p0)))"
echo "idle cpu over ${seconds} s: game screen (interface thread) ${main} %, whole process ${all} % of one core (limit ${limit} %)"
awk -v s="$main" -v l="$limit" 'BEGIN {exit !(s <= l)}'
