#!/usr/bin/env bash
# Runs every fuzzer for longer than the test command does: ./scripts/fuzz.sh [SECONDS]
# (default 300 each), all at once, one process each. Prints executions, final coverage and
# crashes per target; crash inputs are kept in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
targets=(fuzz_league_file fuzz_schedule_file fuzz_ledger fuzz_key_decoder fuzz_program)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/crashes
pids=()
for target in "${targets[@]}"; do
    corpus="build/fuzz/tests/fuzz/corpus/$target"
    seeds="tests/fuzz/seeds/$target"
    mkdir -p "$corpus"
    args=("$corpus")
    [ -d "$seeds" ] && args+=("$seeds")
    "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crashes/$target-" "${args[@]}" >"build/fuzz/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    crashes=0
    if ! wait "${pids[$i]}"; then
        crashes=1
        status=1
    fi
    log="build/fuzz/$target.log"
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    echo "$target: ${runs:-0} executions, coverage ${cov:-0}, $crashes crashes"
done
exit "$status"
