#!/usr/bin/env bash
# Builds Linesmith and starts it on the 1991 season kept in ./season1991, creating a fresh
# season there first if the folder does not exist yet (an existing season is never
# overwritten). Without --date the program sees 1 September 1991, week 1's Sunday; the
# other arguments are passed on to the program.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
log="$(mktemp)"
# The build's output is shown only when it fails.
if ! ( cd "$top" && cmake --preset default && \
       cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" ) >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "play.sh: the build failed" >&2
    exit 1
fi
rm -f "$log"
bin="$top/build/default"
season="$top/season1991"
if [ ! -d "$season" ]; then
    "$bin/tools/linesmith-data" new "$season"
fi
cd "$season"
for a in "$@"; do
    case "$a" in --date|--date=*) exec "$bin/src/linesmith" "$@" ;; esac
done
exec "$bin/src/linesmith" --date 1991-09-01 "$@"
