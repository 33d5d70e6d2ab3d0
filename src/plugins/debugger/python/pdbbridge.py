# The bridge of the Python debugger engine: runs a script under Python's own
# pdb, reads pdb commands and qdebug(...) calls on standard input and answers
# with one GDB/MI-style line per reply on standard output.
#
# Usage: python3 pdbbridge.py SCRIPT [ARGUMENTS...]

import os
import pdb
import signal
import sys

try:
    import ctypes
    _localsToFast = ctypes.pythonapi.PyFrame_LocalsToFast
except (ImportError, AttributeError):
    _localsToFast = None

HEX_UTF8 = 28  # the engine's encoding number for hexadecimal UTF-8 text
VALUE_LIMIT = 1000  # characters of a shown value
CHILD_LIMIT = 100  # children of an expanded value


def cstring(text):
    """The text as a double-quoted C string, as the engine's parser reads it."""
    out = ['"']
    for c in str(text):
        if c == '\\' or c == '"':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif c == '\r':
            out.append('\\r')
        elif c == '\t':
            out.append('\\t')
        elif ord(c) < 32:
            out.append('\\x%02x' % ord(c))
        else:
            out.append(c)
    out.append('"')
    return ''.join(out)


def hexUtf8(text):
    return str(text).encode('utf-8', 'replace').hex()


def safeRepr(value):
    try:
        text = repr(value)
    except Exception as error:  # a broken __repr__ must not end the session
        text = '<repr failed: %s>' % type(error).__name__
    if len(text) > VALUE_LIMIT:
        text = text[:VALUE_LIMIT] + '...'
    return text


def childrenOf(value):
    """(name, value) pairs shown below a value, or None when it has none."""
    if isinstance(value, (str, bytes, bytearray, int, float, complex, bool)) or value is None:
        return None
    if isinstance(value, dict):
        return [(safeRepr(k), v) for k, v in list(value.items())[:CHILD_LIMIT]]
    if isinstance(value, (list, tuple)):
        return [(str(i), v) for i, v in enumerate(value[:CHILD_LIMIT])]
    if isinstance(value, (set, frozenset)):
        return [(str(i), v) for i, v in enumerate(list(value)[:CHILD_LIMIT])]
    if type(value).__name__ in ('module', 'function', 'builtin_function_or_method', 'type'):
        return None
    try:
        members = vars(value)
    except TypeError:
        return None
    return [(k, v) for k, v in list(members.items())[:CHILD_LIMIT]]


class LineTracker:
    """Standard output that knows whether its last line is complete."""

    def __init__(self, stream):
        self._stream = stream
        self.atLineStart = True

    def write(self, text):
        if text:
            self.atLineStart = text.endswith('\n')
        return self._stream.write(text)

    def __getattr__(self, name):
        return getattr(self._stream, name)


