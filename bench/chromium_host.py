"""Debian's Chromium in app mode, the reference the goals name, driven over its DevTools pipe
(file descriptors 3 and 4, messages ended by NUL) so that no extra client library is needed."""

import fcntl
import json
import os
import select
import subprocess
import time
from pathlib import Path

import kelvo_harness as harness
from hosts import private_env

CHROMIUM = "/usr/bin/chromium"


class ChromiumHost:
    def __init__(self, label, extra_flags):
        self.label, self.extra_flags = label, extra_flags

    def start(self, root, display, bus, server):
        self.server = server
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        Path(root).mkdir(parents=True, exist_ok=True)
        flags = [f"--app={server.url}/", f"--user-data-dir={root}/profile", "--no-first-run",
                 "--no-default-browser-check", "--password-store=basic", "--window-size=1000,720",
                 "--remote-debugging-pipe", *self.extra_flags] + (["--no-sandbox"] if os.geteuid() == 0 else [])

        def pipe_as_3_and_4():
            # Moved out of the way first: either end may itself be numbered 3 or 4.
            high = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser_r, from_browser_w)]
            os.dup2(high[0], 3)
            os.dup2(high[1], 4)

        self.stderr_path = Path(root) / "stderr.log"
        self.started_at = time.time() * 1000
        self.process = subprocess.Popen([CHROMIUM, *flags], env=private_env(root, display, bus),
                                        preexec_fn=pipe_as_3_and_4, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=open(self.stderr_path, "wb"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.pid = self.process.pid
        self.next_id, self.buffer, self.session = 0, b"", None
        page = harness.wait_until(lambda: next((t for t in self.call("Target.getTargets")["targetInfos"]
                                                if t["type"] == "page"), None), timeout=30, what="Chromium's page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]

    def call(self, method, timeout=60.0, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == self.next_id:
                    if "error" in answer:
                        raise harness.ProbeError(answer["error"].get("message"))
                    return answer["result"]
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError(f"Chromium did not answer {method}")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise harness.ProbeError("Chromium ended: " + self.stderr_path.read_text(errors="replace")[-500:])
            self.buffer += chunk

    def eval(self, script, timeout=60.0):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=f"(async () => {{{script}\n}})()",
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise harness.ProbeError(result["exceptionDetails"].get("exception", {}).get("description"))
        return result["result"].get("value")

    def before_sign_in(self):
        """The login screen needs no server; from here on the page must talk to the test one, so
        the endpoints go in before its scripts and the page loads again."""
        endpoints = json.dumps({"defaultServerUrl": self.server.url, "directoryUrl": self.server.url})
        self.call("Page.enable")  # without it the script below is not run on the next document
        self.call("Page.addScriptToEvaluateOnNewDocument",
                  source=f"globalThis.__KELVO_TEST_ENDPOINTS__ = Object.freeze({endpoints});")
        self.call("Page.reload")
        harness.wait_until(lambda: self.eval("return !!globalThis.__KELVO_TEST_ENDPOINTS__ && "
                                             "!!document.querySelector('input[type=password]')"),
                           timeout=30, what="the reloaded login screen")

    def stop(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:  # already gone or not answering: the signal below ends it
            pass
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            harness.stop_process(self.process)
        for fd in (self.to_browser, self.from_browser):
            os.close(fd)
