#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder above its own.

The folders of src/ are layers: the platform at the bottom, what several subsystems share
above it, the subsystems above that, what the program tells beyond its screens (output)
above them, program control on top. The record viewer (view) stands beside the subsystems:
the dry run's closing list shows records with it, as loftwick-view shows them. Each folder
may include from itself and from the folders listed for it below, nothing else.
tests/support (the test doubles) sits beside the subsystems it builds fixtures for.

    scripts/check_layers.py [ROOT]      # ROOT: the source tree, by default this one
"""
import os
import re
import sys

ALLOWED = {
    "platform": [],
    "shared": ["platform"],
    "bbsdata": ["platform", "shared"],
    "actlog": ["platform", "shared"],
    "archive": ["platform", "shared"],
    "upload": ["platform", "shared", "bbsdata", "actlog", "archive"],
    "output": ["platform", "shared", "bbsdata", "upload", "view"],
    "control": ["platform", "shared", "bbsdata", "actlog", "upload", "archive", "view", "output"],
    "view": ["platform", "shared", "bbsdata"],
    "support": ["platform", "shared", "bbsdata"],
}
# Where each layer's files are, below ROOT.
FOLDERS = {name: os.path.join("src", name) for name in ALLOWED}
FOLDERS["support"] = os.path.join("tests", "support")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.MULTILINE)


def is_test_file(name):
    return name.endswith("_test.cc") or "test_tree" in name


def problems_in(root):
    found = []
    src = os.path.join(root, "src")
    if os.path.isdir(src):
        for name in sorted(os.listdir(src)):
            if os.path.isdir(os.path.join(src, name)) and name not in ALLOWED:
                found.append("src/%s/ is in no layer: place it in scripts/check_layers.py" % name)
    for layer, folder in FOLDERS.items():
        base = os.path.join(root, folder)
        for directory, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cc")):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    if target == layer or target in ALLOWED[layer]:
                        continue
                    if target == "support" and is_test_file(name):
                        continue  # tests take their doubles from tests/support
                    found.append("%s includes from %s/, which %s/ may not include"
                                 % (os.path.relpath(path, root), target, layer))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = problems_in(root)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
