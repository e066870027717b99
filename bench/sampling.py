"""Memory and CPU of a host's process tree, read from /proc."""

import os
import time
from pathlib import Path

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


def _cpu_ns(pids):
    """Time on a CPU of every thread of the processes, in ns (the scheduler's own count, the same
    resolution for every host, where utime and stime count whole clock ticks)."""
    spent = {}
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in tasks:
            try:
                spent[(pid, tid)] = int(Path(f"/proc/{pid}/task/{tid}/schedstat").read_text().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return spent


def cpu_ms_per_s(root, seconds):
    """CPU time spent by the tree per second of wall time over the next `seconds`. A thread that
    ends meanwhile takes its time with it; one that starts counts whole."""
    before = _cpu_ns(process_tree(root))
    start = time.monotonic()
    time.sleep(seconds)
    after = _cpu_ns(process_tree(root))
    elapsed = time.monotonic() - start
    spent = sum(t - before.get(task, 0) for task, t in after.items())
    return spent / 1e6 / elapsed
