#!/usr/bin/env python3
"""Writes a compile_commands.json for the Qt example sources.

    compilecommands.py OUTPUT [EXAMPLES_FOLDER]

The sources are the .cpp files the qtbase5-examples package installed (its
file list from dpkg, or the files below EXAMPLES_FOLDER when given), each
compiled as qmake would for a widgets application: every Qt module's
include folder, the module defines and -fPIC. Generated files (ui_*.h, moc
output) do not exist there; their includes stay unresolved.
"""

import json
import os
import subprocess
import sys

QT_ROOT = "/usr/include/x86_64-linux-gnu/qt5"
EXAMPLES = "/usr/lib/x86_64-linux-gnu/qt5/examples"
MODULES = ["CORE", "GUI", "WIDGETS", "NETWORK", "SQL", "XML", "CONCURRENT",
           "PRINTSUPPORT", "DBUS", "TESTLIB", "OPENGL"]


def sources(folder):
    if folder is None:
        try:
            listing = subprocess.run(["dpkg", "-L", "qtbase5-examples"], check=True,
                                     capture_output=True, text=True).stdout.split("\n")
        except (OSError, subprocess.CalledProcessError):
            listing = []
        found = [path for path in listing if path.endswith(".cpp") and os.path.isfile(path)]
        if found:
            return sorted(found)
        folder = EXAMPLES
    found = []
    for root, _dirs, files in os.walk(folder):
        found += [os.path.join(root, name) for name in files if name.endswith(".cpp")]
    return sorted(found)


def arguments(path):
    args = ["g++", "-std=gnu++11", "-fPIC"]
    args += ["-DQT_%s_LIB" % module for module in MODULES]
    args += ["-I" + os.path.dirname(path), "-I" + QT_ROOT]
    if os.path.isdir(QT_ROOT):
        args += ["-I" + os.path.join(QT_ROOT, module) for module in sorted(os.listdir(QT_ROOT))
                 if os.path.isdir(os.path.join(QT_ROOT, module))]
    return args + ["-c", path]


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write("usage: compilecommands.py OUTPUT [EXAMPLES_FOLDER]\n")
        return 2
    files = sources(sys.argv[2] if len(sys.argv) == 3 else None)
    entries = [{"directory": os.path.dirname(path), "file": path, "arguments": arguments(path)}
               for path in files]
    output = sys.argv[1]
    if os.path.dirname(output):
        os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as out:
        json.dump(entries, out, indent=1)
    print("%d files" % len(entries))
    return 0 if entries else 1


if __name__ == "__main__":
    sys.exit(main())
