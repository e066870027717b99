"""Packs PNG files, unchanged, into an ICO or ICNS container (both store PNG images as is)."""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG file")
    return struct.unpack(">II", data[16:24])


def pack_ico(images):
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for data in images:
        width, height = png_size(data)
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return header + entries + blobs


# ICNS types that hold PNG data, by pixel size.
ICNS_TYPES = {32: b"ic11", 64: b"ic12", 128: b"ic07", 256: b"ic08", 512: b"ic09"}


def pack_icns(images):
    body = b""
    for data in images:
        width, _ = png_size(data)
        body += ICNS_TYPES[width] + struct.pack(">I", 8 + len(data)) + data
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    kind, output, *inputs = sys.argv[1:]
    images = [open(path, "rb").read() for path in inputs]
    packed = pack_ico(images) if kind == "ico" else pack_icns(images)
    with open(output, "wb") as out:
        out.write(packed)


if __name__ == "__main__":
    main()
