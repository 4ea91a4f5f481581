#!/usr/bin/env bash
# Runs a command on a private Xvfb display: run_under_xvfb.sh <command...>
set -euo pipefail
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=":$n"; break; }
done
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null || true; wait $xpid 2>/dev/null || true' EXIT
for i in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${disp#:}" ] && break
  sleep 0.1
done
export DISPLAY="$disp"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$@"
