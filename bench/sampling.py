"""Memory and CPU of a host's process tree, read from /proc."""

import os
import time
from pathlib import Path

TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


def _stat_fields(pid):
    text = Path(f"/proc/{pid}/stat").read_text()
    return text[text.rindex(")") + 2:].split()  # fields from the state on (field 3)


def process_tree(root):
    """root and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                children.setdefault(int(_stat_fields(entry)[1]), []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def names(pids):
    out = []
    for pid in pids:
        try:
            out.append(Path(f"/proc/{pid}/comm").read_text().strip())
        except OSError:
            pass
    return out


def pss_mb(root):
    """Proportional set size summed over the tree, in MB."""
    total_kb = 0
    for pid in process_tree(root):
        try:
            for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
                if line.startswith("Pss:"):
                    total_kb += int(line.split()[1])
                    break
        except OSError:
            pass
    return total_kb / 1024.0


def _cpu_ticks(pids):
    ticks = {}
    for pid in pids:
        try:
            fields = _stat_fields(pid)
            ticks[pid] = int(fields[11]) + int(fields[12])  # utime + stime
        except (OSError, ValueError, IndexError):
            pass
    return ticks


def idle_cpu_ms_per_s(root, seconds):
    """CPU time spent by the tree per second of wall time over the next `seconds`."""
    before = _cpu_ticks(process_tree(root))
    start = time.monotonic()
    time.sleep(seconds)
    after = _cpu_ticks(process_tree(root))
    elapsed = time.monotonic() - start
    spent = sum(t - before.get(pid, 0) for pid, t in after.items())
    return spent * TICK_MS / elapsed
