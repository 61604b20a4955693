#!/usr/bin/env bash
# Decides how this machine runs the 32-bit build's programs, sets the kernel
# up for it, and prints the choice on one line: "nativo: <why>" or
# "emulador: <why>". Called by tools/setup.sh; run as root, or through sudo.
#
# - nativo: the kernel runs 32-bit (i386) programs itself (IA-32 emulation on),
#   so Wine's 32-bit loader starts in a fraction of a second and its threads
#   behave. Any qemu handler for i386 programs, registered by an earlier run,
#   is disabled: with its fix-binary flag the kernel would hand every 32-bit
#   program to the emulator even here.
# - emulador: the kernel refuses them (execve says "Exec format error"), so
#   qemu's user-mode emulator is registered for them: slow, and its threads
#   are not to be trusted (see tests/CMakeLists.txt).
#
# KOVA_32BITS=nativo or KOVA_32BITS=emulador forces the choice, for a developer
# who must reproduce the other kind of machine; forcing nativo where the
# kernel refuses 32-bit programs fails here rather than in every test.
set -euo pipefail

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

binfmt=/proc/sys/fs/binfmt_misc
handler="$binfmt/qemu-i386"
loader32=/usr/lib/wine/wine

if [ ! -e "$binfmt/register" ]; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi

# liga_qemu 0|1: the i386 handler disabled or enabled (registered first where
# it is missing).
liga_qemu() {
  if [ "$1" = 0 ]; then
    if [ -e "$handler" ]; then echo 0 | "${sudo_cmd[@]}" tee "$handler" >/dev/null; fi
    return
  fi
  if [ ! -e "$handler" ]; then
    # The fix-binary flag (F) keeps the emulator usable inside Wine's own
    # processes.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" |
      "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null
  fi
  echo 1 | "${sudo_cmd[@]}" tee "$handler" >/dev/null
}

# Whether the kernel itself starts the 32-bit loader, with no emulator in the
# way; the error it gave otherwise in $recusa.
recusa=""
kernel_roda_32() {
  liga_qemu 0
  local saida
  if [ ! -x "$loader32" ]; then recusa="$loader32 is missing: install wine32:i386"; return 1; fi
  if saida=$("$loader32" --version 2>&1); then return 0; fi
  recusa=$(printf '%s' "$saida" | head -n 1)
  return 1
}

case "${KOVA_32BITS:-}" in
  nativo)
    if ! kernel_roda_32; then
      echo "modo32: KOVA_32BITS=nativo, but the kernel refuses 32-bit programs ($recusa)" >&2
      exit 1
    fi
    echo "nativo: forced by KOVA_32BITS=nativo (the kernel runs 32-bit programs; qemu's i386 handler disabled)"
    ;;
  emulador)
    liga_qemu 1
    echo "emulador: forced by KOVA_32BITS=emulador (qemu's i386 handler enabled)"
    ;;
  "")
    if kernel_roda_32; then
      echo "nativo: the kernel runs 32-bit programs itself ($loader32 --version answered with qemu's i386 handler disabled)"
    else
      liga_qemu 1
      echo "emulador: the kernel refuses 32-bit programs ($recusa); qemu's i386 handler enabled"
    fi
    ;;
  *)
    echo "modo32: KOVA_32BITS must be nativo or emulador, not '$KOVA_32BITS'" >&2
    exit 2
    ;;
esac
