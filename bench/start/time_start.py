#!/usr/bin/env python3
"""Times programs from their start until their first window is mapped on an X display.

Usage: time_start.py DISPLAY ROUNDS NAME=COMMAND [NAME=COMMAND ...]

The programs are started in turn, round after round, so that a loaded machine slows them alike.
Each start is timed from just before the process is created until the X server reports the
first top-level window mapped; the program is then ended. Prints the median of each and the
ratio of every program's median to the last one's (the bound).
"""
import ctypes
import os
import shlex
import signal
import statistics
import subprocess
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def drain(display):
    event = MapEvent()
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(event))


def time_one(display, command, env):
    drain(display)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    event = MapEvent()
    while True:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == MAP_NOTIFY and not event.override_redirect:
            break
    elapsed = time.perf_counter() - start
    process.send_signal(signal.SIGTERM)
    process.wait()
    return elapsed * 1000


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    display_name, rounds = sys.argv[1], int(sys.argv[2])
    programs = [arg.split("=", 1) for arg in sys.argv[3:]]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        sys.exit("cannot open display " + display_name)
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    env = dict(os.environ, DISPLAY=display_name)
    times = {name: [] for name, _ in programs}
    for _ in range(rounds):
        for name, command in programs:
            times[name].append(time_one(display, shlex.split(command), env))
    bound = statistics.median(times[programs[-1][0]])
    for name, _ in programs:
        median = statistics.median(times[name])
        print(f"{name:24} median {median:7.1f} ms  ratio {median / bound:5.2f}  ({len(times[name])} starts)")


if __name__ == "__main__":
    main()
