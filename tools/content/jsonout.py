"""Writes JSON the way the content files are kept: two-space indents, short lists and small objects on
one line, numbers rounded so that regenerating gives byte-identical files. Also writes the small
generated images (PNG, 8-bit RGBA, fixed compression, so they too come out byte-identical)."""

import json
import os
import struct
import zlib


def _round(value):
    if isinstance(value, float):
        r = round(value, 4)
        if r == 0:
            return 0
        return int(r) if r == int(r) else r
    if isinstance(value, list):
        return [_round(v) for v in value]
    if isinstance(value, dict):
        return {k: _round(v) for k, v in value.items()}
    return value


def _inline(value, limit=100):
    text = json.dumps(value, separators=(", ", ": "))
    return text if len(text) <= limit and "\n" not in text else None


def _packed(value, indent):
    """A long list of numbers or short lists, as many to a line as fit."""
    pad = "  " * (indent + 1)
    lines, line = [], ""
    for item in value:
        text = json.dumps(item, separators=(",", ":"))
        if line and len(pad) + len(line) + len(text) + 1 > 100:
            lines.append(pad + line)
            line = ""
        line += text + ","
    lines.append(pad + line.rstrip(","))
    return "[\n" + "\n".join(lines) + "\n" + "  " * indent + "]"


def _dump(value, indent, packed=False):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, (dict, list)):
        flat = _inline(value, 100 - len(pad))
        if flat is not None:
            return flat
        if packed and isinstance(value, list) and all(not isinstance(v, dict) for v in value):
            return _packed(value, indent)
        if isinstance(value, dict):
            items = [f"{inner}{json.dumps(k)}: {_dump(v, indent + 1, packed)}" for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        items = [f"{inner}{_dump(v, indent + 1, packed)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def write(root, relative, value, packed=False):
    """packed: long lists of plain values (a mesh's vertices) fill each line instead of one a line."""
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = _dump(_round(value), 0, packed) + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def write_png(root, relative, width, height, rgba):
    """rgba: bytes, rows top to bottom, four bytes a pixel."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)
