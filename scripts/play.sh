#!/usr/bin/env bash
# Builds Linesmith and starts it on the 1991 season kept in ./season1991,
# creating a fresh season there first if the folder does not exist yet.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cmake --preset default -S "$top" >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bin="$top/build/default"
season="$top/season1991"
if [ ! -d "$season" ]; then
    "$bin/tools/linesmith-data" new "$season"
fi
if [ -x "$bin/src/linesmith" ]; then
    cd "$season"
    has_date=0
    for a in "$@"; do case "$a" in --date|--date=*) has_date=1 ;; esac; done
    if [ "$has_date" = 1 ]; then exec "$bin/src/linesmith" "$@"; fi
    exec "$bin/src/linesmith" --date 1991-09-01 "$@"
fi
# Until the screens exist, show the season's files instead.
exec "$bin/tools/linesmith-data" dump "$season"
