# The bridge script run inside GDB. The engine calls the methods of
# theDumper as "python theDumper.<name>({...})" with JSON arguments and reads
# the answers as machine-interface result text on GDB's console.

import gdb
import os
import re
import select
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dumper as _core
from dumper import TypeCode, DumperError, quote as _quote

# The arguments are JSON; these let Python read its literals.
true = True
false = False
null = None


# gdb writes its console stream to the engine with one write(2) per
# character, a third of a second for the children of a big container; an
# answer this long goes out as a console record of our own, in one piece.
DirectRecordSize = 65536


def _write(text):
    if len(text) >= DirectRecordSize and _writeConsoleRecord(text):
        return
    # Flushed at once: gdb would otherwise print the text after the result
    # record of the call, where the engine no longer looks for it.
    gdb.write(text)
    gdb.flush()


_highBytes = re.compile(b'[\x80-\xff]')


def _writeConsoleRecord(text):
    """text as a console record straight on gdb's output, behind everything
    gdb wrote before; False where that output is a terminal, not the engine."""
    try:
        if os.isatty(1):
            return False
    except OSError:
        return False
    gdb.flush()
    record = ('~' + _quote(text) + '\n').encode('utf-8', 'surrogateescape')
    # Bytes past ASCII in octal, as gdb writes them.
    data = memoryview(_highBytes.sub(lambda m: b'\\%03o' % m.group()[0], record))
    while data:
        try:
            written = os.write(1, data)
        except BlockingIOError:
            select.select([], [1], [])
            continue
        data = data[written:]
    return True


def _tuple(pairs):
    return '{' + ','.join('%s=%s' % (name, value) for name, value in pairs) + '}'


class Dumper(_core.DumperBase):
    def __init__(self):
        _core.DumperBase.__init__(self)
        self.dumpers = {}        # type name -> (function, formats, editable)
        self.dumperModules = []  # (module name, file path) added at run time
        self.usePlainDumpers = False
        self.specialBreakpoints = []

    # --- Type dumpers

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
        _write(self.dumperListText() + ',')

    def loadDumpers(self, args):
        self.dumpers = {}
        self.editors = {}
        self.structHooks = []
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

    # --- Back end of the dumper core

    def write(self, text):
        _write(text)

    def frameLocals(self):
        try:
            frame = gdb.selected_frame()
        except gdb.error:
            return []
        result = []
        try:
            block = frame.block()
        except RuntimeError:
            return []
        while block is not None:
            for symbol in block:
                if not (symbol.is_variable or symbol.is_argument):
                    continue
                if symbol.addr_class == gdb.SYMBOL_LOC_STATIC and block.function is None:
                    continue
                try:
                    value = GdbValue(symbol.value(frame))
                except (gdb.error, RuntimeError, TypeError):
                    value = None
                result.append((symbol.print_name, value))
            if block.function is not None:
                break
            block = block.superblock
        return result

    def parseAndEvaluate(self, expression):
        return GdbValue(gdb.parse_and_eval(expression))

    def lookupType(self, name):
        try:
            return GdbType(gdb.lookup_type(name))
        except gdb.error:
            return None

    def readMemory(self, address, size):
        if size <= 0:
            return b''
        try:
            return bytes(gdb.selected_inferior().read_memory(address, size))
        except (gdb.error, gdb.MemoryError, ValueError, OverflowError) as error:
            raise DumperError(str(error))

    def valueAt(self, address, typeObject):
        pointer = gdb.Value(address).cast(typeObject.raw.pointer())
        return GdbValue(pointer.dereference())

    def littleEndian(self):
        return getattr(self, '_littleEndian', sys.byteorder == 'little')

    def assignPlain(self, expression, valueText):
        gdb.execute('set variable (%s)=%s' % (expression, valueText), to_string=True)

    def callFunction(self, expression):
        """Evaluates an expression that calls into the program."""
        return GdbValue(gdb.parse_and_eval(expression))

    def fetchVariables(self, args):
        try:
            self._littleEndian = 'little' in gdb.execute('show endian', to_string=True)
        except gdb.error:
            self._littleEndian = sys.byteorder == 'little'
        _core.DumperBase.fetchVariables(self, args)

    def fetchStack(self, args):
        """frames=[{level,function,address,file,line|module},...] from the newest
        frame on; "limit" frames at most, all of them when it is -1."""
        limit = int(args.get('limit', -1))
        # Only native code is debugged here, so a native-mixed session has
        # no interpreter frames to put among them ("nativemixed").
        try:
            frame = gdb.newest_frame()
        except gdb.error:
            frame = None
        progspace = gdb.current_progspace()
        fullNames = {}  # symtab file name -> quoted full path
        modules = {}    # quoted module path per shared library name
        items = []
        level = 0
        while frame is not None and (limit < 0 or level < limit):
            pc = frame.pc()
            text = '{level="%d",address="0x%x"' % (level, pc)
            function = frame.name()
            if function:
                text += ',function=' + _quote(function)
            sal = frame.find_sal()
            symtab = sal.symtab
            if symtab is not None:
                fileName = symtab.filename
                quoted = fullNames.get(fileName)
                if quoted is None:
                    quoted = _quote(symtab.fullname())
                    fullNames[fileName] = quoted
                text += ',file=%s,line="%d"}' % (quoted, sal.line)
            else:
                # Without source the module is all that places the frame.
                library = progspace.solib_name(pc)
                module = modules.get(library)
                if module is None:
                    module = _quote(library if library else (progspace.filename or ''))
                    modules[library] = module
                text += ',module=%s}' % module
            items.append(text)
            level += 1
            try:
                frame = frame.older()
            except gdb.error:
                frame = None
        _write('frames=[' + ','.join(items) + '],')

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

    def insertInterpreterBreakpoint(self, args):
        # Only native code is debugged here; there is no interpreter to stop.
        raise gdb.GdbError('No interpreter is being debugged.')

    def removeInterpreterBreakpoint(self, args):
        pass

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


