"""scripts/bench: the program, a bare web-view host and Chromium side by side, round by round,
on the same built page and development server, timed from the screen. See docs/benchmark.md
for how each figure is taken and how to read the table."""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime, timezone
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "desktop"))

import kelvo_harness as harness  # noqa: E402
from dev_server import DevServer  # noqa: E402

import page  # noqa: E402
import sampling  # noqa: E402
import seed  # noqa: E402
from chromium_host import CHROMIUM, ChromiumHost  # noqa: E402
from screen import Screen  # noqa: E402
from hosts import BareHost, ProgramHost  # noqa: E402

# opened: the CPU sample right after a screen has opened; rest: the one after that. The engine's
# slowest periodic work (the web process's memory monitor) comes every 30 s, so a shorter sample
# at rest would show it or not by chance.
FULL = dict(rounds=3, sizes=[5, 1000, 10000], live=17, long=100_000, opened=10.0, rest=30.0, other_policy=True,
            chromium=True)
QUICK = dict(rounds=1, sizes=[5, 200], live=3, long=20_000, opened=1.0, rest=0.5, other_policy=False,
             chromium=False)


class Results:
    def __init__(self):
        self.values = {}   # (metric, host label) -> [values]
        self.metrics = []  # in the order first seen

    def add(self, metric, host, *values):
        if metric not in self.metrics:
            self.metrics.append(metric)
        self.values.setdefault((metric, host), []).extend(v for v in values if v is not None)

    def get(self, metric, host):
        return self.values.get((metric, host), [])


def idle_figures(results, host, screen, plan):
    """CPU over the seconds after the screen opened, then at rest, then the memory held."""
    results.add(f"CPU in the {plan['opened']:.0f} s after {screen} opens (ms/s)", host.label,
                sampling.cpu_ms_per_s(host.pid, plan["opened"]))
    results.add(f"CPU at rest, {screen} (ms/s)", host.label, sampling.cpu_ms_per_s(host.pid, plan["rest"]))
    results.add(f"PSS, {screen} (MB)", host.label, sampling.pss_mb(host.pid))


def on_screen_after(screen, since_ms, what):
    """ms from since_ms to the screen showing the change, or None (left out of the figure) when
    the screen did not change: a benchmark reports, it does not fail."""
    shown = screen.shown_at(since_ms)
    if shown is None:
        print(f"  {what}: the screen did not change; left out", file=sys.stderr, flush=True)
        return None
    return shown - since_ms


def live_latencies(host, screen, server, room_id, count, samples):
    """ms from another user's message leaving here to its row on screen, `samples` times."""

    def inject(mark):
        server.control("mqtt/inject", {"topic": f"rooms/{room_id}/chat", "payload": {
            "type": "text", "senderUserId": seed.WRITER["id"], "senderDisplayName": seed.WRITER["displayName"],
            "senderAvatarUrl": None, "body": f"{mark} 새 메시지",
            "sentAt": datetime.now(timezone.utc).isoformat().replace("+00:00", "Z")}})

    # The room's live connection subscribes after the room opens (the log was cleared before).
    harness.wait_until(lambda: any(
        event["type"] == "subscribe" and not event["clientId"].startswith("notify-")
        and {"topic": f"rooms/{room_id}/chat", "qos": 0} in event["subscriptions"]
        for event in server.control("mqtt/log")["events"]), timeout=60, what=f"the room of {count} to subscribe")
    # One message first, not counted. Its mark must not begin with a counted one's: the page
    # finds a mark's first row, and a scrolled-away "…-99999" would be taken for "…-9".
    inject(f"bench-live-{count}-first")
    host.eval(page.live_row_shown(f"bench-live-{count}-first", 60000), timeout=70)
    latencies = []
    for i in range(samples):
        mark = f"bench-live-{count}-{i}"
        screen.record()
        sent = time.time() * 1000
        inject(mark)
        host.eval(page.live_row_shown(mark, 30000), timeout=40)
        latencies.append(on_screen_after(screen, sent, f"live message {i}, room of {count}"))
    return latencies


def enter_room(host, screen, name, mark):
    screen.record()
    clicked = host.eval(page.enter_room(name, mark, 120000), timeout=130)
    return on_screen_after(screen, clicked, name)


