#!/usr/bin/env bash
# Every C++ file of the project as clang-format lays it out (.clang-format), with the
# clang-format of the version CI installs: another version lays some lines out otherwise.
# Exits 77 (a skipped test) when that clang-format is missing.
set -euo pipefail
top="${1:-$(dirname "$0")/..}"
cd "$top"
format="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$format" >/dev/null; then
    echo "format: $format is not installed"
    exit 77
fi
files=$(find src tools tests bench \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if ! out=$(xargs "$format" --dry-run --Werror <<<"$files" 2>&1); then
    echo "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' || echo "$out"
    echo "format: files above differ from clang-format's layout (run $format -i on them)"
    exit 1
fi
echo "format: $(wc -l <<<"$files") files as clang-format lays them out"
