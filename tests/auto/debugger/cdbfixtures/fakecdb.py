#!/usr/bin/env python3
# A stand-in for CDB and its extension library, for the CDB engine tests on
# hosts without CDB. It speaks the line protocol of both over stdin/stdout.
#
# Environment:
#   VORTANE_FAKECDB_SCENARIO    scenario file: a path, or a name in the
#                               scenarios folder beside this script (with or
#                               without ".scenario"); unset: built-in defaults
#   VORTANE_FAKECDB_TRANSCRIPT  file the session is appended to: "arg: " per
#                               argument, "env: _NT_DEBUGGER_EXTENSION_PATH=...",
#                               "< " per line read, "> " per line or prompt
#                               written, "! SIGINT" per interruption
#
# Behaviour:
#   - prints the banner and the "start" lines, then runs the "-c" command;
#   - with ".idle_cmd !<ext>.idle" (from "-c" or stdin) while <ext> is loaded
#     ("-a<ext>.dll" or ".load <ext>.dll"), reports "session_accessible" and a
#     "session_idle" stop at start and whenever an execution command stops;
#     with "-remote" there is no report at start;
#   - "0:000> " (no line feed) after each command while stopped;
#   - '.echo "text"' and '.echo text' print text;
#   - "!<ext>.<name> -t N args": one R or N line for token N ("pid" answers
#     this process's id); without "-t", nothing;
#   - "g", "t", "p", "gu": "session_inaccessible", then the next "stop" entry;
#     with none left, "g" runs until SIGINT and the others stop with
#     reason="step". Input read while running is executed at the next stop;
#   - SIGINT while running: a stop of exception 0x80000003 in
#     "ntdll!DbgBreakPoint" on thread 1;
#   - "q" and "qq" print "quit:" and end with exit code 0.
#
# Scenario format: one directive per line, "#" starts a comment line.
#   banner => TEXT           version banner (default: version 10.0)
#   start => TEXT            a line printed after the banner (repeatable)
#   initial => PAYLOAD       stop report of the idle report at start
#   stop => PAYLOAD          queued stop report, taken by one execution command
#   stop => running          that execution command runs until SIGINT
#   stop => exit N           event "Process exited with code N", then
#                            "session_accessible" with status 7
#   ext [once] REGEX => R PAYLOAD     reply to extension commands whose
#   ext [once] REGEX => N MESSAGE     "<name> <args>" (no prefix, no "-t N")
#   ext [once] REGEX => R3 PAYLOAD    matches; R3: the reply in three parts
#   cmd [once] REGEX => LINE          lines printed for other commands
# Lines indented by a tab or two blanks continue the directive before (the
# indentation is removed, further blanks kept): more lines of a "cmd", or
# raw lines printed before the stop report of a "stop" (a "stop =>" with only
# indented lines prints them and stops without a report). Rules are tried in
# file order, "once" rules only once; regexes are searched (re.search).
# "{pid}" and "{1}".."{9}" (groups of the rule's regex) are replaced in output.

import os
import re
import select
import signal
import sys

TAG = '<orbelincdbext>'
PROMPT = '0:000> '
STATUS_GO, STATUS_STEP_OVER, STATUS_STEP_INTO, STATUS_BREAK, STATUS_NO_DEBUGGEE = 1, 4, 5, 6, 7
EXECUTION = {'g': STATUS_GO, 'gu': STATUS_GO, 'p': STATUS_STEP_OVER, 't': STATUS_STEP_INTO}
BREAK_IN = ('reason="exception",exceptionCode="2147483651",exceptionFlags="0",'
            'exceptionAddress="0",firstChance="1",exceptionFunction="ntdll!DbgBreakPoint",'
            'threadId="1"')
EXT_COMMAND = re.compile(r'^!(\w+)\.(\w+)(?:\s+-t\s+(\d+))?(?:\s(.*))?$')


class Rule:
    def __init__(self, kind, once, pattern, output, text=''):
        self.kind, self.once, self.output, self.text = kind, once, output, text
        self.pattern = re.compile(pattern) if pattern else None
        self.used = False


