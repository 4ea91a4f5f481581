#!/usr/bin/env bash
# The real program under Xvfb with a window manager (openbox): the window is
# dragged by the game screen's title strip and then by the menu's top strip;
# after each drag the window stands elsewhere and shows the same picture as
# before it (not the bare background).
# Usage: drag_e2e.sh <program> <game-folder> <xshot> <board_points> <keyfile> <screen_points> <out-dir>
set -euo pipefail
prog="$1"; data="$(cd "$2" && pwd)"; xshot="$3"; points="$4"; keyfile="$5"; screens="$6"; out="$7"
fail() {
  echo "drag e2e: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  exit 1
}

# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"
rm -rf "$out"; mkdir -p "$out"
game_folder "$out/game" "$data"
game_folder "$out/probe" "$data"
# A good options file: windowed, no chooser.
printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n Autosave=0\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' > "$out/start.txt"
"$keyfile" encipher options "$out/start.txt" "$out/game/mahjong.dat"
cp "$out/game/mahjong.dat" "$out/probe/mahjong.dat"
"$screens" "$out/probe" > "$out/points.txt" || fail "no click points"

openbox --sm-disable >"$out/openbox.log" 2>&1 & wm=$!
trap '[ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true' EXIT
for i in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || fail "openbox did not start"
  sleep 0.05
done

(cd "$out/game" && exec "$prog") & pid=$!
find_window
wait_width 800 200 || fail "no game window"
sleep 3  # the deal-in

# drag <name> <client x> <client y> <dx> <dy>: presses there, moves the pointer
# six steps of (dx, dy), releases; the pictures before and after must match
# where the window stands.
drag() {
  local name="$1" px="$2" py="$3" dx="$4" dy="$5"
  geometry
  local x0="$X" y0="$Y"
  xdotool mousemove $((x0 + px)) $((y0 + py))
  sleep 0.4
  "$xshot" "$out/${name}_before.png"
  xdotool mousedown 1
  sleep 0.1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x0 + px + dx * step)) $((y0 + py + dy * step))
    sleep 0.08
  done
  xdotool mouseup 1
  sleep 0.6
  geometry
  [ "$X" = $((x0 + 6 * dx)) ] && [ "$Y" = $((y0 + 6 * dy)) ] || fail "$name: the window stands at $X,$Y after a drag from $x0,$y0"
  "$xshot" "$out/${name}_after.png"
  "$points" same "$out/${name}_before.png" "$out/${name}_after.png" "$x0" "$y0" "$X" "$Y" 800 600 2 ||
    fail "$name: the window's picture changed with the drag"
}

drag game 470 12 -12 8
read -r mx my < <(at menu)
[ -n "$mx" ] || fail "no point menu"
geometry
xdotool mousemove $((X + mx)) $((Y + my)) click 1
sleep 0.8
drag menu 400 20 12 -8
xdotool windowfocus --sync "$wid" key Return 2>/dev/null || xdotool key Return  # "Weiter"
sleep 0.4

# The exit question and the more-games screen end the program.
read -r cx cy < <(at close)
geometry
end_program "$cx" "$cy"
echo "drag e2e ok"
