"""Opening a file and writing to it, as the page calls them: only a path picked in a save
dialog, each write leaving the whole file written so far, nothing but the file beside it."""

import json

from page_calls import call, invalid
from test_permissions_and_commands import SaveDialog, forbidden


def write(app, file_id, data):
    return call(app, "kv/fs/write", f"new Uint8Array({json.dumps(list(data))})",
                json.dumps({"headers": {"id": file_id}}))


def test_open_and_write(page, display, tmp_path):
    f = "kv/fs/"
    target = tmp_path / "saved" / "notes.txt"
    target.parent.mkdir()
    assert call(page, f + "open", json.dumps({"path": str(target)})) == forbidden(target)
    assert SaveDialog(page, display, "notes.txt").choose(target) == {"value": str(target)}

    opened = call(page, f + "open", json.dumps({"path": str(target)}))["value"]
    assert not target.exists()   # opening alone writes nothing
    # Sent without waiting in between: they land in the order sent.
    answers = page.probe.eval(f"""
        const shell = window.__KELVO_SHELL__;
        const parts = ['one ', 'two ', '셋'].map((text) => new TextEncoder().encode(text));
        return await Promise.all(parts.map((bytes) =>
          shell.invoke('kv/fs/write', bytes, {{ headers: {{ id: {opened} }} }})));""")
    assert answers == [4, 4, 3]
    assert target.read_text() == "one two 셋"

    appended = call(page, f + "open", json.dumps({"path": str(target), "append": True}))["value"]
    assert write(page, appended, b"!") == {"value": 1}
    assert target.read_text() == "one two 셋!"
    assert sorted(p.name for p in target.parent.iterdir()) == ["notes.txt"]

    assert call(page, "kv/resource/release", json.dumps({"id": opened})) == {"value": None}
    assert write(page, opened, b"x") == {"error": f"resource {opened} not found"}
    image = call(page, "kv/image/from_pixels", "new Uint8Array([1, 2, 3, 4])",
                 json.dumps({"headers": {"width": 1, "height": 1}}))["value"]
    assert write(page, image, b"x") == {"error": f"resource {image} is not an open file"}

    for command, args, options, key in [
            (f + "open", "{}", "{}", "path"),
            (f + "open", json.dumps({"path": str(target), "append": "yes"}), "{}", "append"),
            (f + "write", json.dumps({"id": appended}), "{}", "bytes"),
            (f + "write", "new Uint8Array([1])", json.dumps({"headers": {}}), "id")]:
        answer = call(page, command, args, options)
        assert answer.get("error", "").startswith(invalid(command, key)), (command, answer)
    assert target.read_text() == "one two 셋!"
