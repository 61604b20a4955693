#!/usr/bin/env bash
# Builds both architectures and runs their tests under Wine, each build on a
# virtual display and in a Wine session of its own, so that no window of one
# run takes the focus from a test of the other:
# - 64-bit: every test, two at a time; tests that need the focus run alone.
# - 32-bit: under the emulator, the executables that cross the boundary with
#   the device library, each run once with all its tests, then the release
#   test and the import check.
# On a fresh Debian machine it first installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

# The virtual terminal's panel opens by itself outside tests; in tests only
# where a test asks for it.
export KOVASIM_PAINEL=0
# Each build's Wine runner starts its own Xvfb.
unset DISPLAY

jobs=$(nproc)
for preset in win64 win32; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
done

cleanup() {
  for preset in win64 win32; do
    WINEPREFIX="$PWD/build/$preset/wineprefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    if [ -f "build/$preset/.xvfb.pid" ]; then
      kill "$(cat "build/$preset/.xvfb.pid")" 2>/dev/null || true
      rm -f "build/$preset/.xvfb.pid" "build/$preset/.xvfb.display"
    fi
  done
}
trap cleanup EXIT

# The Wine session is made before CTest starts, so that its first test does
# not spend its time limit on it.
build/win64/wine-run.sh

status=0
echo "== 64-bit build: every test under Wine"
ctest --preset win64 || status=$?
WINEPREFIX="$PWD/build/win64/wineprefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
WINEPREFIX="$PWD/build/win64/wineprefix" /usr/lib/wine/wineserver64 -w 2>/dev/null || true

echo "== 32-bit build: under the emulator"
KOVA_PREFIXO_MODELO="$PWD/build/win64/wineprefix" build/win32/wine-run.sh
ctest --preset win32 || status=$?
exit $status
