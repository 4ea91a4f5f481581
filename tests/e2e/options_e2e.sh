#!/usr/bin/env bash
# The real program under Xvfb, from a private game folder: the menu's options
# screen, a slider dragged and the autosave box switched, "Ok"; then the game
# picker with the word kind on another layout and the restart question's Ok; the program
# closed and started again, and the options screen shows the choice kept.
# Usage: options_e2e.sh <program> <game-folder> <xshot> <board_points> <keyfile> <screen_points> <out-dir>
set -euo pipefail
prog="$1"; data="$(cd "$2" && pwd)"; xshot="$3"; points="$4"; keyfile="$5"; screens="$6"; out="$7"
fail() { echo "options e2e: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"
rm -rf "$out"; mkdir -p "$out"
game_folder "$out/game" "$data"
game_folder "$out/probe" "$data"
# A good options file: windowed, no chooser, Autosave off.
printf 'Game = {\n Options = {\n mini_help=0\n Sound=1\n Autosave=0\n SoundVolume=32767\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' > "$out/start.txt"
"$keyfile" encipher options "$out/start.txt" "$out/game/mahjong.dat"
cp "$out/game/mahjong.dat" "$out/probe/mahjong.dat"
"$screens" "$out/probe" > "$out/points.txt" || fail "no click points"

finish() {  # the exit question and the more-games screen end the program
  read -r cx cy < <(at close)
  [ -n "$cx" ] || fail "no point close"
  end_program "$cx" "$cy"
}

start
click menu
click options
"$xshot" "$out/options_before.png"
read -r tx ty < <(at soundthumb)
xdotool mousemove $((X + tx)) $((Y + ty)) mousedown 1
sleep 0.2
xdotool mousemove $((X + tx + 30)) $((Y + ty))
sleep 0.2
xdotool mousemove $((X + tx + 60)) $((Y + ty)) mouseup 1
sleep 0.4
click autosave
"$xshot" "$out/options_changed.png"
read -r ax ay < <(at autosave)
"$points" differs "$out/options_before.png" "$out/options_changed.png" $((X + ax)) $((Y + ay)) 8 || fail "the autosave box did not change"
click optionsok
"$keyfile" decipher options "$out/game/mahjong.dat" "$out/after_ok.txt" || fail "no options file after Ok"
grep -Eq 'Autosave *= *1' "$out/after_ok.txt" || fail "Ok did not save Autosave"
grep -Eq 'SoundVolume *= *32767$' "$out/after_ok.txt" && fail "the slider did not change the sound volume"

# The picker: the next layout, the word kind, "Ok", the restart question's Ok.
click pickgame
"$xshot" "$out/picker_first.png"
click nextlayout
click pickword
sleep 0.4
"$xshot" "$out/picker_next.png"
click pickok
xdotool windowfocus --sync "$wid" key Return 2>/dev/null || xdotool key Return
sleep 3
"$xshot" "$out/new_layout.png"
finish
"$keyfile" decipher options "$out/game/mahjong.dat" "$out/first_run.txt" || fail "no options file"
grep -q 'm_game_num *= *"/data/mj/001.mj"' "$out/first_run.txt" && fail "the picked layout was not taken"
grep -q 'm_game_num' "$out/first_run.txt" || fail "no layout in the options file"
grep -Eq 'm_playing_game *= *3$' "$out/first_run.txt" || fail "the word game was not started"
grep -Eq 'GameKind *= *2$' "$out/first_run.txt" || fail "the word kind was not taken"

# The second start keeps the choice: the options screen shows Autosave on.
start
click menu
click options
"$xshot" "$out/options_again.png"
"$points" differs "$out/options_before.png" "$out/options_again.png" $((X + ax)) $((Y + ay)) 8 || fail "Autosave was not kept"
xdotool windowfocus --sync "$wid" key Escape 2>/dev/null || xdotool key Escape
sleep 0.4
xdotool windowfocus --sync "$wid" key Return 2>/dev/null || xdotool key Return
sleep 0.4
finish
grep -Eq 'Autosave *= *1' <("$keyfile" decipher options "$out/game/mahjong.dat" /dev/stdout) || fail "Autosave lost"
echo "options e2e ok"
