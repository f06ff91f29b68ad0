#!/usr/bin/env bash
# Runs every fuzzer for longer than the test command does: ./scripts/fuzz.sh [SECONDS]
# (default 300 each). Prints executions and crashes per target; crash inputs are kept in
# build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/crashes
status=0
for target in fuzz_league_file fuzz_schedule_file fuzz_key_decoder; do
    corpus="build/fuzz/tests/fuzz/corpus/$target"
    seeds="tests/fuzz/seeds/$target"
    mkdir -p "$corpus"
    args=("$corpus")
    [ -d "$seeds" ] && args+=("$seeds")
    log="build/fuzz/$target.log"
    if "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crashes/$target-" "${args[@]}" >"$log" 2>&1; then
        crashes=0
    else
        crashes=1
        status=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    echo "$target: ${runs:-0} executions, $crashes crashes"
done
exit "$status"
