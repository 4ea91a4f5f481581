#!/usr/bin/env bash
# The demo window under Xvfb: a screenshot shows its pixels; Escape ends it with 0.
set -euo pipefail
demo="$1"; xshot="$2"; out="${3:-$(mktemp -d)}"
mkdir -p "$out"
ready="$out/demo.ready"
rm -f "$ready"
"$demo" --ready "$ready" & pid=$!
for i in $(seq 1 100); do [ -s "$ready" ] && break; sleep 0.1; done
[ -s "$ready" ] || { echo "demo did not get ready"; kill $pid; exit 1; }
# shellcheck disable=SC2046
"$xshot" "$out/demo.png" $(cat "$ready")
xdotool search --name "Tamarel Mah Jong demo" windowfocus --sync key Escape 2>/dev/null || xdotool key Escape
for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
wait $pid
echo "demo window ok"
