#!/usr/bin/env bash
# Runs a command on a private Xvfb display: run_under_xvfb.sh <command...>
# Xvfb picks a free display itself (-displayfd), so parallel runs never collide.
set -euo pipefail
numfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null || true; wait $xpid 2>/dev/null || true; rm -f "$numfile"' EXIT
for i in $(seq 1 100); do
  [ -s "$numfile" ] && break
  kill -0 $xpid 2>/dev/null || { echo "run_under_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$numfile" ] || { echo "run_under_xvfb: no display from Xvfb" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$numfile" | tr -d '[:space:]')"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$@"
