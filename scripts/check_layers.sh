#!/usr/bin/env bash
# The layers as the build links them. Only src/platform/ may reach the terminal, the
# operating system's terminal control or the audio device: no other source includes their
# headers. And a file of src/ or tools/ includes only headers of the libraries its own
# library links to, directly or through others: LAYERS (layers.txt, which configuring the
# build writes into the build folder) names each source's library and what each may use.
#
#   scripts/check_layers.sh [TOP] [LAYERS]      (LAYERS default: TOP/build/default/layers.txt)
set -euo pipefail
top="${1:-$(dirname "$0")/..}"
cd "$top"
layers="${2:-build/default/layers.txt}"
pattern='#[[:space:]]*include[[:space:]]*[<"](n?curses(w)?/?[a-z_]*\.h|ncursesw/.*|term\.h|termios\.h|sys/ioctl\.h|alsa/.*|pulse/.*|linux/soundcard\.h|cups/.*)[>"]'
hits=$(grep -rnE "$pattern" src tools --include='*.h' --include='*.cpp' | grep -v '^src/platform/' || true)
if [ -n "$hits" ]; then
    echo "terminal or audio headers included outside src/platform/:"
    echo "$hits"
    exit 1
fi
echo "layering: only src/platform/ includes terminal and audio headers"

if [ ! -f "$layers" ]; then
    echo "layering: no $layers (configure the build first, or name the file)"
    exit 1
fi
files=$(find src tools \( -name '*.cpp' -o -name '*.h' \) -print | sort)
# A file's library: its own (a source of a target), that of the source of the same name
# (a header), or else every library with a source in its folder (a header of its own).
# An include names a folder of src/ ("league/model.h"), tools/ or the includer's folder.
bad=$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files | awk -v layers="$layers" -v files="$files" '
    function dirname(p) { return p ~ /\// ? substr(p, 1, match(p, /\/[^\/]*$/) - 1) : "." }
    function stem(p) { sub(/\.[^.\/]*$/, "", p); return p }
    function normal(p,   n, i, parts, out, k) {
        n = split(p, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "..") { if (k > 0) k-- } else if (parts[i] != ".") { stack[++k] = parts[i] }
        }
        out = stack[1]
        for (i = 2; i <= k; i++) out = out "/" stack[i]
        return out
    }
    function owners(p,   s) {
        if (p in owner) return owner[p]
        s = stem(p) ".cpp"
        if (s in owner) return owner[s]
        return dirTargets[dirname(p)]
    }
    BEGIN {
        while ((getline line < layers) > 0) {
            n = split(line, w, " ")
            if (w[1] == "owner") {
                owner[w[2]] = w[3]
                d = dirname(w[2])
                if (index(" " dirTargets[d] " ", " " w[3] " ") == 0) dirTargets[d] = (dirTargets[d] == "" ? "" : dirTargets[d] " ") w[3]
            } else if (w[1] == "uses") {
                for (i = 3; i <= n; i++) uses[w[2], w[i]] = 1
            }
        }
        n = split(files, list, "\n")
        for (i = 1; i <= n; i++) known[list[i]] = 1
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2); lineNo = rest; sub(/:.*/, "", lineNo)
        name = rest; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
        if (name ~ /^tools\//) path = name
        else if (("src/" name) in known) path = "src/" name
        else path = normal(dirname(file) "/" name)
        if (!(path in known)) next
        from = owners(file); to = owners(path)
        if (from == "" || to == "") next
        nf = split(from, f, " "); nt = split(to, t, " ")
        ok = 0
        for (i = 1; i <= nf && !ok; i++) for (j = 1; j <= nt && !ok; j++) ok = ((f[i], t[j]) in uses)
        if (!ok) printf "%s:%s: includes %s (%s), which %s does not link\n", file, lineNo, name, to, from
    }')
if [ -n "$bad" ]; then
    echo "headers included across the layers, against the libraries' links:"
    echo "$bad"
    exit 1
fi
echo "layering: every include of src/ and tools/ follows the libraries' links ($(wc -l <<<"$files") files)"
