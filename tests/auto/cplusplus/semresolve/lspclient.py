#!/usr/bin/env python3
"""A small language-server client over standard input and output, enough
to ask a C++ server where names are declared and to time its answers.

    lspclient.py definitions --server PROGRAM --compile-commands-dir DIR
                 [--sample N] [--seed S] DECLARATIONS
        DECLARATIONS is what `cppsem-corpus resolve --declarations` wrote:
        "decl" lines, each file's closed by its "FILE<tab>..." line. N of the
        names (500 by default) are sampled and the server is asked for their
        definition, and for their declaration when that differs from ours; a
        name we found no declaration for ("-") never agrees.
        Writes "differ<tab>file:line:column<tab>name<tab>ours<tab>theirs" a
        disagreement and last "agreed A of N".

    lspclient.py time --server PROGRAM --compile-commands-dir DIR
                 --method completion|definition|references [--repeat R] POSITIONS
        POSITIONS holds "file<tab>line<tab>column" lines, line and column
        from 0. Each request is sent R times (2 by default) in a row; writes
        "ms<tab>round<tab>file:line:column<tab>milliseconds<tab>results" a
        request and "open-ms<tab>file<tab>milliseconds" for the first answer
        after opening a file (the server's parse).
"""

import argparse
import json
import os
import random
import subprocess
import sys
import time
import urllib.parse


class Server:
    def __init__(self, program, commands_dir, root):
        self.process = subprocess.Popen(
            [program, "--compile-commands-dir=" + commands_dir, "--background-index=false",
             "--log=error", "--pch-storage=memory", "-j=2"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 1
        self.request("initialize", {
            "processId": os.getpid(),
            "rootUri": uri(root),
            "capabilities": {"textDocument": {
                "completion": {"completionItem": {"snippetSupport": False}},
                "definition": {"linkSupport": False},
                "declaration": {"linkSupport": False}}},
        })
        self.notify("initialized", {})

    def send(self, message):
        message["jsonrpc"] = "2.0"
        body = json.dumps(message).encode("utf-8")
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def receive(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise EOFError("the server closed its output")
            line = line.strip()
            if not line:
                break
            name, _, value = line.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def notify(self, method, params):
        self.send({"method": method, "params": params})

    def request(self, method, params):
        ident = self.next_id
        self.next_id += 1
        self.send({"id": ident, "method": method, "params": params})
        while True:
            message = self.receive()
            if message.get("id") == ident and "method" not in message:
                return message.get("result")
            if "method" in message and "id" in message:
                # Requests from the server (progress, configuration) get an empty answer.
                self.send({"id": message["id"], "result": None})

    def open(self, path):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        self.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri(path), "languageId": "cpp", "version": 1, "text": text}})

    def close(self, path):
        self.notify("textDocument/didClose", {"textDocument": {"uri": uri(path)}})

    def at(self, method, path, line, column, extra=None):
        params = {"textDocument": {"uri": uri(path)},
                  "position": {"line": line, "character": column}}
        if extra:
            params.update(extra)
        return self.request(method, params)

    def stop(self):
        try:
            self.request("shutdown", None)
            self.notify("exit", None)
            self.process.wait(timeout=10)
        except (EOFError, OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def uri(path):
    return "file://" + urllib.parse.quote(os.path.abspath(path))


def locations(result):
    if not result:
        return []
    if isinstance(result, dict):
        result = [result]
    found = []
    for location in result:
        target = location.get("uri") or location.get("targetUri")
        where = location.get("range") or location.get("targetSelectionRange")
        path = urllib.parse.unquote(urllib.parse.urlparse(target).path)
        found.append((os.path.realpath(path), where["start"]["line"] + 1))
    return found


def read_declarations(path):
    """(file, line, column, name, declaration file, declaration line) records."""
    records = []
    pending = []
    with open(path, encoding="utf-8", errors="replace") as text:
        for line in text:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "decl" and len(fields) == 6:
                pending.append(fields[1:])
            elif len(fields) == 4:
                for record in pending:
                    declared = os.path.realpath(record[3]) if record[3] != "-" else "-"
                    records.append((fields[0], int(record[0]), int(record[1]), record[2],
                                    declared, int(record[4])))
                pending = []
    return records


def by_file(records):
    grouped = {}
    for record in records:
        grouped.setdefault(record[0], []).append(record)
    return grouped


def definitions(arguments):
    records = read_declarations(arguments.declarations)
    if len(records) > arguments.sample:
        records = random.Random(arguments.seed).sample(records, arguments.sample)
    grouped = by_file(records)
    server = Server(arguments.server, arguments.compile_commands_dir, os.path.commonpath(
        list(grouped)) if grouped else "/")
    agreed = 0
    try:
        for path in sorted(grouped):
            server.open(path)
            for _file, line, column, name, ours_file, ours_line in sorted(grouped[path]):
                ours = (ours_file, ours_line)
                theirs = locations(server.at("textDocument/definition", path, line - 1, column))
                if ours not in theirs:
                    theirs += locations(server.at("textDocument/declaration", path, line - 1,
                                                  column))
                if ours in theirs:
                    agreed += 1
                else:
                    print("differ\t%s:%d:%d\t%s\t%s:%d\t%s" % (
                        path, line, column, name, ours_file, ours_line,
                        " ".join("%s:%d" % place for place in theirs) or "-"))
            server.close(path)
    finally:
        server.stop()
    print("agreed %d of %d" % (agreed, len(records)))
    return 0


def count(result):
    if result is None:
        return 0
    if isinstance(result, dict):
        return len(result.get("items", [])) if "items" in result else 1
    return len(result)


def timing(arguments):
    positions = []
    with open(arguments.positions, encoding="utf-8") as text:
        for line in text:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3:
                positions.append((os.path.abspath(fields[0]), int(fields[1]), int(fields[2])))
    method = "textDocument/" + arguments.method
    extra = {"context": {"includeDeclaration": True}} if arguments.method == "references" else None
    grouped = by_file(positions)
    server = Server(arguments.server, arguments.compile_commands_dir,
                    os.path.commonpath(list(grouped)) if grouped else "/")
    try:
        for path in grouped:
            started = time.monotonic()
            server.open(path)
            # The first answer waits for the server's parse of the file.
            server.at("textDocument/hover", path, 0, 0)
            print("open-ms\t%s\t%.2f" % (path, (time.monotonic() - started) * 1000))
            for round_ in range(arguments.repeat):
                for _file, line, column in grouped[path]:
                    started = time.monotonic()
                    result = server.at(method, path, line, column, extra)
                    print("ms\t%d\t%s:%d:%d\t%.3f\t%d" % (round_, path, line, column,
                                                          (time.monotonic() - started) * 1000,
                                                          count(result)))
            server.close(path)
    finally:
        server.stop()
    return 0


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("definitions", "time"):
        command = commands.add_parser(name)
        command.add_argument("--server", default="clangd-14")
        command.add_argument("--compile-commands-dir", required=True)
    commands.choices["definitions"].add_argument("--sample", type=int, default=500)
    commands.choices["definitions"].add_argument("--seed", type=int, default=1)
    commands.choices["definitions"].add_argument("declarations")
    commands.choices["time"].add_argument("--method", required=True,
                                          choices=["completion", "definition", "references"])
    commands.choices["time"].add_argument("--repeat", type=int, default=2)
    commands.choices["time"].add_argument("positions")
    arguments = parser.parse_args()
    return definitions(arguments) if arguments.command == "definitions" else timing(arguments)


if __name__ == "__main__":
    sys.exit(main())
