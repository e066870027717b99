"""The development server as the desktop tests use it: started on a free loopback port with
its test controls, and a way to sign the program in without typing into its window."""

import json
import os
import subprocess
import urllib.request

import kelvo_harness as harness


class DevServer:
    def __init__(self, update_server=False, extra_args=()):
        self.process = subprocess.Popen(
            ["node", os.path.join(harness.REPO, "devserver", "src", "main.js"), "--host",
             "127.0.0.1", "--port", "0", "--test-controls", *extra_args]
            + (["--update-server"] if update_server else []),
            env=dict(os.environ, KELVO_DEVSERVER_EXIT_WITH_STDIN="1"),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        if not line:
            harness.stop_process(self.process)
            raise RuntimeError("the development server did not start")
        listening = json.loads(line)
        self.url = listening["url"]
        # With update_server: the HTTPS update server and the certificate file to trust.
        self.update_url = listening.get("updateUrl")
        self.update_ca_file = listening.get("updateCaFile")

    def control(self, path, body=None):
        request = urllib.request.Request(
            f"{self.url}/__test/{path}", method="POST" if body is not None else "GET",
            data=json.dumps(body).encode() if body is not None else None,
            headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.loads(answer.read() or b"{}")

    def probe_env(self):
        """The environment that makes a test build's page use this server."""
        return {"KELVO_PROBE_ENDPOINTS": json.dumps(
            {"defaultServerUrl": self.url, "directoryUrl": self.url})}

    def sign_in(self, app, email, path):
        """Leaves the page's storage as a sign-in as `email` would, then loads `path`."""
        session = self.control("tokens", {"email": email})
        app.probe.wait_for("return location.href.startsWith('kelvo://app/')", what="the page")
        app.probe.eval(
            f"localStorage.setItem('accessToken', {json.dumps(session['accessToken'])});"
            f"localStorage.setItem('user', {json.dumps(json.dumps(session['user']))});"
            f"localStorage.setItem('serverUrl', {json.dumps(self.url)});"
            f"location.assign({json.dumps(path)}); return true")
        return session

    def stop(self):
        self.process.stdin.close()
        harness.stop_process(self.process)
