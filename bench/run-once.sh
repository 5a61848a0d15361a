#!/usr/bin/env bash
# Runs a benchmark program once, briefly: each benchmark for one repetition of a single iteration
# (ProgramBench, which fixes its own counts, told so by FERROVAL_BENCH_ONCE), to show that it
# still runs, not to measure. Fails when the program exits with an error or a signal, runs no
# benchmark, or a benchmark reports an error (SkipWithError, which leaves the exit status at 0).
#   run-once.sh PROGRAM [ARGS...]
set -uo pipefail
program=$1
shift
out=$(mktemp "${TMPDIR:-/tmp}/ferroval-bench-once.XXXXXX")
trap 'rm -f "$out"' EXIT
# A program that fixes its own counts takes one iteration of each when FERROVAL_BENCH_ONCE is set.
FERROVAL_BENCH_ONCE=1 "$program" --benchmark_min_time=0 --benchmark_repetitions=1 \
  --benchmark_out="$out" --benchmark_out_format=json "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "run-once: $(basename "$program") ended with status $status" >&2
  exit 1
fi
if ! grep -q '"run_name"' "$out"; then
  echo "run-once: $(basename "$program") ran no benchmark" >&2
  exit 1
fi
if grep -q '"error_occurred": true' "$out"; then
  echo "run-once: $(basename "$program") reported an error:" >&2
  grep -E '"(name|error_message)"' "$out" | grep -B1 '"error_message"' >&2
  exit 1
fi
