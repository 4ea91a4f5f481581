#!/usr/bin/env bash
# The installed game, started from another folder through a launcher link:
# `cmake --install` makes a game folder, the program finds its data there
# (past the splash to the 800 x 600 game screen) and writes nothing into the
# folder it was started from.
# Usage: install_e2e.sh <cmake> <build-dir> <keyfile> <out-dir>
set -euo pipefail
cmake="$1"; build="$2"; keyfile="$3"; out="$4"
fail() { echo "install e2e: $*" >&2; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"

rm -rf "$out"; mkdir -p "$out/elsewhere" "$out/bin"
"$cmake" --install "$build" --prefix "$out/game" >/dev/null || fail "install failed"
[ -x "$out/game/tamarel-mahjong" ] || fail "no program in the installed folder"
# A good options file, so that the start is windowed and no menu opens.
printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' > "$out/start.txt"
"$keyfile" encipher options "$out/start.txt" "$out/game/mahjong.dat"
ln -s "$out/game/tamarel-mahjong" "$out/bin/tamarel-mahjong"

(cd "$out/elsewhere" && exec "$out/bin/tamarel-mahjong") & pid=$!
find_window
# The window is made at 800 x 600; the splash (its picture loaded) makes it
# 400 x 400, the game screen after it 800 x 600 again.
wait_width 400 100 && [ "$HEIGHT" = 400 ] || fail "no splash (window ${WIDTH}x${HEIGHT})"
wait_width 800 200 && [ "$HEIGHT" = 600 ] || fail "no game screen (window ${WIDTH}x${HEIGHT})"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
kill "$pid"
for i in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -9 "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
[ -z "$(ls -A "$out/elsewhere")" ] || fail "the program wrote into the folder it was started from"
echo "install e2e ok"
