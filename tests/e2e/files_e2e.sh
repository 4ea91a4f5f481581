#!/usr/bin/env bash
# The real program under Xvfb with options it cannot use or keep: a file whose
# skins are not nine keeps its ten high scores in mahjong.dat.bad after a start
# and a close; a last save that fails (a file-size limit of 0 stands for a full
# disk) shows its box, and a terminate signal ends the program at once while
# that box is up.
# Usage: files_e2e.sh <program> <game-folder> <keyfile> <out-dir>
set -euo pipefail
prog="$1"; data="$(cd "$2" && pwd)"; keyfile="$3"; out="$4"
fail() { echo "files e2e: $*" >&2; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }

# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"
rm -rf "$out"; mkdir -p "$out"

ended_within() {  # ended_within <tries of 50 ms>: true once the program is gone
  for i in $(seq 1 "$1"); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}

# Ten high scores in a file of three skins.
scores=""
for i in $(seq 1 10); do scores="${scores}1-1-120\\tSpieler$i\\t0\\t$((i * 100))\\n"; done
game_folder "$out/bad" "$data"
printf 'Game = {\n Options = {\n mini_help=0\n Skins=[0 0 0]\n }\n Scores = {\n Table="%s"\n }\n}\n' "$scores" > "$out/bad.txt"
"$keyfile" encipher options "$out/bad.txt" "$out/bad/mahjong.dat"
cp "$out/bad/mahjong.dat" "$out/bad_before.dat"
(cd "$out/bad" && exec "$prog") & pid=$!
find_window
wait_width 800 200 || true  # full screen or windowed: a bad file starts in full screen
sleep 1
kill -TERM "$pid"
ended_within 200 || fail "the program did not end after a terminate signal"
rc=0; wait "$pid" || rc=$?; pid=""
[ "$rc" = 0 ] || fail "exit code $rc"
cmp -s "$out/bad_before.dat" "$out/bad/mahjong.dat.bad" || fail "the bad file was not kept as mahjong.dat.bad"
"$keyfile" decipher options "$out/bad/mahjong.dat.bad" "$out/bad_kept.txt" || fail "the kept file does not decipher"
for i in $(seq 1 10); do grep -qF "Spieler$i\\t" "$out/bad_kept.txt" || fail "score $i not kept"; done
"$keyfile" decipher options "$out/bad/mahjong.dat" "$out/bad_new.txt" || fail "no new options file"
grep -Eq 'Skins *= *\[0 0 0 0 0 0 0 0 0\]' "$out/bad_new.txt" || fail "the new file is not good"

# The last save fails: its box holds the program until a signal ends it.
game_folder "$out/full" "$data"
printf 'Game = {\n Options = {\n mini_help=0\n Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n' > "$out/full.txt"
"$keyfile" encipher options "$out/full.txt" "$out/full/mahjong.dat"
cp "$out/full/mahjong.dat" "$out/full_before.dat"
(cd "$out/full" && ulimit -f 0 && exec "$prog") & pid=$!
find_window
wait_width 800 200 || fail "no game window"
sleep 1
kill -TERM "$pid"  # a close: the save fails, the box comes up
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the program ended without the box of the failed save"
kill -TERM "$pid"
ended_within 20 || fail "a terminate signal did not end the program within a second while the box was up"
wait "$pid" 2>/dev/null || true; pid=""
cmp -s "$out/full_before.dat" "$out/full/mahjong.dat" || fail "the old options file was not kept"
echo "files e2e: ok"
