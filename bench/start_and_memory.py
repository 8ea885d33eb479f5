#!/usr/bin/env python3
"""Start to first frame, and the peak memory of a full play, of the real
program in a window. Run under a display, e.g. on two cores:

    xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 0,1 \
        python3 bench/start_and_memory.py build-rel/menagerie [runs]

Start: from the program's launch to its log line saying the first frame is
on the screen, median of the runs. Memory: the peak resident size of one
full play (bench/scripts/full_play.txt, about 110 seconds in real time),
and what was resident at the highest of its samples, library by library
(libLLVM and swrast are Mesa's software GL), the heap and other anonymous
memory."""
import collections
import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))


def start_ms(program, scratch):
    script = os.path.join(scratch, "one-frame.txt")
    with open(script, "w") as f:
        f.write("wait 0.1\n")
    began = time.monotonic()
    p = subprocess.Popen([program, "--window-visible", "--script", script, "--verbose",
                          "--data-dir", scratch], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    shown = None
    for line in p.stderr:
        if shown is None and "first frame shown" in line:
            shown = (time.monotonic() - began) * 1000
    p.wait()
    return shown


def resident_by_mapping(pid):
    """Resident kB of each mapping's file (or [heap], [anon], ...), from smaps."""
    sizes = collections.Counter()
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                fields = line.split()
                if fields[0] == "Rss:":
                    sizes[name] += int(fields[1])
                elif "-" in fields[0] and not fields[0].endswith(":"):
                    name = os.path.basename(fields[5]) if len(fields) > 5 else "[anon]"
    except OSError:
        return None
    return sizes


def peak_mb(program, scratch):
    with open(os.path.join(here, "scripts", "full_play.txt")) as f:
        text = f.read().replace("OUT", scratch)
    script = os.path.join(scratch, "full_play.txt")
    with open(script, "w") as f:
        f.write(text)
    began = time.monotonic()
    p = subprocess.Popen([program, "--window-visible", "--script", script, "--data-dir", scratch],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # What is resident, mapping by mapping, at the highest of samples taken
    # every 0.2 s (the kernel's own peak, below, can fall between two).
    top, when, parts = 0, 0.0, None
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid == p.pid:
            break
        sizes = resident_by_mapping(p.pid)
        if sizes and sum(sizes.values()) > top:
            top, when, parts = sum(sizes.values()), time.monotonic() - began, sizes
        time.sleep(0.2)
    return usage.ru_maxrss / 1024, status, top / 1024, when, parts


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with tempfile.TemporaryDirectory() as scratch:
        starts = [start_ms(program, scratch) for _ in range(runs)]
        shown = [s for s in starts if s is not None]
        if shown:
            print(f"start to first frame: median {statistics.median(shown):.0f} ms "
                  f"(min {min(shown):.0f}, max {max(shown):.0f}, {len(shown)} runs)")
        else:
            print("start to first frame: no run said so (no --verbose log line?)")
        if os.environ.get("SKIP_MEMORY") != "1":
            mb, status, sampled, when, parts = peak_mb(program, scratch)
            print(f"peak memory of a full play: {mb:.1f} MB (exit status {status >> 8})")
            if parts:
                print(f"highest sample {sampled:.1f} MB at {when:.1f} s:")
                shown = parts.most_common(8)
                for name, kb in shown:
                    print(f"  {name:32} {kb / 1024:6.1f} MB")
                rest = sum(parts.values()) - sum(kb for _, kb in shown)
                print(f"  {'the rest':32} {rest / 1024:6.1f} MB")
    with open("/proc/loadavg") as f:
        print("load:", f.read().split()[:3])


if __name__ == "__main__":
    main()