_codes = {
    gdb.TYPE_CODE_VOID: TypeCode.Void,
    gdb.TYPE_CODE_INT: TypeCode.Integral,
    gdb.TYPE_CODE_FLT: TypeCode.Float,
    gdb.TYPE_CODE_BOOL: TypeCode.Bool,
    gdb.TYPE_CODE_CHAR: TypeCode.Char,
    gdb.TYPE_CODE_ENUM: TypeCode.Enum,
    gdb.TYPE_CODE_FLAGS: TypeCode.Enum,
    gdb.TYPE_CODE_PTR: TypeCode.Pointer,
    gdb.TYPE_CODE_REF: TypeCode.Reference,
    gdb.TYPE_CODE_RVALUE_REF: TypeCode.RValueReference,
    gdb.TYPE_CODE_ARRAY: TypeCode.Array,
    gdb.TYPE_CODE_STRUCT: TypeCode.Struct,
    gdb.TYPE_CODE_UNION: TypeCode.Union,
    gdb.TYPE_CODE_FUNC: TypeCode.Function,
    gdb.TYPE_CODE_METHOD: TypeCode.Function,
    gdb.TYPE_CODE_TYPEDEF: TypeCode.Typedef,
}


class GdbType(_core.Type):
    __slots__ = ('raw',)

    def __init__(self, raw):
        self.raw = raw

    def name(self):
        return str(self.raw)

    def code(self):
        code = _codes.get(self.raw.code, TypeCode.Other)
        if code == TypeCode.Integral:
            # gdb reports plain char as an integer type of size 1.
            base = str(self.raw.unqualified())
            if base in ('char', 'signed char', 'unsigned char', 'wchar_t',
                        'char16_t', 'char32_t', 'char8_t'):
                return TypeCode.Char
        return code

    def size(self):
        return self.raw.sizeof

    def target(self):
        return GdbType(self.raw.target())

    def stripTypedefs(self):
        return GdbType(self.raw.strip_typedefs())

    def unqualified(self):
        return GdbType(self.raw.unqualified())

    def arrayLength(self):
        low, high = self.raw.range()
        return max(0, high - low + 1)

    def templateArgument(self, index):
        argument = self.raw.strip_typedefs().template_argument(index)
        return GdbType(argument) if isinstance(argument, gdb.Type) else argument

    def isSigned(self):
        if hasattr(self.raw, 'is_signed'):
            try:
                return self.raw.is_signed
            except ValueError:
                pass
        return not str(self.raw.unqualified()).startswith('unsigned')

    def pointer(self):
        return GdbType(self.raw.pointer())

    def alignment(self):
        try:
            return max(1, self.raw.alignof)
        except (AttributeError, gdb.error, RuntimeError):
            return _core.Type.alignment(self)

    def fieldOffset(self, name):
        for field in self.raw.strip_typedefs().fields():
            if field.name == name:
                return field.bitpos // 8
        raise _core.DumperError('no field ' + name)


