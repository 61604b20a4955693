#!/usr/bin/env bash
# Makes the release: builds both architectures and packs each into the zip an
# operator unpacks (packaging/CMakeLists.txt says what goes in), in
# build/release/:
#   KovaBasico-<version>-win32.zip   for the maker's 32-bit LUMQSB32.DLL
#   KovaBasico-<version>-win64.zip
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

jobs=$(nproc)
mkdir -p build/release
for preset in win32 win64; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  cpack --config "build/$preset/CPackConfig.cmake" -B build/release/cpack-"$preset" >/dev/null
  mv -f build/release/cpack-"$preset"/*.zip build/release/
  rm -rf build/release/cpack-"$preset"
done
ls -l build/release/*.zip
