#!/usr/bin/env bash
# Builds the program and starts it beside the virtual terminal (our own
# LUMQSB32.DLL), with the terminal's panel beside the window.
# With a display: the program opens there. Without one: it runs on a virtual
# display, and a screenshot of the window is written (the path is printed).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target kova_basico kova_sim

# The program and the device library side by side, as on a real machine:
# put the maker's LUMQSB32.DLL here instead to drive real terminals.
run_dir=build/win64/run
mkdir -p "$run_dir"
cp build/win64/bin/KovaBasico.exe build/win64/sim/LUMQSB32.DLL "$run_dir/"

export KOVASIM_PAINEL=1
if [ -n "${DISPLAY:-}" ]; then
  cd "$run_dir"
  exec ../wine-run.sh KovaBasico.exe
fi

shot=build/win64/janela.png
tools/screenshot.sh build/win64 "$shot"
echo "No display: the program ran on a virtual display. Screenshot: $PWD/$shot"