class GdbValue(_core.Value):
    __slots__ = ('raw',)

    def __init__(self, raw):
        self.raw = raw

    def type(self):
        return GdbType(self.raw.type)

    def address(self):
        address = self.raw.address
        return None if address is None else int(address)

    def integer(self):
        raw = self.raw
        if raw.type.strip_typedefs().code == gdb.TYPE_CODE_PTR:
            return int(raw.cast(gdb.lookup_type('unsigned long long')))
        return int(raw)

    def floatingPoint(self):
        return float(self.raw)

    def display(self):
        return self.raw.format_string(raw=True, styling=False)

    def dereference(self):
        return GdbValue(self.raw.referenced_value())

    def member(self, name):
        return GdbValue(self.raw[name])

    def members(self):
        result = []
        raw = self.raw
        for field in raw.type.strip_typedefs().fields():
            if not hasattr(field, 'bitpos'):  # static member
                continue
            if field.artificial and not field.is_base_class:
                continue  # the virtual table pointer
            if field.is_base_class and not field.type.strip_typedefs().fields():
                continue  # an empty base says nothing
            try:
                member = GdbValue(raw[field])
            except (gdb.error, RuntimeError):
                member = None
            name = field.name
            if field.is_base_class:
                name = str(field.type)
            result.append((name or '', member, field.is_base_class, field.bitpos,
                           field.bitsize))
        return result

    def element(self, index):
        return GdbValue(self.raw[index])

    def cast(self, typeObject):
        return GdbValue(self.raw.cast(typeObject.raw))

    def dynamic(self):
        try:
            dynamicType = self.raw.dynamic_type
            if dynamicType != self.raw.type:
                return GdbValue(self.raw.cast(dynamicType))
        except (gdb.error, RuntimeError):
            pass
        return self

    def isOptimizedOut(self):
        return self.raw.is_optimized_out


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
    """threadnames DEPTH: the names of the named threads as
    threadnames=[{id,value,valueencoded},...], the names as hexadecimal UTF-8.
    The names are the ones gdb knows (set by the user or by the program);
    DEPTH, the engine's stack depth, is checked and otherwise not needed."""

    HexUtf8 = 28

    def __init__(self):
        super().__init__('threadnames', gdb.COMMAND_OBSCURE)

    def invoke(self, argument, from_tty):
        try:
            int(argument.strip() or '0')
        except ValueError:
            raise gdb.GdbError('threadnames takes a depth')
        items = []
        for thread in gdb.selected_inferior().threads():
            try:
                name = thread.name
            except gdb.error:
                continue
            if not name:
                continue
            # The engine's thread ids are gdb's global thread numbers.
            number = getattr(thread, 'global_num', thread.num)
            items.append(_tuple([('id', _quote(number)),
                                 ('value', _quote(_core.hexEncode(name))),
                                 ('valueencoded', _quote(self.HexUtf8))]))
        _write('threadnames=[' + ','.join(items) + ']')


ImportPlainDumpersCommand()
ThreadNamesCommand()
