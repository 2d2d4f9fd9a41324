# Sourced by the run.sh scripts.
# best_ms_interleaved COMMAND…: each COMMAND is one word, a function or program run without
# arguments. Runs them in turns, A B C A B C A B C (PICTAVO_BENCH_ROUNDS rounds, 3 unless set),
# so that a change in the machine's load reaches every one alike, and prints each one's best
# wall-clock milliseconds, in the order given, separated by spaces.
best_ms_interleaved() {
  local rounds=${PICTAVO_BENCH_ROUNDS:-3} best=() round i start ms
  for ((round = 0; round < rounds; round++)); do
    for ((i = 1; i <= $#; i++)); do
      start=$(date +%s%N)
      "${!i}" >/dev/null
      ms=$(( ($(date +%s%N) - start) / 1000000 ))
      if [ -z "${best[i]:-}" ] || [ "$ms" -lt "${best[i]}" ]; then best[i]=$ms; fi
    done
  done
  echo "${best[@]}"
}
