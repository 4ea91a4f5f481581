#!/usr/bin/env bash
# The real program without a display: SDL's off-screen and dummy video drivers
# (what SDL falls back to) are refused, and the program ends at once with a
# message instead of running for ever with no window; a test that asks for
# them by the environment switch gets them.
# Usage: no_display_e2e.sh <program> <game-folder> <out-dir>
set -euo pipefail
prog="$1"; data="$(cd "$2" && pwd)"; out="$3"
fail() { echo "no-display e2e: $*" >&2; exit 1; }

rm -rf "$out"; mkdir -p "$out/game"
for part in clp wav music data; do cp -rs "$data/$part" "$out/game/"; done
ln -s "$data/mahjong.cfg" "$out/game/mahjong.cfg"
unset DISPLAY WAYLAND_DISPLAY TAMAREL_ALLOW_HIDDEN_VIDEO
export SDL_AUDIODRIVER=dummy

for driver in "" offscreen dummy; do
  rc=0
  (cd "$out/game" && SDL_VIDEODRIVER="$driver" timeout 20 "$prog") >"$out/stdout" 2>"$out/stderr" || rc=$?
  [ "$rc" != 124 ] || fail "driver '${driver}': still running after 20 s"
  grep -q "keine Anzeige" "$out/stderr" || fail "driver '${driver}': no message: $(cat "$out/stderr")"
done
[ ! -e "$out/game/mahjong.dat" ] || fail "a program that never showed a window wrote the options file"

# Asked for by a test, the off-screen driver serves.
rc=0
(cd "$out/game" && SDL_VIDEODRIVER=offscreen TAMAREL_ALLOW_HIDDEN_VIDEO=1 timeout 3 "$prog") \
  >"$out/stdout" 2>"$out/stderr" || rc=$?
[ "$rc" = 124 ] || fail "with the switch set the program ended ($rc): $(cat "$out/stderr")"
echo "no-display e2e: ok"
