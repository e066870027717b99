"""The hosts measured side by side. Each starts one process tree on the shared display and
answers page scripts through `eval`, so every figure is taken the same way in each."""

import json
import os
import select
import subprocess
import time
from pathlib import Path

import kelvo_harness as harness


def private_env(root, display, bus):
    """A home and XDG folders of its own under root, as the desktop tests give the program."""
    root = Path(root)
    home = root / "home"
    for folder in (home, root / "runtime"):
        folder.mkdir(parents=True, exist_ok=True)
    os.chmod(root / "runtime", 0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
    env.update({
        "HOME": str(home), "XDG_DATA_HOME": str(home / ".local" / "share"),
        "XDG_CACHE_HOME": str(home / ".cache"), "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_RUNTIME_DIR": str(root / "runtime"), "GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1",
        "DISPLAY": display.name, "DBUS_SESSION_BUS_ADDRESS": bus.address,
        # As the harness gives the program: without it a host asks the session bus for an
        # accessibility bus, whose launcher then outlives the benchmark's bus.
        "AT_SPI_BUS_ADDRESS": f"unix:path={root / 'no-accessibility-bus'}",
    })
    return env


class ProgramHost:
    """The program's test build, driven through its probe (docs/testing.md)."""

    def __init__(self, label):
        self.label = label

    def start(self, root, display, bus, server):
        self.started_at = time.time() * 1000
        self.app = harness.App(root, display=display, bus=bus, env=server.probe_env())
        self.pid = self.app.pid

    def eval(self, script, timeout=60.0):
        return self.app.probe.eval(script, timeout=timeout)

    def stop(self):
        self.app.stop()


class BareHost:
    """bench/bare_host: one window, one web view, the page from the development server."""

    def __init__(self, label, binary, acceleration):
        self.label, self.binary, self.acceleration = label, binary, acceleration

    def start(self, root, display, bus, server):
        init = Path(root) / "init.js"
        Path(root).mkdir(parents=True, exist_ok=True)
        init.write_text("globalThis.__KELVO_TEST_ENDPOINTS__ = Object.freeze(" +
                        json.dumps({"defaultServerUrl": server.url, "directoryUrl": server.url}) + ");")
        env = private_env(root, display, bus)
        self.started_at = time.time() * 1000
        self.process = subprocess.Popen(
            [str(self.binary), server.url + "/", f"--acceleration={self.acceleration}",
             f"--init-script={init}"],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=open(Path(root) / "stderr.log", "wb"))
        self.pid = self.process.pid
        self.next_id = 0

    def eval(self, script, timeout=60.0):
        self.next_id += 1
        self.process.stdin.write((json.dumps({"id": self.next_id, "script": script}) + "\n").encode())
        self.process.stdin.flush()
        deadline = time.monotonic() + timeout
        while True:
            # An answer to an earlier request that timed out may still come first: skipped.
            ready, _, _ = select.select([self.process.stdout], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise TimeoutError("the bare host did not answer")
            line = self.process.stdout.readline()
            if not line:
                raise harness.ProbeError("the bare host ended")
            answer = json.loads(line)
            if answer.get("id") == self.next_id:
                break
        if not answer.get("ok"):
            raise harness.ProbeError(answer.get("error"))
        return answer.get("value")

    def stop(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        harness.stop_process(self.process)