class Bridge(pdb.Pdb):
    def __init__(self):
        # nosigint: the bridge's own SIGINT handler stays in place.
        pdb.Pdb.__init__(self, stdin=sys.stdin, stdout=sys.stdout, nosigint=True, readrc=False)
        self.prompt = ''
        self.inInteraction = False
        self.interruptPending = False
        self.frameIndex = 0
        # After an interrupt the stack reaches down into these.
        self.ownFiles = {self.canonic(pdb.bdb.__file__), self.canonic(__file__)}
        signal.signal(signal.SIGINT, self.interruptHandler)

    # --- Stops

    def interruptHandler(self, signum, frame):
        # The engine's interrupt: stop at the next line the script runs.
        # While stopped the run command may not be read yet: the stop
        # follows as soon as the script goes on.
        if self.inInteraction or frame is None:
            self.interruptPending = True
            return
        self.set_trace(frame)

    def interaction(self, frame, traceback):
        if self.setup(frame, traceback):
            self.forget()
            return
        self.frameIndex = 0
        current, line = self.stack[self.curindex]
        self.reply('location={file=%s,line="%d"}'
                   % (cstring(self.canonic(current.f_code.co_filename)), line))
        self.inInteraction = True
        try:
            self._cmdloop()
        finally:
            self.inInteraction = False
        if self.interruptPending:
            self.interruptPending = False
            # "continue" may have switched tracing off.
            self.set_trace(frame)
        self.forget()

    def reply(self, text):
        # The script's output shares the channel: a reply stuck to the end
        # of an unfinished line would not be read as one.
        if not getattr(self.stdout, 'atLineStart', True):
            text = '\n' + text
        self.stdout.write(text + '\n')
        self.stdout.flush()

    # --- Commands

    def onecmd(self, line):
        stripped = line.strip()
        if stripped.startswith('qdebug('):
            self.runBridgeCall(stripped)
            return False
        if stripped.startswith('global '):
            self.assign(stripped)
            return False
        return pdb.Pdb.onecmd(self, line)

    def runBridgeCall(self, line):
        names = {'qdebug': self.qdebug, 'true': 1, 'false': 0, 'null': None,
                 '__builtins__': {}}
        try:
            eval(line, names)
        except Exception as error:
            self.reply('bridgeerror=%s' % cstring('%s: %s' % (type(error).__name__, error)))

    def qdebug(self, function, args=None):
        handler = {'stackListFrames': self.stackListFrames,
                   'updateData': self.updateData,
                   'listModules': self.listModules,
                   'listSymbols': self.listSymbols}.get(function)
        if handler is None:
            self.reply('bridgeerror=%s' % cstring('unknown function ' + str(function)))
            return
        handler(args or {})

    def userFrames(self):
        """The stack innermost first, without the frames that start the script."""
        frames = [entry for entry in self.stack
                  if entry[0].f_code.co_filename != '<string>'
                  and self.canonic(entry[0].f_code.co_filename) not in self.ownFiles]
        frames.reverse()
        return frames

    def selectedFrame(self):
        frames = self.userFrames()
        if not frames:
            return None
        return frames[min(max(self.frameIndex, 0), len(frames) - 1)][0]

    def stackListFrames(self, args):
        entries = []
        for level, (frame, line) in enumerate(self.userFrames()):
            fileName = self.canonic(frame.f_code.co_filename)
            entries.append('{level="%d",file=%s,function=%s,module=%s,line="%d",address="0x%x"}'
                           % (level, cstring(fileName), cstring(frame.f_code.co_name),
                              cstring(frame.f_globals.get('__name__', '')), line, id(frame)))
        self.reply('stack={frames=[%s],hasmore="0"}' % ','.join(entries))

    def selectFrame(self, index):
        frames = self.userFrames()
        if not frames:
            return
        self.frameIndex = min(max(index, 0), len(frames) - 1)
        frame = frames[self.frameIndex][0]
        # Plain pdb commands typed in the log work in the same frame.
        for i, (f, _) in enumerate(self.stack):
            if f is frame:
                self.curindex = i
                self.curframe = f
                self.curframe_locals = f.f_locals
                break

    def itemRecord(self, iname, name, value, expanded, nameIsHex=False):
        fields = ['iname=%s' % cstring(iname)]
        if nameIsHex:
            fields.append('wname="%s"' % name)
        else:
            fields.append('name=%s' % cstring(name))
        fields.append('type=%s' % cstring(type(value).__name__))
        fields.append('value="%s",valueencoded="%d"' % (hexUtf8(safeRepr(value)), HEX_UTF8))
        children = childrenOf(value)
        fields.append('numchild="%d"' % (len(children) if children else 0))
        if children and iname in expanded:
            records = [self.itemRecord('%s.%d' % (iname, i), childName, child, expanded)
                       for i, (childName, child) in enumerate(children)]
            fields.append('children=[%s]' % ','.join(records))
        return '{%s}' % ','.join(fields)

    def updateData(self, args):
        self.selectFrame(int(args.get('frame', 0) or 0))
        frame = self.selectedFrame()
        expanded = set(args.get('expanded', []))
        records = []
        if frame is not None:
            for name, value in list(self.curframe_locals.items()):
                if name.startswith('__') and name.endswith('__'):
                    continue
                records.append(self.itemRecord('local.' + name, name, value, expanded))
            for watcher in args.get('watchers', []):
                iname = watcher.get('iname', '')
                expression = bytes.fromhex(watcher.get('exp', '')).decode('utf-8', 'replace')
                try:
                    value = eval(expression, frame.f_globals, self.curframe_locals)
                except Exception as error:
                    value = error
                records.append(self.itemRecord(iname, hexUtf8(expression), value, expanded,
                                               nameIsHex=True))
        self.reply('data={%s}' % ','.join(records))

    def listModules(self, args):
        entries = ['{name=%s,value=%s}' % (cstring(name), cstring(safeRepr(module)))
                   for name, module in sorted(sys.modules.items()) if module is not None]
        self.reply('modules=[%s]' % ','.join(entries))

    def listSymbols(self, args):
        name = str(args.get('module', ''))
        module = sys.modules.get(name)
        symbols = dir(module) if module is not None else []
        self.reply('symbols={module=%s,symbols=[%s]}'
                   % (cstring(name), ','.join('{name=%s}' % cstring(s) for s in symbols)))

    def assign(self, line):
        # "global EXPR;EXPR=VALUE": EXPR is set in the selected frame, where
        # a local of that name comes before a global one.
        head, _, rest = line[len('global '):].partition(';')
        expression = head.strip()
        if not expression or not rest.startswith(head) or rest[len(head):][:1] != '=':
            self.error('cannot assign: ' + line)
            return
        valueText = rest[len(head) + 1:]
        frame = self.selectedFrame()
        if frame is None:
            self.error('no frame to assign in')
            return
        scope = self.curframe_locals
        try:
            value = eval(valueText, frame.f_globals, scope)
            if expression.isidentifier():
                if expression in scope:
                    scope[expression] = value
                    # Reading f_locals again would bring the old value back.
                    if _localsToFast is not None:
                        _localsToFast(ctypes.py_object(frame), ctypes.c_int(0))
                else:
                    frame.f_globals[expression] = value
            else:
                # Dotted names and subscripts change an object, not the frame.
                names = dict(scope)
                names['__bridge_value'] = value
                exec(expression + ' = __bridge_value', frame.f_globals, names)
        except Exception as error:
            self.error('%s: %s' % (type(error).__name__, error))


