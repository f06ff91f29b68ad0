#!/usr/bin/env bash
# Only src/platform/ may reach the terminal, the operating system's terminal control or the
# audio device: no other source includes their headers.
set -euo pipefail
top="${1:-$(dirname "$0")/..}"
cd "$top"
pattern='#[[:space:]]*include[[:space:]]*[<"](n?curses(w)?/?[a-z_]*\.h|ncursesw/.*|term\.h|termios\.h|sys/ioctl\.h|alsa/.*|pulse/.*|linux/soundcard\.h|cups/.*)[>"]'
hits=$(grep -rnE "$pattern" src tools --include='*.h' --include='*.cpp' | grep -v '^src/platform/' || true)
if [ -n "$hits" ]; then
    echo "terminal or audio headers included outside src/platform/:"
    echo "$hits"
    exit 1
fi
echo "layering: only src/platform/ includes terminal and audio headers"
