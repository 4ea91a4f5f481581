#!/usr/bin/env bash
# The real program under Xvfb, from a private game folder: the splash at
# 400 x 400, the game screen at 800 x 600 with a dealt board, a click that
# selects a free tile, a matching pair removed, the close button, Enter on the
# exit question, a click on the more-games screen; exit code 0 and a readable
# options file with the expected keys.
# Usage: game_e2e.sh <program> <game-folder> <xshot> <board_points> <keyfile> <out-dir>
set -euo pipefail
prog="$1"; data="$(cd "$2" && pwd)"; xshot="$3"; points="$4"; keyfile="$5"; out="$6"
fail() { echo "game e2e: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"

rm -rf "$out"; mkdir -p "$out"
game_folder "$out/game" "$data"
# A good options file, so that the start is windowed (a first start would ask
# for full screen) and no menu opens.
printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' > "$out/start.txt"
"$keyfile" encipher options "$out/start.txt" "$out/game/mahjong.dat"

(cd "$out/game" && exec "$prog") & pid=$!
find_window
wait_width 400 60 || true
[ "$WIDTH" = 400 ] && [ "$HEIGHT" = 400 ] || fail "splash window is ${WIDTH}x${HEIGHT}"
sw="$(xdpyinfo | awk '/dimensions:/ {print $2}')"; sw_w="${sw%x*}"; sw_h="${sw#*x}"
[ "$X" = $(( (sw_w - 400) / 2 )) ] && [ "$Y" = $(( (sw_h - 400) / 2 )) ] || fail "splash not centred ($X,$Y)"
"$xshot" "$out/splash.png"

wait_width 800 200 || true
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "game window is ${WIDTH}x${HEIGHT}"
[ "$X" = $(( (sw_w - 800) / 2 )) ] && [ "$Y" = $(( (sw_h - 600) / 2 )) ] || fail "game window not centred"
sleep 3  # the deal-in
xdotool mousemove $((X + 400)) $((Y + 598))
sleep 0.3
# The dealt board: the top-left pixel is the window's, not the desktop's.
"$xshot" "$out/board.png" "$((X + 400)),$((Y + 300)),000000,255" || fail "no board"
read -r ax ay bx by < <("$points" pair "$out/game" /data/mj/001.mj "$out/board.png" "$X" "$Y") ||
  fail "no pair of free tiles found"

xdotool mousemove "$ax" "$ay" click 1
sleep 0.4
xdotool mousemove $((X + 400)) $((Y + 598))
sleep 0.4
"$xshot" "$out/selected.png"
"$points" differs "$out/board.png" "$out/selected.png" "$ax" "$ay" || fail "the first tile is not highlighted"

xdotool mousemove "$bx" "$by" click 1
sleep 0.2
xdotool mousemove $((X + 400)) $((Y + 598))
sleep 2.5
"$xshot" "$out/removed.png"
"$points" differs "$out/board.png" "$out/removed.png" "$ax" "$ay" || fail "the first tile is still there"
"$points" differs "$out/board.png" "$out/removed.png" "$bx" "$by" || fail "the second tile is still there"

read -r cx cy < <("$points" close "$out/game")
xdotool mousemove $((X + cx)) $((Y + cy)) click 1
sleep 0.6
"$xshot" "$out/exit_question.png"
xdotool windowfocus --sync "$wid" key Return 2>/dev/null || xdotool key Return
sleep 0.6
"$xshot" "$out/more_games.png"
xdotool mousemove $((X + 400)) $((Y + 300)) click 1

for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
rc=0; wait "$pid" || rc=$?
pid=""
[ "$rc" = 0 ] || fail "exit code $rc"

"$keyfile" decipher options "$out/game/mahjong.dat" "$out/mahjong.txt" || fail "mahjong.dat is not readable"
for key in m_playing_game m_game_num skin mini_help Sound SoundVolume GameKind Skins WindowMode Table; do
  grep -q "$key" "$out/mahjong.txt" || fail "mahjong.dat lacks $key"
done
echo "game e2e ok"
