#!/usr/bin/env bash
# How a batch scales: K runs at a time on K cores (tazel12 --corridas K
# --hilos K --semilla 1) against the same runs alone, one after another, with
# the seeds fixed, on the reference settings of the benchmark.
#
#   bench/escalado.sh [BINARY] [ROUNDS] [K ...]
#
# BINARY defaults to build-release/tazel12, ROUNDS to 7, K to 4 and the number
# of cores. For each K and round: each seed 1..K run alone, timed; then the
# batch, timed. It prints, as medians over the rounds, the longest run alone
# (the batch cannot end before it), the batch's time, and their ratio: 1.00
# means K runs at a time take as long as the longest of them alone. Then each
# run's own time in the batch (from its table) over its time alone, as a
# median and a maximum over all runs and rounds; and the processor time of the
# whole batch over that of its runs alone (a median over the rounds), which
# stays near 1 when the runs do not slow each other down, even on a machine
# whose cores are not all free.
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
binario=$(realpath "${1:-build-release/tazel12}")
rondas=${2:-7}
shift $(($# > 2 ? 2 : $#))
ks=("$@")
((${#ks[@]})) || ks=(4 "$(nproc)")

carpeta=$(mktemp -d /tmp/tazel12-escalado-XXXXXX)
trap 'rm -rf "$carpeta"' EXIT
cp "$aqui/Tazel12.ini" "$carpeta/"
cd "$carpeta"

ahora() { date +%s.%N; }
calc() { awk "BEGIN {print $1}"; }
mediana() { sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

printf '%4s  %14s  %10s  %7s  %-18s  %s\n' K "longest alone" batch ratio "each run (med, max)" "CPU: batch / alone"
for k in "${ks[@]}"; do
  solas=()
  lotes=()
  cadauna=()
  cpus=()
  for ((r = 0; r < rondas; r++)); do
    mayor=0
    cpu_solas=0
    sola=()
    for ((s = 1; s <= k; s++)); do
      rm -rf sola && mkdir sola && cp Tazel12.ini sola/
      t0=$(ahora)
      (cd sola && /usr/bin/time -f '%U %S' -o ../cpu.txt "$binario" --semilla "$s" >/dev/null 2>&1) || true
      t=$(calc "$(ahora) - $t0")
      sola+=("$t")
      mayor=$(calc "($t > $mayor) ? $t : $mayor")
      read -r u y < <(tail -n 1 cpu.txt)
      cpu_solas=$(calc "$cpu_solas + $u + $y")
    done
    rm -rf corrida-*
    t0=$(ahora)
    /usr/bin/time -f '%U %S' -o cpu.txt "$binario" --corridas "$k" --hilos "$k" --semilla 1 >tabla.txt 2>/dev/null || true
    lotes+=("$(calc "$(ahora) - $t0")")
    solas+=("$mayor")
    read -r u y < <(tail -n 1 cpu.txt)
    cpus+=("$(calc "($u + $y) / $cpu_solas")")
    # The table's rows: run, seed, fitness, genes, seconds.
    while read -r corrida _ _ _ segundos _; do
      i=$((10#$corrida))
      cadauna+=("$(calc "$segundos / ${sola[$((i - 1))]}")")
    done < <(awk 'NR > 1 && NF == 0 {exit} NR > 1' tabla.txt)
  done
  ms=$(printf '%s\n' "${solas[@]}" | mediana)
  ml=$(printf '%s\n' "${lotes[@]}" | mediana)
  mc=$(printf '%s\n' "${cadauna[@]}" | mediana)
  xc=$(printf '%s\n' "${cadauna[@]}" | sort -g | tail -1)
  mu=$(printf '%s\n' "${cpus[@]}" | mediana)
  printf '%4s  %12.3f s  %8.3f s  %7.2f  %8.2f, %7.2f  %7.2f\n' "$k" "$ms" "$ml" "$(calc "$ml / $ms")" \
    "$mc" "$xc" "$mu"
done
