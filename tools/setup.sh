#!/usr/bin/env bash
# Installs every Debian package the project needs, and sets up how the 32-bit
# build's programs run: natively where the kernel allows, else under an
# emulator. Idempotent: quick when all is there. Runs as root, or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake make ccache googletest zip unzip
  libboost1.74-dev nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 wine32:i386 fonts-wine qemu-user-static
  xvfb xauth x11-utils imagemagick xdotool
  clang-14 libclang-rt-14-dev
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# How the 32-bit build's programs run on this machine: natively where the
# kernel runs 32-bit code, else under qemu's emulator (tools/modo32.sh, which
# says which and why). The kernel forgets binfmt registrations at every
# reboot, so it is decided on every run.
tools/modo32.sh

# The linter of the control API's document (tools/openapi/): its pinned npm
# packages, installed from the lock file when missing or older than it. It
# needs Node.js 20.19 or later (Debian 12's own is 18): a machine without it
# builds and tests all else, and the lint test says what is missing.
openapi="$PWD/tools/openapi"
if ! command -v npm >/dev/null; then
  echo "setup: no npm; the OpenAPI lint (tools/openapi) needs Node.js 20.19 or later"
elif [ ! -e "$openapi/node_modules/.package-lock.json" ] ||
     [ "$openapi/package-lock.json" -nt "$openapi/node_modules/.package-lock.json" ]; then
  echo "setup: installing the OpenAPI linter (tools/openapi)"
  (cd "$openapi" && npm ci --no-audit --no-fund --loglevel=error)
fi
