"""What the demo script tells a newcomer before it builds anything."""

import os
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_demo_without_a_graphical_session_says_what_it_needs_before_building():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run([str(ROOT / "scripts" / "run")], env=env, capture_output=True,
                            text=True, timeout=30)
    assert result.returncode == 1
    assert "no graphical session" in result.stderr
    assert "notification daemon" in result.stderr
    assert "setup:" not in result.stdout + result.stderr  # nothing was installed or built
