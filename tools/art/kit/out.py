"""Where the generated content goes: content/ of this tree, or the directory named by ST_ART_CONTENT
(the drift test regenerates into a scratch directory and compares)."""
import json
import os

CONTENT = os.environ.get("ST_ART_CONTENT") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content"))


def path(rel):
    return os.path.join(CONTENT, rel)


def write(rel, text):
    p = path(rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as fh:
        fh.write(text)
    return rel


def write_json(rel, obj):
    return write(rel, json.dumps(obj, indent=1) + "\n")
