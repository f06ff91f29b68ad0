#!/usr/bin/env bash
# Performance figures of the real program next to tty-clock, in one run:
#   ./bench/run.sh [--seconds 20] [--keys 300]
# Needs tmux and tty-clock (installed with apt-get when missing and run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in tmux tty-clock; do
    if ! command -v "$tool" >/dev/null && [ "$(id -u)" = 0 ]; then
        apt-get install -y -qq "$tool" >/dev/null || true
    fi
done
cmake --preset default >/dev/null
cmake --build --preset default --target linesmith linesmith-data linesmith_core_bench >/dev/null
echo "== the program in a terminal"
python3 bench/measure.py --bin build/default/src/linesmith \
    --data-tool build/default/tools/linesmith-data "$@"
echo "== the pure core"
build/default/bench/linesmith_core_bench --benchmark_min_time=0.5
