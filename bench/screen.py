"""The screen as the benchmark sees it: bench/screen_watch grabs the X display and presses keys,
so that every host is timed from the same key press to the same pixels."""

import json
import os
import subprocess


class Screen:
    def __init__(self, binary, display):
        self.process = subprocess.Popen([str(binary)], env={**os.environ, "DISPLAY": display.name},
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def _ask(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError("the screen watcher ended")
        return json.loads(answer)

    def record(self):
        """Starts grabbing; the picture before a change is the last grab taken before it."""
        self._ask("record")

    def shown_at(self, since_ms):
        """Waits for the screen to settle, then answers the epoch ms when the last part of what
        changed since `since_ms` first showed as it is now, or None when nothing changed."""
        return self._ask(f"settle {since_ms:.3f}")["at"]

    def keys(self, *names):
        """Presses the keys (X names) on the window in the middle of the screen; the epoch ms
        before the first."""
        return self._ask("keys " + " ".join(names))["sent"]

    def stop(self):
        try:
            self.process.stdin.close()
            self.process.wait(5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
