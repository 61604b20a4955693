#!/usr/bin/env bash
# check-size.sh PROGRAM.EXE [LIMIT_BYTES]
# Passes when the program file is at most LIMIT_BYTES (1 MiB by default).
set -euo pipefail
exe=$1
limit=${2:-1048576}
size=$(stat -c %s "$exe")
if [ "$size" -gt "$limit" ]; then
  echo "$(basename "$exe") is $size bytes, over the limit of $limit"
  exit 1
fi
echo "$(basename "$exe"): $size bytes (limit $limit)"
