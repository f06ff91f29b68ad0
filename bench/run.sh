#!/usr/bin/env bash
# Performance figures of the real program next to tty-clock and /bin/echo, in one run
# (the first frame's time as a ratio to echo's through the same pseudo-terminal, started
# in turn; the clock's lateness after its second and its wake-ups a second):
#   ./bench/run.sh [--build-dir DIR] [--seconds 20] [--keys 300]
# DIR is a build of the default preset (build/default when not given; configured
# and built here). Needs tmux and tty-clock (installed with apt-get when missing and
# run as root) and Google Benchmark for the pure core.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
if [ "${1:-}" = "--build-dir" ]; then
    build=$2
    shift 2
fi
for tool in tmux tty-clock; do
    if ! command -v "$tool" >/dev/null && [ "$(id -u)" = 0 ]; then
        apt-get install -y -qq "$tool" >/dev/null || true
    fi
done
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" --target linesmith linesmith-data >/dev/null
echo "== the program in a terminal"
python3 bench/measure.py --bin "$build/src/linesmith" \
    --data-tool "$build/tools/linesmith-data" "$@"
echo "== the pure core"
if cmake --build "$build" --target linesmith_core_bench >/dev/null 2>&1; then
    "$build/bench/linesmith_core_bench" --benchmark_min_time=0.5
else
    echo "Google Benchmark is not installed (apt-get install libbenchmark-dev)"
fi
