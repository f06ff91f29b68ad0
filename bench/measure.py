#!/usr/bin/env python3
"""Measures the real linesmith binary in a terminal, next to tty-clock.

Idle CPU and terminal output are measured in tmux (pipe-pane records every byte the
program writes to its terminal); key latency and start-up over a pseudo-terminal this
script opens itself, where the time of each byte is seen directly.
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
        self.run("send-keys", "-t", name, "-l", keys)

    def screen(self, name):
        return self.run("capture-pane", "-p", "-t", name)

    def wait_for(self, name, text, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if text in self.screen(name):
                return True
            time.sleep(0.05)
        raise RuntimeError(f"'{text}' did not appear on {name}:\n{self.screen(name)}")

    def kill(self):
        self.run("kill-server", check=False)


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
    """CPU share of one core, bytes per second, and the least bytes per second possible."""
    start_size = os.path.getsize(log)
    start_cpu = cpu_seconds(pid)
    changed_cells = 0
    updates = 0
    previous = tmux.screen(name) if screen_sample else None
    end = time.time() + seconds
    while time.time() < end:
        time.sleep(0.2)
        if screen_sample:
            now = tmux.screen(name)
            diff = sum(a != b for la, lb in zip(previous.splitlines(), now.splitlines())
                       for a, b in zip(la.ljust(80), lb.ljust(80)))
            if diff:
                changed_cells += diff
                updates += 1
            previous = now
    cpu = cpu_seconds(pid) - start_cpu
    written = os.path.getsize(log) - start_size
    # One cursor move to the changed cells ("\x1b[23;75H", 8 bytes) plus one byte a cell.
    least = (changed_cells + 8 * updates) / seconds if screen_sample else None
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


class Pty:
    """The program on a pseudo-terminal of 80x25, with every byte's arrival time."""

    def __init__(self, argv, cwd):
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(cwd)
            os.environ["TERM"] = "xterm-256color"
            os.environ["LINESMITH_SOUND"] = "off"
            os.execv(argv[0], argv)
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.pid, self.fd = pid, fd
        self.buffer = b""

    def read_until(self, marker, timeout=5):
        """Reads until marker is in the bytes read since the call; returns the time."""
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
                    return time.perf_counter()
        raise RuntimeError(f"{marker!r} not seen; last bytes {seen[-200:]!r}")

    def drain(self, quiet=0.2):
        while True:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                return
            try:
                os.read(self.fd, 65536)
            except OSError:
                return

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
        for run in ("tmux", "pty"):
            season = os.path.join(tmp, run)
            subprocess.run([args.data_tool, "new", season], check=True, capture_output=True)
        idle = measure_idle(args, os.path.join(tmp, "tmux"))
        latency = measure_pty(args, os.path.join(tmp, "pty"))
    print(f"Idle over {args.seconds:.0f} s (CPU % of one core; bytes to the terminal per second;"
          " least possible bytes per second)")
    for name, value in idle.items():
        if isinstance(value, tuple):
            cpu, rate, least = value
            least_text = f"{least:7.1f}" if least is not None else "      -"
            print(f"  {name:24s} cpu {cpu:6.3f}%   bytes/s {rate:8.1f}   least {least_text}")
        else:
            print(f"  {name:24s} {value}")
    for name, value in latency.items():
        if isinstance(value, tuple):
            print(f"  {name:32s} median {value[0]:6.2f}   p99 {value[1]:6.2f}")
        else:
            print(f"  {name:32s} {value:.1f}")


if __name__ == "__main__":
    sys.exit(main())