def run_host(host, root, display, bus, server, screen, plan, results):
    screen.record()
    host.pid = None  # set once the host's process exists: from then on it must be stopped
    try:
        host.start(root, display, bus, server)
        harness.wait_until(lambda: host.eval(page.login_shown(), timeout=10), timeout=120,
                           interval=0.02, what="the login screen")
        results.add("process start to login screen on screen (ms)", host.label,
                    on_screen_after(screen, host.started_at, "login screen"))
        idle_figures(results, host, "the login screen", plan)

        if not host.eval(page.focus_email()):
            raise RuntimeError("the email field took no focus")
        screen.record()
        typed = screen.keys("a", "b", "c", "d")
        try:
            host.eval(page.field_holds("abcd"))
        except harness.ProbeError as error:  # the keys went elsewhere: no figure, the rest goes on
            print(f"  typing: {error}", file=sys.stderr, flush=True)
        results.add("4 keys typed to their letters on screen (ms)", host.label,
                    on_screen_after(screen, typed, "typing"))

        first_room = f"방 {plan['sizes'][0]}"
        getattr(host, "before_sign_in", lambda: None)()
        if not host.eval(page.ready_to_sign_in(seed.READER["email"], seed.READER["password"])):
            raise RuntimeError("the password field took no focus")
        screen.record()
        pressed = screen.keys("Return")
        host.eval(page.room_list_shown(first_room), timeout=40)
        results.add("sign-in (Return) to room list on screen (ms)", host.label,
                    on_screen_after(screen, pressed, "sign-in"))
        idle_figures(results, host, "the room list", plan)

        for room_id, count in enumerate(plan["sizes"], start=1):
            server.control("mqtt/log/clear", {})
            results.add(f"enter room of {count} to last message on screen (ms)", host.label,
                        enter_room(host, screen, f"방 {count}", seed.last_mark(count)))
            idle_figures(results, host, f"a room of {count}", plan)
            results.add(f"live message to its row on screen, room of {count} (ms)", host.label,
                        *live_latencies(host, screen, server, room_id, count, plan["live"]))
            host.eval(page.back_to_room_list(first_room))
        long_mark = seed.long_text(plan["long"])[-12:].strip()
        results.add(f"open a message of {plan['long']:,} characters to its end on screen (ms)", host.label,
                    enter_room(host, screen, "긴 글", long_mark))
    finally:
        if host.pid is not None:
            host.stop()
        server.control("reset", {})


def summary(values):
    if not values:
        return "–"
    return f"{statistics.median(values):.0f} ({min(values):.0f}–{max(values):.0f}) n={len(values)}" \
        if len(values) > 3 else f"{statistics.median(values):.0f} ({min(values):.0f}–{max(values):.0f})"


def ratio(a, b):
    if not a or not b or statistics.median(b) == 0:
        return "–"
    value = statistics.median(a) / statistics.median(b)
    return f"{value:.2f}" if value >= 0.1 else f"{value:.3f}"


def host_table(results, hosts):
    """One column per host, then ratios of medians: the program against the bare host under the
    same policy, the bare host under the other policy against it, and the program against each
    Chromium."""
    program, bare = hosts[0].label, hosts[1].label
    chromium = [h.label for h in hosts if isinstance(h, ChromiumHost)]
    pairs = [(program, bare)] + [(h.label, bare) for h in hosts[2:] if h.label not in chromium]
    pairs += [(program, label) for label in chromium]
    header = ["figure"] + [h.label for h in hosts] + [f"{a} / {b}" for a, b in pairs]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for metric in results.metrics:
        row = [metric] + [summary(results.get(metric, h.label)) for h in hosts]
        row += [ratio(results.get(metric, a), results.get(metric, b)) for a, b in pairs]
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def page_size_table(web_dist):
    files = sorted(str(p) for p in Path(web_dist).rglob("*") if p.is_file())
    sizes = json.loads(subprocess.run(
        ["node", "-e", "const fs=require('fs'),z=require('zlib');console.log(JSON.stringify("
         "process.argv.slice(1).map(f=>{const b=fs.readFileSync(f);return [f,b.length,"
         "z.brotliCompressSync(b,{params:{[z.constants.BROTLI_PARAM_QUALITY]:11}}).length]})))", *files],
        check=True, capture_output=True, text=True, timeout=120).stdout)
    scripts = [s for s in sizes if s[0].endswith(".js")]
    main = max(scripts, key=lambda s: s[1]) if scripts else None
    lines = ["| embedded page | raw (kB) | Brotli (kB) |", "|---|---|---|",
             f"| all {len(sizes)} files | {sum(s[1] for s in sizes) / 1000:.0f} | {sum(s[2] for s in sizes) / 1000:.0f} |"]
    if main:
        lines.append(f"| largest script ({Path(main[0]).name}) | {main[1] / 1000:.0f} | {main[2] / 1000:.0f} |")
    return "\n".join(lines)


