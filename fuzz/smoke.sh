#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on a copy
# of its seed corpus (fuzz/corpus/<target>/).
# Usage: fuzz/smoke.sh <build-dir> [seconds per target, default 20]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: fuzz/smoke.sh <build-dir> [seconds]}"
mkdir -p "$build" && build="$(cd "$build" && pwd)"
seconds="${2:-20}"
fail() { echo "fuzz smoke: $*" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMAREL_FUZZ=ON -DTAMAREL_TESTS=OFF >/dev/null || fail "configure failed"

targets=()
for src in "$here"/fuzz/*.cpp; do
  [ -e "$src" ] || continue
  targets+=("fuzz_$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz smoke: no targets"; exit 0; }
cmake --build "$build" -j4 --target "${targets[@]}" || fail "build failed"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  exe="$(find "$build" -type f -name "$t" -perm -u+x | head -n 1)"
  [ -n "$exe" ] || fail "$t was not built"
  mkdir -p "$work/$name"
  if [ -d "$here/fuzz/corpus/$name" ]; then cp -r "$here/fuzz/corpus/$name/." "$work/$name/"; fi
  echo "== $t (${seconds}s)"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$work/$name" \
     >"$work/$name.log" 2>&1) || { tail -n 40 "$work/$name.log" >&2; fail "$t found a problem"; }
  grep -aE "^(stat::number_of_executed_units|Done)" "$work/$name.log" || true
done
echo "fuzz smoke: all targets ran clean"
