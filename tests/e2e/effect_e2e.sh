#!/usr/bin/env bash
# The real program under Xvfb, from a private game folder: the options screen,
# the removal effect "Ausblenden" chosen and "Ok"; the program is killed
# (SIGKILL, no orderly end) and started again, and its options screen shows
# "Ausblenden" chosen: "Ok" alone has written the choice.
# Usage: effect_e2e.sh <program> <game-folder> <xshot> <board_points> <keyfile> <screen_points> <out-dir>
set -euo pipefail
prog="$1"; data="$(cd "$2" && pwd)"; xshot="$3"; points="$4"; keyfile="$5"; screens="$6"; out="$7"
fail() { echo "effect e2e: $*" >&2; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }

# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"
rm -rf "$out"; mkdir -p "$out"
game_folder "$out/game" "$data"
game_folder "$out/probe" "$data"
# A good options file: windowed, no chooser, the leaves effect.
printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n Autosave=0\n Effects=1\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\nstars=1\n' > "$out/start.txt"
"$keyfile" encipher options "$out/start.txt" "$out/game/mahjong.dat"
cp "$out/game/mahjong.dat" "$out/probe/mahjong.dat"
"$screens" "$out/probe" > "$out/points.txt" || fail "no click points"

read -r sx sy < <(at effectstarsbox)
read -r mx my < <(at effectmovingbox)
[ -n "$sx" ] && [ -n "$mx" ] || fail "no effect boxes"

start
click menu
click options
"$xshot" "$out/options_before.png"
click effectmoving
"$xshot" "$out/options_moving.png"
"$points" differs "$out/options_before.png" "$out/options_moving.png" $((X + mx)) $((Y + my)) 8 ||
  fail "\"Ausblenden\" was not checked"
x1="$X"; y1="$Y"
click optionsok
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
"$keyfile" decipher options "$out/game/mahjong.dat" "$out/after_ok.txt" || fail "no options file after Ok"
grep -Eq '^stars *= *0$' "$out/after_ok.txt" || fail "Ok did not write the removal effect"
grep -Eq 'Effects *= *1$' "$out/after_ok.txt" || fail "Ok turned the removal effects off"

# The second start: the options screen shows "Ausblenden" checked, "Laub" not.
start
click menu
click options
"$xshot" "$out/options_again.png"
for box in "$mx $my" "$sx $sy"; do
  read -r bx by <<<"$box"
  "$points" same "$out/options_moving.png" "$out/options_again.png" $((x1 + bx - 12)) $((y1 + by - 12)) \
    $((X + bx - 12)) $((Y + by - 12)) 24 24 2 || fail "the effect boxes after the restart differ from the choice"
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "effect e2e ok"
