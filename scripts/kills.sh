#!/usr/bin/env bash
# Stops the real program at many random moments of a scripted week run and of the week in
# review that follows (mostly SIGKILL; also SIGTERM, SIGHUP and its terminal closed), starts
# it again each time, and checks FOOTBALL.DAT after every stop: each game fully settled or
# untouched, the week stored whole or not at all, and the resumed review ending with the
# bytes of an uninterrupted one. Needs tmux.
#
#   ./scripts/kills.sh [KILLS]      (default 300)
#
# Prints the figure "kills, inconsistent files" (and the stops by kind); any fault found is
# listed from the log, build/.../kills.log, and each inconsistent file is kept in
# build/.../kill_test/. LANES programs run side by side (default 8); SEED repeats a run's
# choices (its timing differs); BUILD_DIR is the build to use (default build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-300}"
build="${BUILD_DIR:-build/default}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset default -B "$build" >/dev/null
fi
cmake --build "$build" --target kill_test linesmith >/dev/null
log="$build/kills.log"
status=0
env LINESMITH_KILLS="$kills" LINESMITH_KILL_LANES="${LANES:-8}" LINESMITH_KILL_PARTS=1 \
    ${SEED:+LINESMITH_KILL_SEED="$SEED"} \
    "$build/tests/reliability/kill_test" --gtest_filter='*Kills.*' >"$log" 2>&1 || status=1
figure=$(grep '^kills: ' "$log" || true)
if [ -z "$figure" ]; then
    cat "$log"
    echo "kills.sh: the run gave no figure" >&2
    exit 1
fi
echo "$figure"
stops=$(sed -n 's/^kills: \([0-9]*\) .*/\1/p' <<<"$figure")
bad=$(sed -n 's/.*inconsistent files: \([0-9]*\).*/\1/p' <<<"$figure")
echo "$stops kills, $bad inconsistent files"
if [ "$status" -ne 0 ]; then
    grep -E '^lane[0-9]+: ' "$log" || true
fi
exit "$status"
