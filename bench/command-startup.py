#!/usr/bin/env python3
"""What a command costs on an empty archive: `velmora info` (no archive)
against `velmora agenda` (opens the archive and lists one day), processor
time (user + system, from the kernel's account of each child) as median and
first quartile over interleaved runs, for one build or for two side by side.

    bench/command-startup.py BUILD_DIR [OTHER_BUILD_DIR ...] [--runs N (41)]
"""
import argparse
import os
import statistics
import sys
import tempfile

parser = argparse.ArgumentParser(description="velmora info against velmora agenda on an empty archive")
parser.add_argument("builds", nargs="+", metavar="BUILD_DIR")
parser.add_argument("--runs", type=int, default=41)
options = parser.parse_args()
runs = options.runs
builds = [os.path.join(os.path.abspath(b), "velmora") for b in options.builds]
commands = {"info": ["info"], "agenda": ["agenda"]}
env = dict(os.environ, LC_ALL=os.environ.get("LC_ALL", "it_IT.UTF-8"))
devnull = os.open(os.devnull, os.O_WRONLY)


def cpu_ms(program, work, command):
    pid = os.fork()
    if pid == 0:
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execve(program, [program, "--workdir", work, "--today", "2026-05-14"] + command, env)
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        sys.exit(f"{program} {' '.join(command)} failed")
    return (usage.ru_utime + usage.ru_stime) * 1000


with tempfile.TemporaryDirectory() as work:
    cpu_ms(builds[0], work, ["status"])  # the empty archive, made once
    times = {}
    for _ in range(runs):
        for b in builds:
            for name, command in commands.items():
                times.setdefault((b, name), []).append(cpu_ms(b, work, command))

print(f"CPU ms (user+sys), {runs} interleaved runs, load {' '.join(open('/proc/loadavg').read().split()[:3])}")
for b in builds:
    med = {}
    for name in commands:
        t = times[(b, name)]
        med[name] = statistics.median(t)
        print(f"{b}  {name:7} median {med[name]:6.2f}  first quartile {statistics.quantiles(t, n=4)[0]:6.2f}")
    print(f"{b}  agenda - info: {med['agenda'] - med['info']:.2f} ms")
