#!/usr/bin/env python3
"""Checks that two builds paint the same cells: each runs on a pseudo-terminal of 80x25
(TERM=xterm-256color) through the title screen, the main menu, a menu and the data entry
screen; the bytes up to each point are replayed in tmux and compared cell by cell.
    python3 bench/same_cells.py OLD_BINARY NEW_BINARY DATA_TOOL
Only the clock's seconds may differ (the two runs are seconds apart)."""
import sys, os, tempfile, subprocess, time
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure
from measure import ENTER, DOWN, F1
tool = sys.argv[3]
def record(bin, season):
    t = measure.Pty([os.path.abspath(bin), "--date", "1991-09-01", "/S"], season)
    cps = []
    data = b""
    try:
        data += t.read_until(b"Please Enter This Sunday", keep=True)
        def drain():
            nonlocal data
            end = time.time() + 1.5
            while time.time() < end:
                import select
                r,_,_ = select.select([t.fd],[],[],0.05)
                if r: data += os.read(t.fd, 65536)
        drain(); cps.append(len(data))
        for k in measure.reach_main_menu_keys():
            t.send(k); time.sleep(0.2); drain()
        cps.append(len(data))
        for k in [F1]:
            t.send(k); drain()
        cps.append(len(data))
        for k in [F1, ENTER]:
            t.send(k); drain()
        cps.append(len(data))
        t.send("A"); drain(); cps.append(len(data))
    finally:
        t.close()
    return data, cps
def shown(data, name):
    # Replayed in tmux, and that tmux's pane shown by a tmux around it: the inner one redraws
    # its pane cell by cell, so that cells erased in a colour show in the capture too.
    path = f"/tmp/term-replay-{name}.bin"
    open(path, "wb").write(data)
    inner, outer = f"term-in-{os.getpid()}", f"term-out-{os.getpid()}"
    subprocess.run(["tmux", "-L", inner, "new-session", "-d", "-x", "80", "-y", "25", f"cat {path}; sleep 30"], check=True)
    subprocess.run(["tmux", "-L", inner, "set", "-g", "status", "off"], check=True)
    subprocess.run(["tmux", "-L", outer, "new-session", "-d", "-x", "80", "-y", "25", f"TERM=tmux-256color tmux -L {inner} attach"], check=True)
    time.sleep(1.0)
    out = subprocess.run(["tmux", "-L", outer, "capture-pane", "-N", "-e", "-p", "-t", "0"], capture_output=True).stdout.decode()
    subprocess.run(["tmux", "-L", outer, "kill-server"])
    subprocess.run(["tmux", "-L", inner, "kill-server"]); time.sleep(0.5)
    return measure.screen_cells(out)
def visible(cells):
    # a blank shows only its background
    # a blank shows only its background; tmux reports a cell cleared in black as default
    return [[(ch, st[1]) if ch == " " else (ch, st) for ch, st in row] for row in cells]
with tempfile.TemporaryDirectory() as tmp:
    res = []
    for i, b in enumerate(sys.argv[1:3]):
        season = os.path.join(tmp, str(i))
        subprocess.run([tool, "new", season], check=True, capture_output=True)
        res.append(record(b, season))
    (da, ca), (db, cb) = res
    for k, (a, b) in enumerate(zip(ca, cb)):
        sa = shown(da[:a], "a"); sb = shown(db[:b], "b")
        va, vb = visible(sa), visible(sb)
        diff = sum(1 for ra, rb in zip(va, vb) for x, y in zip(ra, rb) if x != y)
        print(f"checkpoint {k}: bytes before {a} after {b}; cells differing {diff}; text row 1: {''.join(c for c,_ in sb[0])[:60]!r}")
