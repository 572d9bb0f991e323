"""Writes JSON the way the content files are kept: two-space indents, short lists and small objects on
one line, numbers rounded so that regenerating gives byte-identical files."""

import json
import os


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


def _dump(value, indent):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, (dict, list)):
        flat = _inline(value, 100 - len(pad))
        if flat is not None:
            return flat
        if isinstance(value, dict):
            items = [f"{inner}{json.dumps(k)}: {_dump(v, indent + 1)}" for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        items = [f"{inner}{_dump(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def write(root, relative, value):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = _dump(_round(value), 0) + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
