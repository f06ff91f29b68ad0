#!/usr/bin/env python3
"""Measures the real linesmith binary in a terminal, next to tty-clock.

Idle CPU and terminal output are measured in tmux (pipe-pane records every byte the
program writes to its terminal); key latency and start-up over a pseudo-terminal this
script opens itself, where the time of each byte is seen directly; the peak resident
memory over a whole week run by keys in tmux.
"""
import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

ENTER, ESC, DOWN, F1, F10 = "\r", "\x1b", "\x1b[B", "\x1bOP", "\x1b[21~"


def cpu_seconds(pid):
    """Time the process's threads spent on a CPU, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Tmux:
    def __init__(self, socket):
        self.socket = socket

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              capture_output=True, text=True).stdout

    def start(self, name, command, cwd):
        self.run("new-session", "-d", "-x", "80", "-y", "25", "-s", name, "-c", cwd, command)
        return int(self.run("display-message", "-p", "-t", name, "#{pane_pid}").strip())

    def send(self, name, keys):
        self.run("send-keys", "-t", name, "-l", "--", keys)

    def screen(self, name):
        return self.run("capture-pane", "-p", "-t", name)

    def cells(self, name):
        return screen_cells(self.run("capture-pane", "-p", "-e", "-t", name))

    def wait_for(self, name, text, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if text in self.screen(name):
                return True
            time.sleep(0.05)
        raise RuntimeError(f"'{text}' did not appear on {name}:\n{self.screen(name)}")

    def kill(self):
        self.run("kill-server", check=False)


def parse_sgr(params, state):
    """The rendition after one SGR sequence: (fg, bg, modes) with None for the default."""
    fg, bg, modes = state
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg, modes = None, None, frozenset()
        elif c in (38, 48) and i + 1 < len(codes):
            width = 3 if codes[i + 1] == 5 else 5
            colour = tuple(codes[i + 1:i + width])
            fg, bg = (colour, bg) if c == 38 else (fg, colour)
            i += width - 1
        elif 30 <= c <= 37 or 90 <= c <= 97:
            fg = c
        elif 40 <= c <= 47 or 100 <= c <= 107:
            bg = c
        elif c == 39:
            fg = None
        elif c == 49:
            bg = None
        elif 21 <= c <= 29:
            modes = modes - {c - 20, 2} if c == 22 else modes - {c - 20}
        else:
            modes = modes | {c}
        i += 1
    return fg, bg, modes


def screen_cells(captured, rows=25, cols=80):
    """Cells (character, rendition) of a `capture-pane -e` text, so that a change of
    colour alone (tty-clock's digits are coloured blanks) counts as a changed cell."""
    state = (None, None, frozenset())
    cells = []
    for line in captured.split("\n")[:rows]:
        row = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b":
                end = i + 1
                if end < len(line) and line[end] == "[":
                    end += 1
                    while end < len(line) and not ("@" <= line[end] <= "~"):
                        end += 1
                    if end < len(line) and line[end] == "m":
                        state = parse_sgr(line[i + 2:end], state)
                else:
                    end += 1  # a two-character escape
                i = end + 1
                continue
            row.append((line[i], state))
            i += 1
        row += [(" ", state)] * (cols - len(row))
        cells.append(row[:cols])
    while len(cells) < rows:
        cells.append([(" ", state)] * cols)
    return cells


def find_pid(parent_pid, exe_name):
    """The pane's own process may be a shell; find the program under it."""
    for _ in range(50):
        out = subprocess.run(["pgrep", "-P", str(parent_pid)], capture_output=True, text=True)
        for pid in [parent_pid] + [int(p) for p in out.stdout.split()]:
            try:
                if os.path.basename(os.readlink(f"/proc/{pid}/exe")) == exe_name:
                    return pid
            except OSError:
                pass
        time.sleep(0.05)
    raise RuntimeError(f"no {exe_name} process under {parent_pid}")


def idle_figures(tmux, name, pid, log, seconds, screen_sample=True):
    """CPU share of one core, bytes per second, and the least bytes per second possible:
    the changed cells' characters (in UTF-8) plus one cursor address an update."""
    start_size = os.path.getsize(log)
    start_cpu = cpu_seconds(pid)
    least_bytes = 0
    previous = tmux.cells(name) if screen_sample else None
    end = time.time() + seconds
    while time.time() < end:
        time.sleep(0.2)
        if screen_sample:
            now = tmux.cells(name)
            changed = [b for ra, rb in zip(previous, now) for a, b in zip(ra, rb) if a != b]
            if changed:
                # "\x1b[23;75H" is 8 bytes.
                least_bytes += 8 + sum(len(ch.encode()) for ch, _ in changed)
            previous = now
    cpu = cpu_seconds(pid) - start_cpu
    written = os.path.getsize(log) - start_size
    least = least_bytes / seconds if screen_sample else None
    return 100.0 * cpu / seconds, written / seconds, least


def reach_main_menu_keys():
    # Date (proposal), week (default), confirmation Yes, vig 0, previous season No.
    return [ENTER, ENTER, ENTER, ENTER, DOWN, ENTER]


def measure_idle(args, season):
    tmux = Tmux(f"linesmith-bench-{os.getpid()}")
    results = {}
    try:
        log = os.path.join(season, "terminal.log")
        open(log, "w").close()
        pane = tmux.start("ls", f"exec {args.bin} --date 1991-09-01 /S", season)
        pid = find_pid(pane, os.path.basename(args.bin))
        tmux.run("pipe-pane", "-o", "-t", "ls", f"cat >> {log}")
        tmux.wait_for("ls", "Please Enter This Sunday")
        time.sleep(0.5)
        for key in reach_main_menu_keys():
            tmux.send("ls", key)
            time.sleep(0.3)
        tmux.wait_for("ls", "The Week In Review")
        time.sleep(1)
        results["main menu"] = idle_figures(tmux, "ls", pid, log, args.seconds)
        for key in [F1, F1, ENTER]:
            tmux.send("ls", key)
            time.sleep(0.5)
        tmux.send("ls", "A")
        time.sleep(1)
        results["data entry (clock)"] = idle_figures(tmux, "ls", pid, log, args.seconds)
        results["peak RSS kB (menus)"] = peak_rss_kb(pid)

        if shutil.which("tty-clock"):
            clock_log = os.path.join(season, "tty-clock.log")
            open(clock_log, "w").close()
            pane = tmux.start("clock", "exec tty-clock -s", season)
            clock_pid = find_pid(pane, "tty-clock")
            tmux.run("pipe-pane", "-o", "-t", "clock", f"cat >> {clock_log}")
            time.sleep(1)
            results["tty-clock -s"] = idle_figures(tmux, "clock", clock_pid, clock_log,
                                                   args.seconds)
    finally:
        tmux.kill()
    return results


# The week of the handicapping tests by keys: the home team's spread, the home field
# advantage, and a bet ("1" on the home team, "2" on the visitor) with its amount.
WEEK_GAMES = [
    ("-3", "3", "2", "50"), ("3.5", "2", "1", "25"), ("7", "0", "", ""), ("-1.5", "3", "", ""),
    ("0", "3", "", ""), ("2.5", "2", "1", "10"), ("-10", "3", "", ""), ("6", "2", "", ""),
    ("-2.5", "3", "", ""), ("4", "", "", ""), ("-1", "3", "", ""), ("2", "4", "2", "20"),
    ("-6.5", "3", "", ""), ("13", "2", "", ""),
]
TEAM_KEYS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"


def run_week(tmux, name, pid):
    """A whole week by keys, as a user runs one: the data entry of all 28 teams, the game
    selection, each game's spread and home field advantage with some bets, the plays and
    the exit screen. Returns the peak resident memory (kB) seen at the exit screen."""
    def step(keys, text, timeout=10):
        for key in keys:
            tmux.send(name, key)
        tmux.wait_for(name, text, timeout)

    tmux.wait_for(name, "Please Enter This Sunday")
    step([ENTER], "Week #")
    step([ENTER], "Correct ?")
    step([ENTER], "Enter Vig %")
    step([ENTER], "Previous Year's")
    step([ENTER], "Data Section")
    step([F1], "Teams vs. The Spread")  # the data section's menu
    step([F1], "Data Entry Section")
    step([ENTER], "D A T A   E N T R Y")
    for i, team in enumerate(TEAM_KEYS):
        step([team], "1) Yards Rushing Offense")
        tmux.send(name, str(1500 + 10 * i))
        for line in range(6):
            step([ENTER], "Is All Of The Above Data Correct" if line == 5 else
                 f"{line + 2}) ")
        if i + 1 < len(TEAM_KEYS):
            step([ENTER], "Press The Corresponding Key To Choose A Team")
        else:
            step([ENTER], "Indicate The VISITING Team First.", timeout=20)
    step([ENTER], "GAME # 1 ")
    for g, (spread, home_field, bet_side, amount) in enumerate(WEEK_GAMES):
        step([chr(ord("a") + g)], "Use (")
        step([ENTER], "What Is The Spread For The ")
        tmux.send(name, spread)
        step([ENTER], "Verify The Spread, Is It")
        step([ENTER], "How Many Points As A Home Field Advantage")
        tmux.send(name, home_field)
        step([ENTER], "Home Field Advantage =")
        step([ENTER], "Please Enter Your Choice...")
        if bet_side:
            step(["b"], "Bet On:   1) ")
            step([bet_side], "Amount Bet:  $ 0")
            tmux.send(name, amount)
            step([ENTER], f" Bet:  $ {amount} ")
        step(["n"], f"GAME # {g + 2} " if g + 1 < len(WEEK_GAMES) else "That's The Last Game")
    tmux.wait_for(name, "GOOD LUCK!!", 20)
    step(["c"], "We Hope You Enjoyed Linesmith 1991.")
    peak = peak_rss_kb(pid)
    tmux.send(name, ENTER)
    return peak


def measure_week(args, season):
    tmux = Tmux(f"linesmith-bench-week-{os.getpid()}")
    try:
        pane = tmux.start("week", f"exec {args.bin} --date 1991-09-01 /S", season)
        pid = find_pid(pane, os.path.basename(args.bin))
        started = time.time()
        peak = run_week(tmux, "week", pid)
        return {"peak RSS kB (whole week)": peak,
                "week run by keys s": round(time.time() - started, 1)}
    finally:
        tmux.kill()


class Pty:
    """The program on a pseudo-terminal of 80x25, with every byte's arrival time."""

    def __init__(self, argv, cwd, term="xterm-256color", sound="off"):
        # posix_spawn rather than a fork of this interpreter, so that the start-up timed is
        # the program's own, as near as can be to the reference's.
        fd, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM=term)
        if sound is None:
            env.pop("LINESMITH_SOUND", None)  # the default setting
        else:
            env["LINESMITH_SOUND"] = sound
        old = os.getcwd()
        os.chdir(cwd)
        try:
            pid = os.posix_spawn(argv[0], argv, env, setsid=True, file_actions=[
                (os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
                (os.POSIX_SPAWN_DUP2, slave, 2), (os.POSIX_SPAWN_CLOSE, fd)])
        finally:
            os.chdir(old)
        os.close(slave)
        self.pid, self.fd = pid, fd
        self.buffer = b""

    def read_until(self, marker, timeout=5, keep=False):
        """Reads until marker is in the bytes read since the call; returns the time (or,
        with keep, the bytes read)."""
        seen = b""
        end = time.perf_counter() + timeout
        while time.perf_counter() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    break
                seen += data
                if marker in seen:
                    return seen if keep else time.perf_counter()
        raise RuntimeError(f"{marker!r} not seen; last bytes {seen[-200:]!r}")

    def drain(self, quiet=0.2):
        """Reads until nothing comes for `quiet` seconds; returns the number of bytes read."""
        count = 0
        while True:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                return count
            try:
                count += len(os.read(self.fd, 65536))
            except OSError:
                return count

    def send(self, keys):
        os.write(self.fd, keys.encode())
        return time.perf_counter()

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100.0 * (len(values) - 1))))]


