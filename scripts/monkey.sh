#!/usr/bin/env bash
# Long random use under the address and undefined-behaviour sanitizers:
#   ./scripts/monkey.sh [RUNS] [KEYS] [--build-dir DIR]
# runs the monkey test of the sanitizer build (build/asan unless DIR is given; configured
# and built here) for RUNS seeded runs of KEYS keys each (default 300 runs of 4000 keys),
# split over parallel shards (LINESMITH_MONKEY_JOBS, default: the processors), and prints
# keys pressed, runs and failures. The seeds are LINESMITH_MONKEY_SEED (default 1) onwards;
# every failure is printed with its seed and the command that repeats it. Shard logs are
# kept in DIR/monkey/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/asan
positional=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build-dir) build=$2; shift 2 ;;
        *) positional+=("$1"); shift ;;
    esac
done
runs=${positional[0]:-300}
keys=${positional[1]:-4000}
first=${LINESMITH_MONKEY_SEED:-1}
jobs=${LINESMITH_MONKEY_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt "$runs" ] && jobs=$runs
[ "$jobs" -lt 1 ] && jobs=1

cmake --preset asan -B "$build" >/dev/null
cmake --build "$build" --target monkey_test >/dev/null
test_binary="$build/tests/reliability/monkey_test"
logs="$build/monkey"
rm -rf "$logs"
mkdir -p "$logs"

start=$(date +%s)
seed=$first
pids=()
for ((shard = 0; shard < jobs; shard++)); do
    count=$((runs / jobs + (shard < runs % jobs ? 1 : 0)))
    LINESMITH_MONKEY_SEED=$seed LINESMITH_MONKEY_RUNS=$count LINESMITH_MONKEY_KEYS=$keys \
        "$test_binary" --gtest_filter='Monkey.*' >"$logs/shard-$shard.log" 2>&1 &
    pids+=($!)
    seed=$((seed + count))
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

total_keys=0 total_clicks=0 total_runs=0 total_sessions=0 failures=0
for ((shard = 0; shard < jobs; shard++)); do
    log="$logs/shard-$shard.log"
    line=$(grep -E '^monkey: [0-9]+ keys pressed' "$log" | tail -1 || true)
    if [ -z "$line" ]; then
        # The process died (a sanitizer report or a signal): its log says during which run.
        failures=$((failures + 1))
        echo "shard $shard died; from $log:"
        grep -A3 -E '^monkey: (the process died|no step)' "$log" || tail -20 "$log"
        continue
    fi
    read -r k c r s f <<<"$(echo "$line" |
        sed -E 's/^monkey: ([0-9]+) keys pressed \(([0-9]+) of them clicks\), ([0-9]+) runs, ([0-9]+) sessions, ([0-9]+) failures.*/\1 \2 \3 \4 \5/')"
    total_keys=$((total_keys + k)) total_clicks=$((total_clicks + c))
    total_runs=$((total_runs + r)) total_sessions=$((total_sessions + s))
    failures=$((failures + f))
    if [ "$f" -gt 0 ]; then
        grep -A4 -E '^monkey seed [0-9]+, session' "$log"
    fi
done
elapsed=$(($(date +%s) - start))
echo "monkey: $total_keys keys pressed ($total_clicks of them clicks), $total_runs runs" \
    "($total_sessions program sessions), $failures failures, in ${elapsed} s on $jobs shards"
[ "$failures" -eq 0 ]
