"""What `cmake --install` puts in place for the desktop: the program, its desktop file and
AppStream metainfo named by the identifier, and the hicolor icons."""

import subprocess
import xml.etree.ElementTree as ElementTree

import gi
import pytest

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

import kelvo_harness as harness

ID = harness.IDENTIFIER


def install(prefix):
    subprocess.run(["cmake", "--install", str(harness.build_dir()), "--prefix", str(prefix)],
                   check=True, capture_output=True)
    return prefix / "share" / "applications" / f"{ID}.desktop"


def test_install_lays_out_the_desktop_integration(tmp_path):
    install(tmp_path)
    share = tmp_path / "share"
    assert (tmp_path / "bin" / "kelvo-messenger").is_file()

    desktop = share / "applications" / f"{ID}.desktop"
    subprocess.run(["desktop-file-validate", str(desktop)], check=True)
    entries = dict(line.split("=", 1) for line in desktop.read_text().splitlines() if "=" in line)
    assert entries["Name"] == "Kelvo Messenger"
    assert entries["Icon"] == ID
    assert entries["StartupWMClass"] == ID  # the program's prgname, so windows match it

    metainfo = share / "metainfo" / f"{ID}.metainfo.xml"
    subprocess.run(["appstreamcli", "validate", "--no-net", str(metainfo)], check=True, capture_output=True)
    component = ElementTree.parse(metainfo).getroot()
    assert component.findtext("id") == ID
    assert component.findtext("name") == "Kelvo Messenger"
    assert component.find("developer").findtext("name") == "quillarn"
    assert component.find("releases/release").get("version") == "0.1.25"
    assert component.findtext("launchable") == f"{ID}.desktop"

    for size in (16, 24, 32, 48, 64, 128, 256, 512):
        assert (share / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{ID}.png").is_file()
    assert (share / "icons" / "hicolor" / "scalable" / "apps" / f"{ID}.svg").is_file()


@pytest.mark.parametrize("folder", ["plain", "with space", 'odd $`"'],
                         ids=["plain", "space", "reserved-characters"])
def test_the_desktop_file_starts_the_installed_program_without_it_on_path(tmp_path, folder):
    prefix = tmp_path / folder
    desktop = install(prefix)
    subprocess.run(["desktop-file-validate", str(desktop)], check=True)
    # GLib drops an entry whose program it cannot find; a fresh prefix's bin/ is not on PATH.
    saved = GLib.getenv("PATH")
    GLib.setenv("PATH", "/usr/bin:/bin", True)
    try:
        entry = Gio.DesktopAppInfo.new_from_filename(str(desktop))
    finally:
        GLib.setenv("PATH", saved, True)
    assert entry is not None
    ok, argv = GLib.shell_parse_argv(entry.get_commandline())
    assert argv == [str(prefix / "bin" / "kelvo-messenger")]
