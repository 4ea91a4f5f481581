#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the sanitizer build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
step() { echo "== $*"; }
# Fresh build trees (a CI checkout, the fuzz tree) get Ninja; configured ones keep theirs.
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then export CMAKE_GENERATOR=Ninja; fi
fail() { echo "test.sh: $*" >&2; exit 1; }

step "setup"
"$here/scripts/setup.sh" "$here/build" || fail "setup failed"
step "build"
cmake --build "$here/build" -j"$jobs" || fail "build failed"
step "tests"
(cd "$here/build" && ctest --output-on-failure -j"$jobs") || fail "tests failed"

if [ "${TAMAREL_SKIP_SANITIZE:-0}" != "1" ]; then
  step "sanitizer build (address + undefined)"
  "$here/scripts/setup.sh" "$here/build-asan" -DTAMAREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug || fail "sanitizer setup failed"
  cmake --build "$here/build-asan" -j"$jobs" || fail "sanitizer build failed"
  (cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     ctest --output-on-failure -j"$jobs" -LE e2e) || fail "sanitizer tests failed"
fi
if [ "${TAMAREL_SKIP_FUZZ:-0}" != "1" ] && [ -x "$here/fuzz/smoke.sh" ]; then
  step "fuzz smoke"
  "$here/fuzz/smoke.sh" "$here/build-fuzz" || fail "fuzz smoke failed"
fi
step "all tests passed"
