#!/usr/bin/env bash
# Idle CPU of the running window: the demo window idles 10 s under Xvfb and
# reports its own processor time. Usage: bench/idle_cpu.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/tests/e2e/run_under_xvfb.sh" "$build/tests/e2e/demo_window" --quit-after 10000 --report-cpu
