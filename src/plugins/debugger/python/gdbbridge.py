# The bridge script run inside GDB. The engine calls the methods of
# theDumper as "python theDumper.<name>({...})" with JSON arguments and reads
# the answers as machine-interface result text on GDB's console.

import gdb
import importlib.util
import os
import sys

# The arguments are JSON; these let Python read its literals.
true = True
false = False
null = None


def _quote(text):
    """The machine-interface c-string of text."""
    text = str(text)
    out = ['"']
    for ch in text:
        if ch == '\\' or ch == '"':
            out.append('\\' + ch)
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\r':
            out.append('\\r')
        elif ch == '\t':
            out.append('\\t')
        elif ord(ch) < 0x20:
            out.append('\\%03o' % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return ''.join(out)


def _write(text):
    # Flushed at once: gdb would otherwise print the text after the result
    # record of the call, where the engine no longer looks for it.
    gdb.write(text)
    gdb.flush()


def _tuple(pairs):
    return '{' + ','.join('%s=%s' % (name, value) for name, value in pairs) + '}'


class Dumper:
    def __init__(self):
        self.dumpers = {}        # type name -> (function, formats, editable)
        self.dumperModules = []  # (module name, file path) added at run time
        self.usePlainDumpers = False
        self.specialBreakpoints = []

    # --- Type dumpers

    def _registerModule(self, module):
        for name in dir(module):
            if name.startswith('qdump__'):
                typeName = name[len('qdump__'):].replace('__', '::')
                formats = getattr(module, 'qform__' + name[len('qdump__'):], None)
                editable = hasattr(module, 'qedit__' + name[len('qdump__'):])
                self.dumpers[typeName] = (getattr(module, name), formats, editable)

    def _loadModuleFile(self, path):
        name = os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location(name, path)
        if spec is None or spec.loader is None:
            raise ImportError('cannot load ' + path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        self._registerModule(module)
        return name

    def _loadStandardModules(self):
        here = os.path.dirname(os.path.abspath(__file__))
        for name in ('stdtypes', 'qttypes', 'boosttypes', 'misctypes', 'orbelintypes',
                     'personaltypes'):
            path = os.path.join(here, name + '.py')
            if os.path.isfile(path):
                try:
                    self._loadModuleFile(path)
                except Exception as error:
                    self._bridgeMessage('cannot load %s: %s' % (name, error))

    def _bridgeMessage(self, text):
        _write('bridgemessage={msg=%s},' % _quote(text))

    def _reportDumpers(self):
        items = []
        for typeName in sorted(self.dumpers):
            function, formats, editable = self.dumpers[typeName]
            pairs = [('type', _quote(typeName))]
            if editable:
                pairs.append(('editable', '"true"'))
            if formats:
                text = formats() if callable(formats) else formats
                pairs.append(('formats', _quote(','.join(str(f) for f in text))))
            items.append(_tuple(pairs))
        _write('dumpers=[' + ','.join(items) + '],')

    def loadDumpers(self, args):
        self.dumpers = {}
        self._loadStandardModules()
        for _, path in self.dumperModules:
            try:
                self._loadModuleFile(path)
            except Exception as error:
                self._bridgeMessage('cannot load %s: %s' % (path, error))
        self._reportDumpers()

    def addDumperModule(self, args):
        path = args.get('path', '')
        name = self._loadModuleFile(path)
        self.dumperModules.append((name, path))

    def reloadDumpers(self, args):
        self.loadDumpers(args)

    # --- Views (the engine's next pieces fill these)

    def fetchVariables(self, args):
        _write('data=[],partial=%s,' % _quote(args.get('partial', 0)))

    def fetchStack(self, args):
        limit = int(args.get('limit', 0) or 0)
        frames = []
        try:
            frame = gdb.newest_frame()
        except gdb.error:
            frame = None
        level = 0
        while frame is not None and (limit <= 0 or level < limit):
            pairs = [('level', _quote(level)), ('addr', _quote('0x%x' % frame.pc()))]
            function = frame.name()
            if function:
                pairs.append(('function', _quote(function)))
            sal = frame.find_sal()
            if sal.symtab is not None:
                pairs.append(('file', _quote(sal.symtab.filename)))
                pairs.append(('fullname', _quote(sal.symtab.fullname())))
                pairs.append(('line', _quote(sal.line)))
            frames.append('frame=' + _tuple(pairs))
            level += 1
            try:
                frame = frame.older()
            except gdb.error:
                frame = None
        _write('frames=[' + ','.join(frames) + '],')

    # --- Execution

    def executeStep(self, args):
        gdb.execute('step')

    def executeNext(self, args):
        gdb.execute('next')

    def executeStepOut(self, args):
        gdb.execute('finish')

    def executeContinue(self, args):
        gdb.execute('continue')

    def exitGdb(self, args):
        # gdb answers a quit from Python with no "^exit"; the engine waits for
        # the process to end instead.
        gdb.execute('set confirm off')
        gdb.execute('quit')

    # --- Breakpoints

    def createSpecialBreakpoints(self, args):
        for bp in self.specialBreakpoints:
            try:
                bp.delete()
            except RuntimeError:
                pass
        self.specialBreakpoints = []
        wanted = []
        if args.get('breakonabort'):
            wanted.append('abort')
        if args.get('breakonwarning'):
            wanted.append('QMessageLogger::warning')
        if args.get('breakonfatal'):
            wanted.append('QMessageLogger::fatal')
        for function in wanted:
            try:
                # Pending until a library defines the function.
                self.specialBreakpoints.append(gdb.Breakpoint(function, internal=True))
            except (gdb.error, RuntimeError) as error:
                self._bridgeMessage('no breakpoint on %s: %s' % (function, error))


theDumper = Dumper()


class ImportPlainDumpersCommand(gdb.Command):
    """importPlainDumpers on|off: whether gdb's own pretty printers apply."""

    def __init__(self):
        super().__init__('importPlainDumpers', gdb.COMMAND_OBSCURE)

    def invoke(self, argument, from_tty):
        value = argument.strip()
        if value not in ('on', 'off'):
            raise gdb.GdbError('importPlainDumpers takes "on" or "off"')
        theDumper.usePlainDumpers = value == 'on'
        gdb.execute('enable pretty-printer' if theDumper.usePlainDumpers
                    else 'disable pretty-printer', to_string=True)


class ThreadNamesCommand(gdb.Command):
    """threadnames DEPTH: the names of the threads as threadnames=[...]."""

    def __init__(self):
        super().__init__('threadnames', gdb.COMMAND_OBSCURE)

    def invoke(self, argument, from_tty):
        try:
            int(argument.strip() or '0')
        except ValueError:
            raise gdb.GdbError('threadnames takes a depth')
        items = []
        for thread in gdb.selected_inferior().threads():
            if thread.name:
                items.append(_tuple([('id', _quote(thread.num)),
                                     ('value', _quote(thread.name))]))
        _write('threadnames=[' + ','.join(items) + ']')


ImportPlainDumpersCommand()
ThreadNamesCommand()