def measure_startup(args, season, runs=20):
    """Start-up to the first frame (p50 of `runs` starts) with the default sound setting
    and with sound off, and the bytes a start-up sends until its first frame is complete
    next to the bytes of that frame drawn again in full (after a resize signal), on a
    terminal without background colour erase, where a blank screen costs a byte a cell."""
    results = {}
    for sound in (None, "off"):
        times = []
        for _ in range(runs):
            started = time.perf_counter()
            term = Pty([args.bin, "--date", "1991-09-01", "/S"], season, sound=sound)
            try:
                times.append((term.read_until(b"Linesmith") - started) * 1000)
            finally:
                term.close()
        results[f"first frame p50 ms, sound {sound or 'default'}"] = statistics.median(times)
    term = Pty([args.bin, "--date", "1991-09-01", "/S"], season, term="tmux-256color")
    try:
        first = term.read_until(b"Linesmith", keep=True)
        startup = len(first) + term.drain(0.03)
        os.kill(term.pid, signal.SIGWINCH)
        results["start-up bytes"] = startup
        results["full frame bytes"] = term.drain(0.1)
    finally:
        term.close()
    return results


def voluntary_switches(pid):
    """Times the process gave up the processor of its own accord: its wake-ups from sleep."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def measure_first_frame_vs_echo(args, season, runs=40):
    """The first frame's time next to /bin/echo printing the same marker through the same
    pseudo-terminal harness, started in turn (A B A B ...) so that load touches both alike;
    and the bytes of the first frame on xterm-256color."""
    ours, echo, ratios = [], [], []
    for _ in range(runs):
        pair = []
        for argv in ([args.bin, "--date", "1991-09-01", "/S"], ["/bin/echo", "Linesmith"]):
            started = time.perf_counter()
            term = Pty(argv, season)
            try:
                pair.append((term.read_until(b"Linesmith") - started) * 1000)
            finally:
                term.close()
        ours.append(pair[0])
        echo.append(pair[1])
        ratios.append(pair[0] / pair[1])
    term = Pty([args.bin, "--date", "1991-09-01", "/S"], season)
    try:
        first = term.read_until(b"Linesmith", keep=True)
        frame_bytes = len(first) + term.drain(0.05)
    finally:
        term.close()
    return {"first frame ms (median)": statistics.median(ours),
            "/bin/echo ms (median)": statistics.median(echo),
            "first frame / echo (median of pairs)": statistics.median(ratios),
            "first frame bytes, xterm-256color": frame_bytes}


def measure_clock(args, season, seconds):
    """On the data entry screen's clock: how long after its second each change arrives
    (the system clock's fraction of a second when the bytes come), and the program's
    wake-ups a second."""
    term = Pty([args.bin, "--date", "1991-09-01", "/S"], season)
    try:
        term.read_until(b"Please Enter This Sunday", timeout=10)
        for key in reach_main_menu_keys():
            term.send(key)
            time.sleep(0.2)
        term.read_until(b"Review")
        for key in [F1, F1, ENTER]:
            term.send(key)
            time.sleep(0.3)
        term.send("A")
        time.sleep(1)
        term.drain(0.05)
        late, sizes = [], []
        switches = voluntary_switches(term.pid)
        started = time.time()
        while time.time() < started + seconds:
            ready, _, _ = select.select([term.fd], [], [], 0.5)
            if not ready:
                continue
            arrived = time.time()
            data = os.read(term.fd, 65536)
            time.sleep(0.02)  # the rest of the same change
            ready, _, _ = select.select([term.fd], [], [], 0)
            if ready:
                data += os.read(term.fd, 65536)
            late.append((arrived % 1.0) * 1000)
            sizes.append(len(data))
        elapsed = time.time() - started
        wakes = (voluntary_switches(term.pid) - switches) / elapsed
    finally:
        term.close()
    return {"clock changes": len(late),
            "change after its second ms": (statistics.median(late), percentile(late, 99)),
            "bytes a change (median)": statistics.median(sizes) if sizes else 0,
            "wake-ups a second": wakes}


def measure_pty(args, season):
    results = {}
    started = time.perf_counter()
    term = Pty([args.bin, "--date", "1991-09-01", "/S"], season)
    try:
        first = term.read_until(b"Linesmith")
        results["start-up to first frame ms"] = (first - started) * 1000
        term.read_until(b"Please Enter This Sunday", timeout=10)
        term.drain()
        # A digit typed into the week field, then Backspace: each shows at once.
        for key in [ENTER]:
            term.send(key)
        term.read_until(b"Week #")
        term.drain()
        digit = []
        for i in range(args.keys):
            # The field shows the default week 1, so a 2 is a visible change.
            sent = term.send("2")
            digit.append((term.read_until(b"2") - sent) * 1000)
            term.drain(0.01)
            term.send("\x7f")
            term.drain(0.02)
        results["digit in a number field ms"] = (statistics.median(digit),
                                                 percentile(digit, 99))
        for key in [ENTER, ENTER, ENTER, DOWN, ENTER]:
            term.send(key)
            time.sleep(0.2)
        term.read_until(b"Review")
        term.drain()
        menu, back = [], []
        for i in range(args.keys // 2):
            sent = term.send(F1)
            menu.append((term.read_until(b"Schedules") - sent) * 1000)
            term.drain(0.02)
            # A lone Esc is told from the start of a key's sequence only after a short pause.
            sent = term.send(ESC)
            back.append((term.read_until(b"Review") - sent) * 1000)
            term.drain(0.02)
        results["F1, whole screen redrawn ms"] = (statistics.median(menu), percentile(menu, 99))
        results["Esc, whole screen redrawn ms"] = (statistics.median(back), percentile(back, 99))
        results["peak RSS kB (pty run)"] = peak_rss_kb(term.pid)
    finally:
        term.close()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--data-tool", required=True)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--keys", type=int, default=300)
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    with tempfile.TemporaryDirectory() as tmp:
        for run in ("tmux", "pty", "week", "start", "echo", "clock"):
            season = os.path.join(tmp, run)
            subprocess.run([args.data_tool, "new", season], check=True, capture_output=True)
        idle = measure_idle(args, os.path.join(tmp, "tmux"))
        latency = measure_pty(args, os.path.join(tmp, "pty"))
        week = measure_week(args, os.path.join(tmp, "week"))
        startup = measure_startup(args, os.path.join(tmp, "start"))
        versus = measure_first_frame_vs_echo(args, os.path.join(tmp, "echo"))
        clock = measure_clock(args, os.path.join(tmp, "clock"), args.seconds)
    report(args, idle, latency, week, startup, versus, clock)


def report(args, idle, latency, week, startup, versus, clock):
    print(f"Idle over {args.seconds:.0f} s (CPU % of one core; bytes to the terminal per second;"
          " least possible bytes per second: changed cells plus one cursor address)")
    clock_cpu = idle.get("tty-clock -s", (None,))[0]
    for name, value in idle.items():
        if not isinstance(value, tuple):
            print(f"  {name:24s} {value}")
            continue
        cpu, rate, least = value
        least_text = f"{least:7.1f}" if least is not None else "      -"
        ratio = f"{rate / least:5.2f}x" if least else "    - "
        target = ""
        if not name.startswith("tty-clock"):
            cpu_ok = cpu < 0.2 and (clock_cpu is None or cpu <= clock_cpu)
            bytes_ok = rate == 0 or (least and rate <= 1.5 * least)
            target = (f"   [cpu < 0.2% and <= tty-clock: {'met' if cpu_ok else 'NOT MET'};"
                      f" bytes <= 1.5x least: {'met' if bytes_ok else 'NOT MET'}]")
        print(f"  {name:24s} cpu {cpu:6.3f}%   bytes/s {rate:8.1f}   least {least_text}"
              f"   {ratio}{target}")
    print("Key latency (pseudo-terminal) and start-up, ms")
    for name, value in latency.items():
        if isinstance(value, tuple):
            if name.startswith("Esc"):
                target = "not a target: a lone Esc is told from a key's sequence after 25 ms"
            else:
                target = f"median < 5 ms: {'met' if value[0] < 5 else 'NOT MET'}"
            print(f"  {name:32s} median {value[0]:6.2f}   p99 {value[1]:6.2f}   [{target}]")
        else:
            print(f"  {name:32s} {value:.1f}")
    print("Start-up (pseudo-terminal)")
    frame = startup["full frame bytes"]
    for name, value in startup.items():
        target = ""
        if name.startswith("first frame"):
            target = f"   [p50 < 5 ms: {'met' if value < 5 else 'NOT MET'}]"
        elif name == "start-up bytes":
            # The terminal's mode strings (alternate screen, keypad, mouse) come on top.
            ok = value <= frame + 200
            target = (f"   [one full frame and the mode strings, <= {frame} + 200:"
                      f" {'met' if ok else 'NOT MET'}]")
        print(f"  {name:32s} {value:.1f}{target}" if isinstance(value, float)
              else f"  {name:32s} {value}{target}")
    print("The first frame next to /bin/echo through the same pseudo-terminal, interleaved")
    for name, value in versus.items():
        target = ""
        if name.startswith("first frame / echo"):
            target = f"   [<= 1.25: {'met' if value <= 1.25 else 'NOT MET'}]"
        elif name.startswith("first frame bytes"):
            target = f"   [< 1000: {'met' if value < 1000 else 'NOT MET'}]"
        shown = f"{value:.3f}" if isinstance(value, float) else str(value)
        print(f"  {name:40s} {shown}{target}")
    print(f"The clock on the data entry screen over {args.seconds:.0f} s")
    for name, value in clock.items():
        if isinstance(value, tuple):
            target = f"median <= 5 ms: {'met' if value[0] <= 5 else 'NOT MET'}"
            print(f"  {name:32s} median {value[0]:6.2f}   p99 {value[1]:6.2f}   [{target}]")
        elif name == "wake-ups a second":
            print(f"  {name:32s} {value:.2f}   [<= 1.05: {'met' if value <= 1.05 else 'NOT MET'}]")
        else:
            print(f"  {name:32s} {value}")
    print("A whole week by keys (start-up, data entry of 28 teams, game selection, 14 spreads,"
          " 4 bets, plays, exit)")
    for name, value in week.items():
        target = ""
        if name.startswith("peak RSS"):
            target = f"   [< 8 MB: {'met' if value < 8 * 1024 else 'NOT MET'}]"
        print(f"  {name:32s} {value}{target}")


if __name__ == "__main__":
    sys.exit(main())
