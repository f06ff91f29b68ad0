#!/usr/bin/env bash
# A trial of printing through the system's print service (CUPS) on this machine. It is not
# part of the test command, since a fresh machine has no print service; run it by hand, as
# root:
#
#   scripts/cups_trial.sh [BUILD_DIR]        (default: build/default, already built)
#
# 1. Installs cups, cups-client and cups-bsd with apt-get when lp, lpstat or cupsd is missing.
# 2. Lets the scheduler use file devices ("FileDevice Yes" in /etc/cups/cups-files.conf) and
#    starts cupsd when it is not running (and then stops it again at the end).
# 3. Creates the destination linesmith-test whose device is the file /tmp/linesmith-print.out,
#    enabled and accepting jobs. Its small PPD passes every job through unchanged (filter
#    gziptoany): a raw queue (-m raw) with a file device completes its jobs without writing
#    anything in CUPS 2.4.
# 4. Runs the program's printer service against it (reports_cups_test): the betting summary
#    becomes a completed job whose file output holds the sheet byte for byte; the destination
#    rejecting jobs (cupsreject) or stopped (cupsdisable) is "not ready" until set back; and a
#    destination that does not exist is "not ready" (the printer step opens its window).
# 5. When this script started cupsd: stops it and shows that linesmith-test itself is then
#    "not ready" too.
# The program itself prints the same way, through libcups loaded at run time: the queue from
# LPDEST, else PRINTER, else the default destination, ready when it accepts jobs and is not
# stopped.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
test_bin=$build/tests/reports/reports_cups_test
queue=linesmith-test
output=/tmp/linesmith-print.out
files_conf=/etc/cups/cups-files.conf

export LC_ALL=C

step() { printf '\n== %s\n' "$*"; }
# lpstat -r exits 0 either way; only its words tell.
scheduler_running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

if [[ ! -x $test_bin ]]; then
    echo "missing $test_bin: build first (cmake --build $build)" >&2
    exit 2
fi

if ! command -v lp >/dev/null || ! command -v lpstat >/dev/null || ! command -v cupsd >/dev/null; then
    step "installing cups, cups-client and cups-bsd"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cups cups-client cups-bsd
fi

step "file devices allowed"
if ! grep -q '^FileDevice Yes' "$files_conf"; then
    sed -i 's/^#\{0,1\}FileDevice .*/FileDevice Yes/' "$files_conf"
    grep -q '^FileDevice Yes' "$files_conf" || echo 'FileDevice Yes' >>"$files_conf"
    if scheduler_running; then
        echo "cupsd is already running: restart it so that it reads FileDevice Yes" >&2
    fi
fi
grep '^FileDevice' "$files_conf"

started_pid=
ppd=
# A cupsd started here is stopped again, whatever happens.
cleanup() {
    [[ -n $ppd ]] && rm -f "$ppd"
    if [[ -n $started_pid ]] && kill -0 "$started_pid" 2>/dev/null; then
        kill "$started_pid"
        wait "$started_pid" || true
    fi
}
trap cleanup EXIT
if ! scheduler_running; then
    step "starting cupsd"
    cupsd -f </dev/null >/dev/null 2>&1 &
    started_pid=$!
    for _ in $(seq 50); do
        scheduler_running && break
        sleep 0.1
    done
fi
lpstat -r

step "destination $queue -> file://$output"
rm -f "$output"
ppd=$(mktemp --suffix=.ppd)
cat >"$ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LSMTEXT.PPD"
*Manufacturer: "Generic"
*Product: "(Plain text file)"
*ModelName: "Plain text file"
*ShortNickName: "Plain text file"
*NickName: "Plain text file"
*PSVersion: "(3010.000) 0"
*cupsVersion: 2.4
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
PPD
# lpadmin warns that printer drivers are deprecated; the queue works all the same.
lpadmin -p "$queue" -E -v "file://$output" -P "$ppd" 2>&1 | grep -v -i 'deprecated' || true
lpstat -p "$queue" -a "$queue" -v "$queue"

step "the printer service: a real job, and a missing destination not ready"
LINESMITH_CUPS_QUEUE=$queue "$test_bin"
echo
lpstat -W completed -o "$queue" | head -n 3
echo "--- $output:"
cat -A "$output" | sed -n '1,22p'
echo "(...) $(wc -l <"$output") lines, ending: $(tail -c 2 "$output" | od -An -c)"

if [[ -n $started_pid ]]; then
    step "cupsd stopped: $queue is not ready"
    kill "$started_pid"
    wait "$started_pid" || true
    lpstat -r || true
    LINESMITH_CUPS_MISSING=$queue "$test_bin" --gtest_filter='CupsTrial.MissingDestinationIsNotReady'
fi
step "done"