class Scenario:
    def __init__(self):
        self.banner = 'Microsoft (R) Windows Debugger Version 10.0.19041.685 AMD64'
        self.start = []
        self.initial = ('reason="exception",exceptionCode="2147483651",exceptionFlags="0",'
                        'exceptionAddress="0",firstChance="1",'
                        'exceptionFunction="ntdll!LdrpDoDebuggerBreak",threadId="0"')
        self.stops = []
        self.rules = []

    def load(self, path):
        last = None
        with open(path, encoding='utf-8') as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip('\r\n')
                if not line.strip() or line.lstrip().startswith('#'):
                    continue
                if line[0] in ' \t':
                    if last is None:
                        raise SystemExit('%s:%d: continuation without directive' % (path, number))
                    # Only the indentation goes: CDB listings have leading blanks.
                    last.output.append(line[1:] if line[0] == '\t' else line[2:] if line[1] == ' ' else line[1:])
                    continue
                head, sep, text = line.partition(' =>')
                if not sep:
                    raise SystemExit('%s:%d: "=>" missing' % (path, number))
                text = text[1:] if text.startswith(' ') else text
                words = head.split(None, 1)
                kind = words[0]
                if kind in ('banner', 'initial'):
                    setattr(self, kind, text)
                    last = None
                elif kind == 'start':
                    self.start.append(text)
                    last = None
                elif kind == 'stop':
                    last = Rule('stop', True, None, [], text)
                    self.stops.append(last)
                elif kind in ('ext', 'cmd'):
                    rest = words[1] if len(words) > 1 else ''
                    once = rest.startswith('once ')
                    if kind == 'ext' and not re.match(r'^[RN]([1-9]\d*)? ', text + ' '):
                        raise SystemExit('%s:%d: reply must start with R or N' % (path, number))
                    last = Rule(kind, once, rest[5:] if once else rest, [text] if text else [])
                    self.rules.append(last)
                else:
                    raise SystemExit('%s:%d: unknown directive "%s"' % (path, number, kind))

    def match(self, kind, text):
        for rule in self.rules:
            if rule.kind != kind or (rule.once and rule.used):
                continue
            found = rule.pattern.search(text)
            if found:
                rule.used = True
                return rule, found
        return None, None


