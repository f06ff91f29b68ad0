#!/usr/bin/env bash
# Installs the build into a fresh prefix, then makes a season with the installed tool from the
# root folder: the tool must find the installed data, not the source tree's. The prefix is
# moved after the install, so nothing can be found through a path fixed at build or install.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
mv "$work/first" "$work/moved"
prefix="$work/moved"
for file in bin/linesmith bin/linesmith-data share/man/man1/linesmith.1 \
            share/man/man1/linesmith-data.1 share/linesmith/schedule1991.csv \
            share/linesmith/stats1990.csv share/linesmith/history/games.csv \
            share/linesmith/history/teamgames.csv share/doc/linesmith/guide.md; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# The manual pages read without a warning, where groff is at hand.
if command -v groff >/dev/null; then
    for page in linesmith linesmith-data; do
        warnings="$(groff -man -ww -z "$prefix/share/man/man1/$page.1" 2>&1)"
        [ -z "$warnings" ] || fail "$page.1: $warnings"
    done
fi
if grep -qaF "$source/data" "$prefix/bin/linesmith-data"; then
    fail "the tool has the source tree's data folder built in"
fi

cd /
"$prefix/bin/linesmith-data" new "$work/season" >"$work/new.log" 2>&1 ||
    { cat "$work/new.log" >&2; fail "linesmith-data new failed from /"; }
# The same bytes as the season the build made from the source tree's data.
for file in FOOTBALL.DAT SCHEDULE.91 1990FOOT.DAT; do
    cmp "$work/season/$file" "$build/season/$file" || fail "$file differs from the build's"
done
"$prefix/bin/linesmith-data" dump "$work/season" | grep -q "Games in all: 224" ||
    fail "dump of the new season"
"$prefix/bin/linesmith" --help >/dev/null || fail "linesmith --help"
echo "install_test: installed and made a season from / with $prefix"
