#!/usr/bin/env bash
# Builds both architectures and runs every test: the 64-bit build's tests
# under Wine on a virtual display, and the 32-bit build's import check.
# On a fresh Debian machine it first installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

# The virtual terminal's panel opens by itself outside tests; in tests only
# where a test asks for it.
export KOVASIM_PAINEL=0

jobs=$(nproc)
cmake --preset win64
cmake --build --preset win64 -j "$jobs"
cmake --preset win32
cmake --build --preset win32 -j "$jobs"

# The 32-bit release build cannot run here: its test is the import check.
ctest --preset win32

prefix="$PWD/build/win64/wineprefix"
status=0
if [ -n "${DISPLAY:-}" ]; then
  ctest --preset win64 || status=$?
else
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset win64 || status=$?
fi
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
exit $status