def startup_table(binary, quick):
    reps = 1 if quick else 5
    out = subprocess.run([str(binary), "--benchmark_format=json", f"--benchmark_repetitions={reps}",
                          f"--benchmark_min_time={0.01 if quick else 0.2}"],
                         check=True, capture_output=True, text=True, timeout=300).stdout
    times = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("run_type", "iteration") == "iteration":
            times.setdefault(entry["run_name"] if "run_name" in entry else entry["name"], []).append(entry["real_time"])
    reference = times.pop("reference_brotli_decode")
    lines = ["| start-up work | µs | / reference |", "|---|---|---|",
             f"| reference: Brotli-decode every page file | {summary(reference)} | 1.00 |"]
    for name, values in times.items():
        lines.append(f"| {name.replace('_', ' ')} | {summary(values)} | {ratio(values, reference)} |")
    return "\n".join(lines)


ENDING_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def end_on_signal(number, _frame):
    """Unwinds like an error, so that every `finally` below stops what it started: the private
    Xvfb and session bus, the server and the host running at the time would otherwise outlive a
    benchmark that is told to end."""
    for each in ENDING_SIGNALS:  # a second signal must not cut the clean-up short
        signal.signal(each, signal.SIG_IGN)
    raise SystemExit(128 + number)


def main():
    for number in ENDING_SIGNALS:
        signal.signal(number, end_on_signal)
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--quick", action="store_true", help="one short round, only to prove the bench works")
    parser.add_argument("--rounds", type=int)
    parser.add_argument("--live", type=int, help="live messages per room and round")
    parser.add_argument("--no-chromium", action="store_true", help="leave out the Chromium columns")
    parser.add_argument("--no-other-policy", action="store_true", help="leave out the bare host under the other policy")
    parser.add_argument("--out", help="also write the tables to this file")
    args = parser.parse_args()
    plan = dict(QUICK if args.quick else FULL)
    if args.rounds:
        plan["rounds"] = args.rounds
    if args.live:
        plan["live"] = args.live
    build = Path(args.build_dir).resolve()
    os.environ["KELVO_BUILD_DIR"] = str(build)
    bare_binary = build / "bench" / "kelvo-bare-host"

    off = subprocess.run([str(bare_binary), "--print-policy"], capture_output=True, text=True,
                         timeout=30).stdout.strip() == "off"
    hosts = [ProgramHost(f"program (compositing {'off' if off else 'on'})"),
             BareHost(f"bare host, compositing {'off' if off else 'on'}", bare_binary, "auto")]
    if plan["other_policy"] and not args.no_other_policy:
        hosts.append(BareHost(f"bare host, compositing {'on' if off else 'off'}", bare_binary, "flip"))
    if plan["chromium"] and not args.no_chromium and Path(CHROMIUM).exists():
        hosts += [ChromiumHost("Chromium, GPU process", []), ChromiumHost("Chromium, --disable-gpu", ["--disable-gpu"])]

    started = time.monotonic()
    results = Results()
    with tempfile.TemporaryDirectory(prefix="kelvo-bench-") as tmp:
        seed_file = Path(tmp) / "seed.json"
        seed_file.write_text(json.dumps(seed.build(plan["sizes"], plan["long"]), ensure_ascii=False))
        # Just larger than the windows (1000 × 720), so that a grab of the whole screen is cheap.
        display = bus = server = screen = None
        try:
            display = harness.Display(1024, 768)
            bus = harness.SessionBus()
            server = DevServer(extra_args=["--seed", str(seed_file), "--web-dist", str(build / "web-dist")])
            screen = Screen(build / "bench" / "kelvo-screen-watch", display)
            for round_number in range(plan["rounds"]):
                # The order turns every round, so no host always runs first or last.
                turn = round_number % len(hosts)
                for host in hosts[turn:] + hosts[:turn]:
                    print(f"round {round_number + 1}/{plan['rounds']}: {host.label}", file=sys.stderr, flush=True)
                    run_host(host, Path(tmp) / f"r{round_number}-{hosts.index(host)}", display, bus, server,
                             screen, plan, results)
        finally:
            if screen:
                screen.stop()
            if server:
                server.stop()
            if bus:
                bus.stop()
            if display:
                display.stop()

    tables = "\n\n".join([
        f"{plan['rounds']} round(s), interleaved; median (min–max) over rounds; "
        f"live-message latencies pooled over rounds; {time.monotonic() - started:.0f} s",
        host_table(results, hosts), page_size_table(build / "web-dist"),
        startup_table(build / "bench" / "kelvo-startup-bench", args.quick)])
    print(tables)
    if args.out:
        Path(args.out).write_text(tables + "\n")


if __name__ == "__main__":
    main()
