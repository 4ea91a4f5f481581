#!/usr/bin/env bash
# Builds the game and its data, then starts it from its game folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" "$here/build" || { echo "play.sh: setup failed" >&2; exit 1; }
cmake --build "$here/build" -j"$(nproc)" --target game_folder || { echo "play.sh: build failed" >&2; exit 1; }
cd "$here/build/gamedir" || { echo "play.sh: no game folder" >&2; exit 1; }
exec ./tamarel-mahjong "$@"
