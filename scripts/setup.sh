#!/usr/bin/env bash
# Installs the Debian packages the project needs (when missing) and configures a build tree.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
# A tree that is already configured is left alone unless cmake args are given; it keeps the
# generator it was made with. A fresh tree is configured for Ninja.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  fluidsynth libfluidsynth-dev timgm6mb-soundfont
  libjpeg62-turbo-dev libpng-dev libx11-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool openbox
  wamerican wamerican-small wamerican-large scowl
)

fail() { echo "setup: $*" >&2; exit 1; }

# One query for every package; a package dpkg does not know is not printed at all.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || fail "apt-get update failed"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || fail "apt-get install failed"
fi

build="${1:-$here/build}"; shift || true
generator=()
if [ -f "$build/CMakeCache.txt" ]; then
  # Configured: the build itself re-runs cmake when a CMakeLists.txt changes.
  if [ $# -eq 0 ] && { [ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ]; }; then exit 0; fi
elif command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null ||
  fail "cmake configure failed ($build)"
