"""The image and resource sets as the page calls them: images from RGBA bytes and from image
files (bytes, or a path inside the file scope), read back, released, capped per page and gone
with the page."""

import base64
import json
import struct
import zlib

from page_calls import call, check_rows, invalid
from test_permissions_and_commands import SaveDialog, forbidden

RED_GREEN = [255, 0, 0, 255, 0, 255, 0, 128]   # 2 x 1, straight RGBA


def png(width, height, rgb_rows):
    """A plain RGB PNG (no alpha): the decoder must make it opaque."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(row) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def bytes_call(app, command, data, headers):
    return call(app, command, f"new Uint8Array({json.dumps(list(data))})",
                json.dumps({"headers": headers}))


def rgba_of(app, image):
    answer = call(app, "kv/image/pixel_data", json.dumps({"id": image}))
    return list(base64.b64decode(answer["value"]))


def test_image_and_resource_commands(page, display, tmp_path):
    i = "kv/image/"
    made = bytes_call(page, i + "from_pixels", RED_GREEN, {"width": 2, "height": 1})
    image = made["value"]
    assert rgba_of(page, image) == RED_GREEN

    decoded = bytes_call(page, i + "decode_bytes", png(1, 2, [[10, 20, 30], [40, 50, 60]]), {})["value"]
    assert rgba_of(page, decoded) == [10, 20, 30, 255, 40, 50, 60, 255]

    check_rows(page, [
        (i + "pixel_size", json.dumps({"id": image}), {"width": 2, "height": 1}),
        (i + "pixel_size", json.dumps({"id": decoded}), {"width": 1, "height": 2}),
        (i + "pixel_size", "{ id: 987654 }", lambda a: a == {"error": "resource 987654 not found"}),
        (i + "pixel_size", "{ id: -1 }", invalid(i + "pixel_size", "id")),
        (i + "pixel_data", "{}", invalid(i + "pixel_data", "id")),
        (i + "from_pixels", "{ width: 1, height: 1 }", invalid(i + "from_pixels", "bytes")),
        (i + "decode_bytes", "{}", invalid(i + "decode_bytes", "bytes")),
        (i + "decode_path", "{}", invalid(i + "decode_path", "path")),
    ])
    for data, headers, key in [(RED_GREEN, {"width": 1, "height": 1}, "bytes"),
                               (RED_GREEN, {"width": 0, "height": 2}, "bytes"),
                               (RED_GREEN, {"width": 2}, "height"),
                               (RED_GREEN, {"width": 2.5, "height": 1}, "width")]:
        answer = bytes_call(page, i + "from_pixels", data, headers)
        assert answer.get("error", "").startswith(invalid(i + "from_pixels", key)), (headers, answer)
    assert "cannot be decoded" in bytes_call(page, i + "decode_bytes", b"not an image", {})["error"]

    # Reading an image file is bounded by the file scope, as writing is.
    elsewhere = tmp_path / "elsewhere.png"
    elsewhere.write_bytes(png(1, 1, [[1, 2, 3]]))
    assert call(page, i + "decode_path", json.dumps({"path": str(elsewhere)})) == forbidden(elsewhere)
    picture = tmp_path / "picture.png"
    assert SaveDialog(page, display, "picture.png").choose(picture) == {"value": str(picture)}
    assert "cannot read" in call(page, i + "decode_path", json.dumps({"path": str(picture)}))["error"]
    picture.write_bytes(png(1, 1, [[1, 2, 3]]))
    from_path = call(page, i + "decode_path", json.dumps({"path": str(picture)}))["value"]
    assert rgba_of(page, from_path) == [1, 2, 3, 255]

    # Release: the id is gone, a second release says so.
    r = "kv/resource/release"
    assert call(page, r, json.dumps({"id": image})) == {"value": None}
    assert call(page, r, json.dumps({"id": image})) == {"error": f"resource {image} not found"}
    assert call(page, i + "pixel_size", json.dumps({"id": image})) == {
        "error": f"resource {image} not found"}
    assert call(page, r, "{}")["error"].startswith(invalid(r, "id"))


def test_a_page_holds_a_bounded_number_and_loses_them_when_it_unloads(page):
    made = page.probe.eval("""
        const shell = window.__KELVO_SHELL__;
        const one = new Uint8Array([1, 2, 3, 4]);
        const ids = [];
        for (;;) {
          try { ids.push(await shell.invoke('kv/image/from_pixels', one, { headers: { width: 1, height: 1 } })); }
          catch (error) { return { count: ids.length, first: ids[0], error: String(error) }; }
          if (ids.length > 5000) return { count: ids.length };
        }""", timeout=60)
    assert made["count"] == 512
    assert "too many resources" in made["error"]

    page.probe.eval("window.__old = true; location.reload(); return true")
    page.probe.wait_for("return !window.__old && Boolean(window.__KELVO_SHELL__)"
                        " && document.readyState === 'complete'", what="the reloaded page")
    assert call(page, "kv/image/pixel_size", json.dumps({"id": made["first"]})) == {
        "error": f"resource {made['first']} not found"}
    assert "value" in bytes_call(page, "kv/image/from_pixels", [1, 2, 3, 4], {"width": 1, "height": 1})
