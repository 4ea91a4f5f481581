# Shared steps of the end-to-end scripts (sourced). They expect `pid` (the
# program's process) and a `fail` function of the script; `at`, `start` and
# `click` also `out` (the script's folder, with points.txt from screen_points
# and the game folder game/) and `prog` (the program).

game_folder() {  # game_folder <dir> <generated game folder>: links to the data
  mkdir -p "$1"
  for part in clp wav music data; do cp -rs "$2/$part" "$1/"; done
  ln -s "$2/mahjong.cfg" "$1/mahjong.cfg"
  [ -e "$2/mahjong.hhh" ] && ln -s "$2/mahjong.hhh" "$1/mahjong.hhh"
  mkdir -p "$1/data/custom"
}

geometry() {  # sets X Y WIDTH HEIGHT of the program's window
  eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
}

find_window() {  # sets wid once the program's window shows (5 s at most)
  wid=""
  for i in $(seq 1 100); do
    wid="$(xdotool search --name '^Tamarel Mah Jong$' 2>/dev/null | head -n 1 || true)"
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.05
  done
  fail "no window"
}

wait_width() {  # wait_width <width> <tries>: true once the window is that wide (50 ms a try)
  for i in $(seq 1 "$2"); do
    geometry
    [ "${WIDTH:-}" = "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended during loading"
    sleep 0.05
  done
  return 1
}

end_program() {  # end_program <x> <y>: the close button at that client point, Enter on
  # the exit question, a click on the more-games screen; the program must end with 0
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.6
  xdotool windowfocus --sync "$wid" key Return 2>/dev/null || xdotool key Return
  sleep 0.6
  xdotool mousemove $((X + 400)) $((Y + 300)) click 1
  for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  rc=0; wait "$pid" || rc=$?
  pid=""
  [ "$rc" = 0 ] || fail "exit code $rc"
}

at() {  # at <point name>: prints "x y" of that point from points.txt
  awk -v n="$1" '$1 == n {print $2, $3}' "$out/points.txt"
}

start() {  # starts the program in the game folder and waits for its game screen
  (cd "$out/game" && exec "$prog") & pid=$!
  find_window
  wait_width 800 200 || fail "no game window"
  sleep 3  # the deal-in
}

click() {  # click <point name>
  read -r px py < <(at "$1")
  [ -n "$px" ] || fail "no point $1"
  xdotool mousemove $((X + px)) $((Y + py)) click 1
  sleep 0.6
}