def main():
    if len(sys.argv) < 2:
        sys.stderr.write('usage: pdbbridge.py SCRIPT [ARGUMENTS...]\n')
        return 2
    # The script keeps the name it was given, as breakpoints and editors
    # name it; only the import path goes through links, as python's does.
    script = os.path.abspath(sys.argv[1])
    sys.argv = [script] + sys.argv[2:]
    sys.path[0] = os.path.dirname(os.path.realpath(script))
    sys.stdout = LineTracker(sys.stdout)
    bridge = Bridge()
    bridge.mainpyfile = bridge.canonic(script)
    bridge._wait_for_mainpyfile = True
    bridge._user_requested_quit = False
    import __main__
    __main__.__dict__.clear()
    __main__.__dict__.update({'__name__': '__main__', '__file__': script,
                              '__builtins__': __builtins__})
    try:
        with open(script, 'rb') as source:
            code = compile(source.read(), script, 'exec')
        bridge.run(code, __main__.__dict__)
    except SystemExit:
        pass
    except pdb.bdb.BdbQuit:
        pass
    except BaseException:
        import traceback
        traceback.print_exc()
    sys.settrace(None)
    bridge.reply('state="inferiorexited"')
    # The engine ends the process; until then commands are read and dropped.
    for _ in sys.stdin:
        pass
    return 0


if __name__ == '__main__':
    # The script's run empties __main__: the bridge runs from its own module.
    import pdbbridge as _bridge
    _bridge.sys.exit(_bridge.main())
