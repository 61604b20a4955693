#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/: a native build with clang's libFuzzer and
# its address and undefined-behaviour checks) in build/fuzz, then:
# - with no argument: runs each target over its committed seeds only
#   (fuzz/sementes/<target>), a few seconds in all;
# - with --longo SECONDS: fuzzes each target for that long, side by side,
#   from a copy of its seeds (build/fuzz/corpus/<target>, kept between runs).
# One line per target; exits non-zero when any target found something (its
# input in build/fuzz/achados/<target>/, its log in build/fuzz/<target>.log).
set -euo pipefail
cd "$(dirname "$0")/.."

segundos=0
case "${1:-}" in
  --longo)
    segundos="${2:-}"
    [[ "$segundos" =~ ^[0-9]+$ ]] || { echo "usage: tools/fuzz.sh [--longo SECONDS]" >&2; exit 2; } ;;
  "") ;;
  *) echo "usage: tools/fuzz.sh [--longo SECONDS]" >&2; exit 2 ;;
esac

command -v clang++-14 >/dev/null || { echo "fuzz: clang++-14 is missing: run tools/setup.sh" >&2; exit 1; }

alvos=(gravacao roteiro api)
saida=build/fuzz
# Inputs no longer than a long script, and a slow one is a finding.
opcoes=(-max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

mkdir -p "$saida"
if ! cmake -S fuzz -B "$saida" -DCMAKE_CXX_COMPILER=clang++-14 >"$saida/configura.log" 2>&1; then
  cat "$saida/configura.log" >&2
  exit 1
fi
if ! cmake --build "$saida" -j 6 >"$saida/compila.log" 2>&1; then
  cat "$saida/compila.log" >&2
  exit 1
fi

# executa <target>: one run; its log in build/fuzz/<target>.log.
executa() {
  local alvo=$1
  local achados="$saida/achados/$alvo"
  mkdir -p "$achados"
  if [ "$segundos" -eq 0 ]; then
    "$saida/fuzz_$alvo" "${opcoes[@]}" -artifact_prefix="$achados/" fuzz/sementes/"$alvo"/* >"$saida/$alvo.log" 2>&1
  else
    local corpus="$saida/corpus/$alvo"
    mkdir -p "$corpus"
    cp -n fuzz/sementes/"$alvo"/* "$corpus"/
    "$saida/fuzz_$alvo" "${opcoes[@]}" -max_total_time="$segundos" -artifact_prefix="$achados/" "$corpus" \
      >"$saida/$alvo.log" 2>&1
  fi
}

# resume <target> <exit code>: its line.
resume() {
  local alvo=$1 codigo=$2 execucoes
  if [ "$segundos" -eq 0 ]; then
    execucoes="$(find fuzz/sementes/"$alvo" -type f | wc -l) sementes"
  else
    execucoes="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$saida/$alvo.log" | grep -o '[0-9]*$' || echo '?') execucoes"
  fi
  if [ "$codigo" -eq 0 ]; then
    printf 'fuzz_%-9s %s, nada encontrado\n' "$alvo" "$execucoes"
  else
    printf 'fuzz_%-9s %s, ACHADO (codigo %d): %s\n' "$alvo" "$execucoes" "$codigo" "$saida/$alvo.log"
    grep -m1 -E 'ERROR: |runtime error|deadly signal|timeout' "$saida/$alvo.log" | sed 's/^/  /' || true
  fi
}

declare -A processos
for alvo in "${alvos[@]}"; do
  executa "$alvo" &
  processos[$alvo]=$!
done
falhou=0
for alvo in "${alvos[@]}"; do
  codigo=0
  wait "${processos[$alvo]}" || codigo=$?
  resume "$alvo" "$codigo"
  [ "$codigo" -eq 0 ] || falhou=1
done
exit "$falhou"
