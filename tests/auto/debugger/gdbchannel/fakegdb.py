#!/usr/bin/env python3
"""A stand-in for gdb that speaks just enough GDB/MI for the engine's tests.

Start it as the gdb program: point ORB_DEBUGGER_PATH at this file (it is
executable) or make it the run parameters' debugger command. Any arguments
("-i", "mi", "-n", "--tty=...") are accepted and ignored.

What it answers (TOKEN is the leading run of digits of the line read, maybe
none; every reply batch ends with the "(gdb) " prompt line):
  "show version"                  ~"GNU gdb (GDB) 13.1\\n" ... then TOKEN^done
  "show debug-file-directory"     ~"The directory ... is \\"/usr/lib/debug\\".\\n"
                                  then TOKEN^done
  "python theDumper.loadDumpers(" ~"dumpers=[]" then TOKEN^done
                                  (this reply marks the end of start-up)
  "python theDumper.exitGdb(" , "-gdb-exit", "quit"
                                  TOKEN^exit, then the process exits with 0
  "-exec-run", "-exec-continue", "-exec-next", "-exec-step",
  "-exec-finish", "-exec-until", "-exec-jump" and the bridge's
  "python theDumper.executeXxx("  TOKEN^running then *running,thread-id="all"
  anything else                   TOKEN^done
Lines without a token get the same answers without a token; the console
wrapping "-interpreter-exec console \\"cmd\\"" is looked through. End of
input ends the process quietly.

FAKEGDB_MODE (one word, unset = well-behaved):
  split      every write is cut into pieces of one to three bytes, each
             flushed on its own, so the reader sees partial lines
  duplicate  every result record is written twice (same token)
  silent     after the loadDumpers reply nothing more is written, not even
             for exit requests: a hung gdb (end of input still ends it)
  nopython   every "python ..." line, loadDumpers included, gets
             TOKEN^error,msg="Python scripting is not supported in this copy of GDB."
  zypper     the loadDumpers reply is preceded by the log lines
             &"Missing separate debuginfo for /usr/lib/libfake.so.1\\n" and
             &"Try: zypper install -C \\"debuginfo(build-id)=1234abcd\\"\\n"
  crash      the first line read after the loadDumpers reply makes the
             process kill itself with SIGKILL (it is logged first)

FAKEGDB_LOG=FILE appends every line read (without its line end) to FILE,
flushed at once, so a test can check what the engine sent.
"""

import os
import re
import signal
import sys

MODE = os.environ.get("FAKEGDB_MODE", "")
LOG = os.environ.get("FAKEGDB_LOG", "")

out = sys.stdout.buffer
started = False


def write(data):
    if MODE == "silent" and started:
        return
    if MODE == "split":
        i = 0
        step = 1
        while i < len(data):
            out.write(data[i:i + step])
            out.flush()
            i += step
            step = step % 3 + 1
    else:
        out.write(data)
        out.flush()


def result(token, text):
    line = token + text + "\n"
    if MODE == "duplicate":
        line += line
    return line


def answer(token, command):
    global started
    m = re.match(r'-interpreter-exec console "(.*)"$', command)
    if m:
        command = m.group(1).replace('\\"', '"').replace('\\\\', '\\')
    reply = ""
    leave = False
    if MODE == "nopython" and command.startswith("python"):
        reply = result(token, '^error,msg="Python scripting is not supported '
                              'in this copy of GDB."')
    elif command == "show version":
        reply = ('~"GNU gdb (GDB) 13.1\\n"\n'
                 '~"Copyright (C) 2023 Free Software Foundation, Inc.\\n"\n'
                 + result(token, "^done"))
    elif command == "show debug-file-directory":
        reply = ('~"The directory where separate debug symbols are searched '
                 'for is \\"/usr/lib/debug\\".\\n"\n' + result(token, "^done"))
    elif command.startswith("python theDumper.loadDumpers("):
        if MODE == "zypper":
            reply = ('&"Missing separate debuginfo for /usr/lib/libfake.so.1\\n"\n'
                     '&"Try: zypper install -C \\"debuginfo(build-id)=1234abcd\\"\\n"\n')
        reply += '~"dumpers=[]"\n' + result(token, "^done")
        write((reply + "(gdb) \n").encode())
        started = True
        return False
    elif (command.startswith("python theDumper.exitGdb(")
          or command == "-gdb-exit" or command == "quit"):
        reply = result(token, "^exit")
        leave = not (MODE == "silent" and started)
    elif (re.match(r"-exec-(run|continue|next|step|finish|until|jump)\b", command)
          or re.match(r"python theDumper\.execute[A-Z]", command)):
        reply = result(token, "^running") + '*running,thread-id="all"\n'
    else:
        reply = result(token, "^done")
    write((reply + "(gdb) \n").encode())
    return leave


def main():
    log = open(LOG, "a", encoding="utf-8", errors="replace") if LOG else None
    write(b'=thread-group-added,id="i1"\n(gdb) \n')
    for raw in sys.stdin.buffer:
        line = raw.decode("utf-8", errors="replace").rstrip("\r\n")
        if log:
            log.write(line + "\n")
            log.flush()
        if MODE == "crash" and started:
            os.kill(os.getpid(), signal.SIGKILL)
        m = re.match(r"(\d*)(.*)$", line, re.S)
        if answer(m.group(1), m.group(2)):
            return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
