"""What `cmake --install` puts in place for the desktop: the program, its desktop file and
AppStream metainfo named by the identifier, and the hicolor icons."""

import subprocess
import xml.etree.ElementTree as ElementTree

import kelvo_harness as harness

ID = harness.IDENTIFIER


def test_install_lays_out_the_desktop_integration(tmp_path):
    subprocess.run(["cmake", "--install", str(harness.build_dir()), "--prefix", str(tmp_path)],
                   check=True, capture_output=True)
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