class FakeCdb:
    def __init__(self, argv, scenario):
        self.scenario = scenario
        self.loaded = set()
        self.idle = None
        self.running = False
        self.interrupted = False
        self.transcript = None
        self.args = argv[1:]
        path = os.environ.get('VORTANE_FAKECDB_TRANSCRIPT')
        if path:
            self.transcript = open(path, 'a', encoding='utf-8', errors='surrogateescape')
            for arg in self.args:
                self.record('arg: ' + arg)
            self.record('env: _NT_DEBUGGER_EXTENSION_PATH=%s'
                        % os.environ.get('_NT_DEBUGGER_EXTENSION_PATH', ''))

    def record(self, text):
        if self.transcript:
            self.transcript.write(text + '\n')
            self.transcript.flush()

    def write(self, text, newline=True):
        self.record('> ' + text)
        data = (text + ('\n' if newline else '')).encode('utf-8', 'surrogateescape')
        while data:
            data = data[os.write(1, data):]

    def substitute(self, text, found=None):
        def value(m):
            if m.group(1) == 'pid':
                return str(os.getpid())
            index = int(m.group(1))
            if found is None or index > found.re.groups:
                return m.group(0)
            return found.group(index) or ''
        return re.sub(r'\{(pid|[1-9])\}', value, text)

    def report(self, what, payload):
        self.write('%s|E|-1|0|%s|%s' % (TAG, what, payload))

    def set_accessible(self, accessible, status):
        if self.loaded:
            self.report('session_accessible' if accessible else 'session_inaccessible', status)

    def stop(self, payload):
        self.running = False
        self.set_accessible(True, STATUS_BREAK)
        # The idle command runs at each stop; it fails while its extension is not loaded.
        if self.idle in self.loaded:
            self.report('session_idle', self.substitute(payload))

    def prompt(self):
        if not self.running:
            self.write(PROMPT, newline=False)

    def start(self):
        self.write(self.scenario.banner)
        for line in self.scenario.start:
            self.write(self.substitute(line))
        commands = [self.args[i + 1] for i, a in enumerate(self.args[:-1]) if a == '-c']
        for arg in self.args:
            if arg.startswith('-a') and len(arg) > 2:
                self.load_extension(arg[2:])
        for command in commands:
            self.execute(command)
        if '-remote' not in self.args:
            self.stop(self.scenario.initial)
        self.prompt()

    def load_extension(self, name):
        base = os.path.basename(name.replace('\\', '/'))
        self.loaded.add(re.sub(r'\.dll$', '', base, flags=re.I).lower())

    def execute(self, line):
        if line in ('q', 'qq'):
            self.write('quit:')
            sys.exit(0)
        if line in EXECUTION:
            return self.resume(line)
        if line.startswith('.echo'):
            text = line[5:].strip()
            if len(text) >= 2 and text[0] == text[-1] == '"':
                text = text[1:-1]
            return self.write(text)
        if line.startswith('.load '):
            return self.load_extension(line[6:].strip())
        if line.startswith('.idle_cmd '):
            extension = EXT_COMMAND.match(line[10:].strip())
            self.idle = extension.group(1).lower() if extension else None
            return
        extension = EXT_COMMAND.match(line)
        if extension:
            return self.extension_command(*extension.groups())
        rule, found = self.scenario.match('cmd', line)
        for text in rule.output if rule else []:
            self.write(self.substitute(text, found))

    def extension_command(self, module, name, token, args):
        if module.lower() not in self.loaded:
            return self.write('No export %s found' % name)
        if token is None:
            return
        rule, found = self.scenario.match('ext', name + (' ' + args if args else ''))
        if rule:
            kind, _, payload = rule.output[0].partition(' ')
            payload = self.substitute(payload, found)
        elif name == 'pid':
            kind, payload = 'R', str(os.getpid())
        else:
            kind, payload = 'N', 'No scenario reply for "%s".' % name
        parts = int(kind[1:] or 1)
        size = -(-len(payload) // parts) if payload else 0
        chunks = [payload[i * size:(i + 1) * size] for i in range(parts)]
        for i, chunk in enumerate(chunks):
            self.write('%s|%s|%s|%d|%s|%s' % (TAG, kind[0], token, parts - 1 - i, name, chunk))

    def resume(self, command):
        self.set_accessible(False, EXECUTION[command])
        self.running = True
        entry = self.scenario.stops.pop(0) if self.scenario.stops else None
        if entry is None:
            if command != 'g':
                self.stop('reason="step",threadId="0"')
            return
        for line in entry.output:
            self.write(self.substitute(line))
        if entry.text == 'running':
            return
        exited = re.match(r'^exit (\d+)$', entry.text)
        if exited:
            self.running = False
            self.report('event', 'Process exited with code ' + exited.group(1))
            self.set_accessible(True, STATUS_NO_DEBUGGEE)
        elif entry.text:
            self.stop(entry.text)
        else:
            self.running = False

    def run(self):
        reader, waker = os.pipe()
        os.set_blocking(waker, False)
        signal.set_wakeup_fd(waker)
        signal.signal(signal.SIGINT, self.on_interrupt)
        self.start()
        pending = b''
        while True:
            if self.interrupted:
                self.interrupted = False
                self.record('! SIGINT')
                if self.running:
                    self.stop(BREAK_IN)
                    self.prompt()
            while not self.running and b'\n' in pending:
                line, pending = pending.split(b'\n', 1)
                text = line.decode('utf-8', 'surrogateescape')
                text = text[:-1] if text.endswith('\r') else text
                self.record('< ' + text)
                self.execute(text)
                self.prompt()
            # Input keeps arriving while running; it is only acted on at the
            # next stop, but an end of input ends the fake at once.
            ready = select.select([0, reader], [], [])[0]
            if reader in ready:
                os.read(reader, 512)
            if 0 in ready:
                data = os.read(0, 65536)
                if not data:
                    self.record('# end of input')
                    return
                pending += data

    def on_interrupt(self, signum, frame):
        self.interrupted = True


def main():
    scenario = Scenario()
    name = os.environ.get('VORTANE_FAKECDB_SCENARIO')
    if name:
        folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'scenarios')
        candidates = [name, os.path.join(folder, name), os.path.join(folder, name + '.scenario')]
        path = next((c for c in candidates if os.path.isfile(c)), None)
        if not path:
            sys.stderr.write('fakecdb: no scenario "%s"\n' % name)
            return 2
        scenario.load(path)
    FakeCdb(sys.argv, scenario).run()
    return 0


if __name__ == '__main__':
    sys.exit(main())
