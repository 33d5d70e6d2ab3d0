# The debugger-independent half of the bridge: the item tree the IDE reads,
# the walk over values and types, and the dispatch to the type dumpers.
# A back end (gdbbridge.py here) supplies the Value and Type wrappers and the
# few calls into its debugger listed in DumperBase's "back end" section.

import binascii
import contextlib
import importlib.util
import os
import re
import struct


# Display format numbers; the IDE's watch model uses the same ones.
AutomaticFormat = 0
RawFormat = 1
SimpleFormat = 2
EnhancedFormat = 3
SeparateFormat = 4
Latin1StringFormat = 5
SeparateLatin1StringFormat = 6
Utf8StringFormat = 7
SeparateUtf8StringFormat = 8
Local8BitStringFormat = 9
Utf16StringFormat = 10
Ucs4StringFormat = 11
Array10Format = 12
Array100Format = 13
Array1000Format = 14
Array10000Format = 15
ArrayPlotFormat = 16
CompactMapFormat = 17
DirectQListStorageFormat = 18
IndirectQListStorageFormat = 19
BoolTextFormat = 20
BoolIntegerFormat = 21
DecimalFormat = 22
HexadecimalFormat = 23
BinaryFormat = 24
OctalFormat = 25
CompactFloatFormat = 26
ScientificFloatFormat = 27

# Value encodings the IDE decodes; the numbers are fixed on both sides.
class Enc:
    HexLatin1Quoted = 6
    HexUtf16Quoted = 7
    HexUcs4Quoted = 8
    HexUtf8Quoted = 9
    HexInt8 = 17
    HexInt16 = 18
    HexInt32 = 19
    HexInt64 = 20
    HexUInt8 = 21
    HexUInt16 = 22
    HexUInt32 = 23
    HexUInt64 = 24
    HexFloat32 = 25
    HexFloat64 = 26
    ItemCount = 34
    MinimumItemCount = 35
    EmptyStructure = 39


class TypeCode:
    Void = 0
    Integral = 1
    Float = 2
    Bool = 3
    Char = 4
    Enum = 5
    Pointer = 6
    Reference = 7
    RValueReference = 8
    Array = 9
    Struct = 10
    Union = 11
    Function = 12
    Typedef = 13
    Other = 14


# Children beyond this are not listed; the value still says how many exist,
# and the parent's "morechildren" how many were left out.
MaxChildren = 10000
NotAccessible = '<not accessible>'
OptimizedOut = '<optimized out>'


class DumperError(Exception):
    """A value a dumper cannot make sense of (a corrupt container, say)."""


def hexEncode(data):
    if isinstance(data, str):
        data = data.encode('utf-8')
    return binascii.hexlify(bytes(data)).decode('ascii')


def hexDecode(text):
    try:
        return binascii.unhexlify(text)
    except (binascii.Error, TypeError, ValueError):
        return b''


_needsEscape = re.compile('[\\\\"\\x00-\\x1f\\x7f]')
_escapes = {'\\': '\\\\', '"': '\\"', '\n': '\\n', '\r': '\\r', '\t': '\\t'}


def _escape(match):
    ch = match.group(0)
    return _escapes.get(ch) or '\\%03o' % ord(ch)


def quote(text):
    """The machine-interface c-string of text."""
    text = str(text)
    if _needsEscape.search(text) is None:
        return '"' + text + '"'
    return '"' + _needsEscape.sub(_escape, text) + '"'


def templateBaseName(name):
    """'std::__cxx11::list<int, std::allocator<int> >' -> 'std::list'; a type
    inside a template ('std::vector<int>::iterator') is not the template."""
    pos = name.find('<')
    base = name if pos < 0 else name[:pos]
    base = base.strip()
    if pos >= 0:
        depth = 0
        for end in range(pos, len(name)):
            depth += {'<': 1, '>': -1}.get(name[end], 0)
            if depth == 0:
                break
        if name[end + 1:].strip():
            return ''
    for inline in ('__cxx11::', '__1::', '__debug::'):
        base = base.replace(inline, '')
    return base


def templateArguments(name):
    """The top-level template arguments of a type name, as texts."""
    start = name.find('<')
    if start < 0:
        return []
    args = []
    depth = 0
    current = []
    for ch in name[start + 1:]:
        if ch == '<' or ch == '(' or ch == '[':
            depth += 1
        elif ch == '>' or ch == ')' or ch == ']':
            if depth == 0:
                break
            depth -= 1
        if ch == ',' and depth == 0:
            args.append(''.join(current).strip())
            current = []
        else:
            current.append(ch)
    args.append(''.join(current).strip())
    return [a for a in args if a]


_quotedEncodings = {Enc.HexLatin1Quoted: 'latin-1', Enc.HexUtf16Quoted: 'utf-16-le',
                    Enc.HexUcs4Quoted: 'utf-32-le', Enc.HexUtf8Quoted: 'utf-8'}


def valueText(fields):
    """The value as the IDE words it, as plain text; None where it cannot be."""
    value = fields.get('value')
    encoding = fields.get('valueencoded')
    if value is None:
        return None
    if encoding is None:
        return str(value)
    if encoding == Enc.ItemCount:
        return '<%s items>' % value
    codec = _quotedEncodings.get(encoding)
    if codec is None:
        return None
    text = hexDecode(value).decode(codec, 'replace')
    return '"%s"' % text + ('...' if fields.get('valueelided') else '')


class Item:
    """One node of the answer: its fields in order, and its children when sent.

    children is None (not sent), a list of Items, or the finished text of the
    children's records when a dumper wrote them itself (see putChildTexts).
    """
    __slots__ = ('iname', 'fields', 'children')

    def __init__(self, iname):
        self.iname = iname
        self.fields = {}
        self.children = None

    def text(self):
        parts = ['iname=' + quote(self.iname)]
        for key, value in self.fields.items():
            parts.append('%s=%s' % (key, quote(value)))
        self.appendChildren(parts)
        return '{' + ','.join(parts) + '}'

    def appendChildren(self, parts):
        children = self.children
        if children is None:
            return
        if isinstance(children, str):
            parts.append('children=[' + children + ']')
            return
        # Big containers send thousands of children; what they share is said
        # once on the parent ("childtype", "childnumchild"), and an iname or
        # name the reader derives from the position is left out.
        skip = ()
        if children and 'childtype' not in self.fields:
            first = children[0].fields
            typeName = first.get('type')
            if typeName is not None and all(c.fields.get('type') == typeName for c in children):
                parts.append('childtype=' + quote(typeName))
                skip = ('type',)
                numchild = first.get('numchild')
                if numchild is not None and 'childnumchild' not in self.fields \
                        and all(c.fields.get('numchild') == numchild for c in children):
                    # Only together with the type: a child's own type would
                    # replace the shared count by a guess.
                    parts.append('childnumchild=' + quote(numchild))
                    skip = ('type', 'numchild')
        prefix = self.iname + '.'
        texts = [child.childText(prefix, str(index), skip)
                 for index, child in enumerate(children)]
        parts.append('children=[' + ','.join(texts) + ']')

    def childText(self, prefix, position, skip):
        fields = self.fields
        name = fields.get('name')
        parts = []
        if self.iname != prefix + (position if name is None else name):
            parts.append('iname=' + quote(self.iname))
        for key, value in fields.items():
            if key in skip or (key == 'name' and value == position):
                continue
            parts.append('%s=%s' % (key, quote(value)))
        self.appendChildren(parts)
        return '{' + ','.join(parts) + '}'

    def find(self, iname):
        if self.iname == iname:
            return self
        children = self.children
        if children is None or isinstance(children, str) \
                or not iname.startswith(self.iname + '.'):
            return None
        for child in children:
            found = child.find(iname)
            if found is not None:
                return found
        return None


class MemoryBlocks:
    """Many small reads of a stopped program's memory (the nodes of a big
    tree, say) served from aligned blocks, each block read once.

    A block that cannot be read whole, a piece across two blocks, and every
    piece once the blocks turn out not to be shared by pieces, are read on
    their own, so the answers are those of the plain reads.
    """
    BlockSize = 0x4000

    def __init__(self, readMemory):
        self.readMemory = readMemory
        self.blocks = {}
        self.pieces = 0
        self.enabled = True

    def read(self, address, size):
        if self.enabled:
            base = address & ~(self.BlockSize - 1)
            offset = address - base
            if offset + size <= self.BlockSize:
                block = self.blocks.get(base, False)
                if block is False:
                    block = self.readBlock(base)
                if block is not None:
                    self.pieces += 1
                    return block[offset:offset + size]
        return self.readMemory(address, size)

    def readBlock(self, base):
        # Scattered pieces would each cost a whole block.
        if len(self.blocks) >= 16 and self.pieces < 2 * len(self.blocks):
            self.enabled = False
            return None
        try:
            block = self.readMemory(base, self.BlockSize)
        except Exception:
            block = None
        self.blocks[base] = block
        return block


class Value:
    """What a back end's value wrapper provides (gdbbridge.GdbValue)."""

    def type(self): raise NotImplementedError
    def address(self): raise NotImplementedError          # int or None
    def integer(self): raise NotImplementedError          # pointers too
    def floatingPoint(self): raise NotImplementedError
    def display(self): raise NotImplementedError          # the debugger's own text
    def dereference(self): raise NotImplementedError
    def member(self, name): raise NotImplementedError
    def members(self): raise NotImplementedError          # [(name, Value, isBaseClass, bitpos, bitsize)]
    def element(self, index): raise NotImplementedError   # arrays and pointers
    def cast(self, typeObject): raise NotImplementedError
    def dynamic(self): return self
    def isOptimizedOut(self): return False


class Type:
    """What a back end's type wrapper provides (gdbbridge.GdbType)."""

    def name(self): raise NotImplementedError
    def code(self): raise NotImplementedError
    def size(self): raise NotImplementedError
    def target(self): raise NotImplementedError           # pointee, element, referee
    def stripTypedefs(self): raise NotImplementedError
    def unqualified(self): raise NotImplementedError
    def arrayLength(self): raise NotImplementedError
    def templateArgument(self, index): raise NotImplementedError
    def isSigned(self): return True
    def alignment(self): return min(max(self.size(), 1), 8)
    def fieldOffset(self, name): raise NotImplementedError   # bytes

    def pointer(self): raise NotImplementedError


class DumperBase:
    def __init__(self):
        self.dumpers = {}   # type name -> (function, formats, editable), filled by the back end
        self.editors = {}   # type name -> qedit__ function
        self.structHooks = []  # qhook__struct functions: may give any struct a value
        self.resetState({})

    # --- Type dumper modules

    def _registerModule(self, module):
        hook = getattr(module, 'qhook__struct', None)
        if callable(hook):
            self.structHooks.append(hook)
        for name in dir(module):
            if name.startswith('qdump__'):
                typeName = name[len('qdump__'):].replace('__', '::')
                formats = getattr(module, 'qform__' + name[len('qdump__'):], None)
                editor = getattr(module, 'qedit__' + name[len('qdump__'):], None)
                self.dumpers[typeName] = (getattr(module, name), formats, editor is not None)
                if editor is not None:
                    self.editors[typeName] = editor
        # Names the qdump__ spelling cannot carry, such as "__gnu_cxx::...".
        for typeName, function in getattr(module, 'qdumpByName', {}).items():
            self.dumpers[typeName] = (function, None, False)

    def _loadModuleFile(self, path):
        """Registers the dumpers of a Python file; returns its module name."""
        name = os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location(name, path)
        if spec is None or spec.loader is None:
            raise ImportError('cannot load ' + path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        self._registerModule(module)
        return name

    def dumperListText(self):
        """dumpers=[{type,editable,formats},...] of the registered dumpers."""
        items = []
        for typeName in sorted(self.dumpers):
            function, formats, editable = self.dumpers[typeName]
            fields = ['type=' + quote(typeName)]
            if editable:
                fields.append('editable="true"')
            if formats:
                text = formats() if callable(formats) else formats
                fields.append('formats=' + quote(','.join(str(f) for f in text)))
            items.append('{' + ','.join(fields) + '}')
        return 'dumpers=[' + ','.join(items) + ']'

    # --- Back end (overridden)

    def frameLocals(self):
        """[(name, Value)] of the selected frame, innermost block first."""
        return []

    def parseAndEvaluate(self, expression):
        raise NotImplementedError

    def lookupType(self, name):
        return None

    def readMemory(self, address, size):
        """bytes, or raise DumperError."""
        raise NotImplementedError

    def write(self, text):
        raise NotImplementedError

    # --- Request state

    def resetState(self, args):
        self.expanded = set(args.get('expanded', []) or [])
        self.typeformats = {}
        for key, value in (args.get('typeformats', {}) or {}).items():
            self.typeformats[key] = int(value)
            # The keys may come hex-encoded; accept both.
            decoded = hexDecode(key)
            if decoded:
                try:
                    self.typeformats[decoded.decode('utf-8')] = int(value)
                except UnicodeDecodeError:
                    pass
        self.formats = {}
        for key, value in (args.get('formats', {}) or {}).items():
            self.formats[key] = int(value)
        self.stringCutOff = self._intArgument(args, 'stringcutoff', 10000)
        self.displayStringLimit = self._intArgument(args, 'displaystringlimit', 100)
        self.passExceptions = bool(args.get('passexceptions', False))
        self.useFancy = bool(args.get('fancy', True))
        self.autoDerefPointers = bool(args.get('autoderef', True))
        self.useDynamicType = bool(args.get('dyntype', True))
        self.sortStructMembers = bool(args.get('sortstructs', True))
        self.partialVariable = args.get('partialvar', '') or ''
        self.resultVarName = args.get('resultvarname', '') or ''
        self.typeSizes = {}
        self.integralReaders = {}
        self.byteOrder = 'little' if self.littleEndian() else 'big'
        self.currentItem = None
        self.qtNamespaceText = None

    @staticmethod
    def _intArgument(args, key, default):
        try:
            return int(args.get(key, default))
        except (TypeError, ValueError):
            return default

    # --- The request

    def fetchVariables(self, args):
        self.resetState(args)
        roots = []
        partial = self.partialVariable
        wanted = partial.split('.')[:2] if partial else None

        if not partial or partial.startswith('local.'):
            try:
                locals_ = self.frameLocals()
            except Exception:
                if self.passExceptions:
                    raise
                locals_ = []
            seen = set()
            for name, value in locals_:
                # A parameter the source leaves unnamed comes without one.
                if not name or name in seen:  # or a shadowed outer variable
                    continue
                seen.add(name)
                iname = 'local.' + name
                if wanted and iname != '.'.join(wanted):
                    continue
                roots.append(self.makeItem(iname, name, value))

        if self.resultVarName and (not partial or partial.startswith('return.')):
            try:
                value = self.parseAndEvaluate(self.resultVarName)
            except Exception:
                value = None
            if value is not None:
                roots.append(self.makeItem('return.0', self.resultVarName, value))

        for watcher in args.get('watchers', []) or []:
            iname = watcher.get('iname', '')
            if partial and not (partial == iname or partial.startswith(iname + '.')):
                continue
            roots.append(self.makeWatcher(iname, hexDecode(watcher.get('exp', ''))))

        items = roots
        if partial:
            items = []
            for root in roots:
                found = root.find(partial)
                if found is not None:
                    items.append(found)

        out = ['data=[' + ','.join(item.text() for item in items) + ']']
        if self.typeSizes:
            out.append('typeinfo=[' + ','.join(
                '{name=%s,size=%s}' % (quote(hexEncode(name)), quote(size))
                for name, size in self.typeSizes.items()) + ']')
        if self.qtNamespaceText:
            out.append('qtnamespace=' + quote(self.qtNamespaceText))
        out.append('partial=' + quote(1 if partial else 0))
        self.write(','.join(out))

    def makeWatcher(self, iname, expressionBytes):
        expression = expressionBytes.decode('utf-8', 'replace')
        item = Item(iname)
        item.fields['wname'] = hexEncode(expression)
        reason = None
        try:
            value = self.parseAndEvaluate(expression)
        except Exception as error:
            # The user's expression, not a fault of the bridge: the debugger
            # says what is wrong with it.
            value = None
            reason = str(error).strip()
        if value is None:
            item.fields['value'] = reason or NotAccessible
            item.fields['type'] = ''
            item.fields['numchild'] = '0'
            item.fields['valueenabled'] = 'false'
            item.fields['valueeditable'] = 'false'
            return item
        return self.fillItem(item, value)

    def makeItem(self, iname, name, value):
        item = Item(iname)
        item.fields['name'] = name
        return self.fillItem(item, value)

    def fillItem(self, item, value):
        saved = self.currentItem
        self.currentItem = item
        try:
            self.putItem(value)
        finally:
            self.currentItem = saved
        return item

    # --- Assignment

    def assignValue(self, args):
        """Writes the value text, given as hex of UTF-8 bytes, into the expression."""
        expression = self.decodeText(args.get('expr', ''))
        valueText = self.decodeText(args.get('value', ''))
        for text in (expression, valueText):
            # One command each; a line break would start a second one.
            if '\n' in text or '\r' in text or '\0' in text:
                raise DumperError('line breaks are not allowed in an assignment')
        if not expression:
            raise DumperError('nothing to assign to')
        if not args.get('simpleType', False):
            self.resetState({})
            target = self.parseAndEvaluate(expression)
            editor = self.editorFor(target.type())
            if editor is not None:
                editor(self, expression, target, valueText)
                return
        self.assignPlain(expression, valueText)

    @staticmethod
    def decodeText(hexText):
        data = hexDecode(hexText)
        try:
            return data.decode('utf-8')
        except UnicodeDecodeError:
            return data.decode('latin-1')

    def editorFor(self, typeObject):
        names = [typeObject.name(), typeObject.unqualified().name()]
        stripped = typeObject.stripTypedefs().unqualified()
        names.append(stripped.name())
        for name in list(names):
            names.append(templateBaseName(name))
        for name in names:
            if self.qtNamespaceText and name.startswith(self.qtNamespaceText + '::'):
                name = name[len(self.qtNamespaceText) + 2:]
            editor = self.editors.get(name)
            if editor is not None:
                return editor
        return None

    def assignPlain(self, expression, valueText):
        raise NotImplementedError

    @staticmethod
    def cStringLiteral(text):
        """text as a C string literal of its UTF-8 bytes, everything else escaped."""
        if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
            text = text[1:-1]
        out = ['"']
        for byte in text.encode('utf-8'):
            ch = chr(byte)
            if 32 <= byte < 127 and ch not in '"\\':
                out.append(ch)
            else:
                out.append('\\%03o' % byte)
        out.append('"')
        return ''.join(out)

    # --- Helpers for the dumpers

    def isExpanded(self):
        return self.currentItem.iname in self.expanded

    def currentIName(self):
        return self.currentItem.iname

    def putField(self, key, value):
        self.currentItem.fields[key] = value

    def putValue(self, value, encoding=None, elided=None):
        self.currentItem.fields['value'] = value
        if encoding is not None:
            self.currentItem.fields['valueencoded'] = encoding
        else:
            self.currentItem.fields.pop('valueencoded', None)
        if elided:
            self.currentItem.fields['valueelided'] = elided

    def putType(self, typeName):
        self.currentItem.fields['type'] = typeName

    def putNumChild(self, count):
        self.currentItem.fields['numchild'] = count

    def putAddress(self, address):
        if address is not None:
            self.currentItem.fields['address'] = '0x%x' % address

    def putItemCount(self, count, maximum=None):
        # The count goes out with its own encoding so the IDE words it.
        if maximum is not None and count > maximum:
            self.putValue(str(maximum), Enc.MinimumItemCount)
        else:
            self.putValue(str(count), Enc.ItemCount)

    def putSpecialValue(self, text):
        self.putValue(text)
        self.putField('valueeditable', 'false')

    def putEmptyStructure(self):
        self.putValue('', Enc.EmptyStructure)

    def putHeldValue(self, held, typeName, prefix=''):
        """The view of a value a wrapper (an optional, a variant) holds,
        under the wrapper's type, its value text after prefix."""
        if not self.putDumped(held, held.type()):
            self.putItemBody(held, held.type())
        fields = self.currentItem.fields
        if fields.get('valueencoded') == Enc.EmptyStructure:
            address = held.address()
            self.putValue(prefix + ('@0x%x' % address if address is not None else ''))
        elif prefix:
            text = valueText(fields)
            self.putValue(prefix + (text if text is not None else ''))
        self.putType(typeName)

    def currentFormat(self, typeName=None):
        item = self.currentItem
        fmt = self.formats.get(item.iname)
        if fmt:
            return fmt
        if typeName is None:
            typeName = item.fields.get('type', '')
        return self.typeformats.get(typeName, AutomaticFormat)

    @contextlib.contextmanager
    def children(self):
        """Collects sub-items of the current item while the block runs."""
        item = self.currentItem
        if item.children is None:
            item.children = []
        yield item.children

    def putSubItem(self, name, value, iname=None):
        """A child of the current item; name is also its iname part by default."""
        parent = self.currentItem
        component = str(name) if iname is None else iname
        child = Item(parent.iname + '.' + component)
        child.fields['name'] = str(name)
        if parent.children is None:
            parent.children = []
        parent.children.append(child)
        self.fillItem(child, value)
        return child

    def putSubItemValue(self, name, valueText, typeName, encoding=None, numchild=0):
        """A child without a debugger value behind it (a count, a flag)."""
        parent = self.currentItem
        child = Item(parent.iname + '.' + str(name))
        child.fields['name'] = str(name)
        child.fields['value'] = valueText
        if encoding is not None:
            child.fields['valueencoded'] = encoding
        child.fields['type'] = typeName
        child.fields['numchild'] = numchild
        if parent.children is None:
            parent.children = []
        parent.children.append(child)
        return child

    def childLimit(self, count, default=MaxChildren):
        fmt = self.currentFormat()
        limit = {Array10Format: 10, Array100Format: 100, Array1000Format: 1000,
                 Array10000Format: 10000}.get(fmt, default)
        shown = max(0, min(count, limit))
        if shown < count:
            self.putField('morechildren', count - shown)
        return shown

    def putArrayData(self, address, count, elementType):
        """Children of a block of numbers, sent as one hex array when possible."""
        count = self.childLimit(count)
        encoding = self.arrayEncoding(elementType)
        size = elementType.size()
        if encoding is not None and count > 0:
            try:
                data = self.readMemory(address, count * size)
            except Exception:
                data = None
            if data is not None:
                self.putField('childtype', elementType.name())
                self.putField('addrbase', '0x%x' % address)
                self.putField('addrstep', '0x%x' % size)
                self.putField('arrayencoding', encoding)
                self.putField('arraydata', hexEncode(data))
                self.putField('childnumchild', 0)
                self.noteTypeSize(elementType)
                return
        with self.children():
            for i in range(count):
                self.putSubItem(i, self.valueAt(address + i * size, elementType))

    def arrayEncoding(self, elementType):
        t = elementType.stripTypedefs()
        code = t.code()
        size = t.size()
        if code == TypeCode.Float:
            return {4: Enc.HexFloat32, 8: Enc.HexFloat64}.get(size)
        if code in (TypeCode.Integral, TypeCode.Char):
            signed = t.isSigned()
            table = ({1: Enc.HexInt8, 2: Enc.HexInt16, 4: Enc.HexInt32, 8: Enc.HexInt64}
                     if signed else
                     {1: Enc.HexUInt8, 2: Enc.HexUInt16, 4: Enc.HexUInt32, 8: Enc.HexUInt64})
            if self.littleEndian():
                return table.get(size)
        return None

    def littleEndian(self):
        return True

    def valueAt(self, address, typeObject):
        raise NotImplementedError

    def noteTypeSize(self, typeObject):
        try:
            size = typeObject.size()
            if size:
                self.typeSizes[typeObject.name()] = size
        except Exception:
            pass

    # --- Memory

    def ptrSize(self):
        return 8

    def alignUp(self, offset, alignment):
        return (offset + alignment - 1) // alignment * alignment

    def memoryBlocks(self):
        """A reader for many small pieces of memory; see MemoryBlocks."""
        return MemoryBlocks(self.readMemory)

    def readPointer(self, address):
        return self.readInt(address, self.ptrSize(), False)

    def readInt(self, address, size, signed=True):
        data = self.readMemory(address, size)
        return int.from_bytes(data, 'little' if self.littleEndian() else 'big', signed=signed)

    def unpackInt(self, data, offset, size, signed=True):
        return int.from_bytes(data[offset:offset + size], self.byteOrder, signed=signed)

    def isSimpleIntegral(self, typeObject):
        t = typeObject.stripTypedefs()
        return t.code() in (TypeCode.Integral, TypeCode.Char, TypeCode.Bool) \
            and t.size() in (1, 2, 4, 8)

    def integralReader(self, typeObject):
        """A function (data, offset) giving the value text of the integer of
        typeObject in data at offset, formatted as its type's display format asks."""
        name = typeObject.name()
        reader = self.integralReaders.get(name)
        if reader is not None:
            return reader
        t = typeObject.stripTypedefs()
        size = t.size()
        isBool = t.code() == TypeCode.Bool
        letter = {1: 'b', 2: 'h', 4: 'i', 8: 'q'}[size]
        if isBool or not t.isSigned():
            letter = letter.upper()
        unpack = struct.Struct(('<' if self.byteOrder == 'little' else '>') + letter).unpack_from
        fmt = self.typeformats.get(name, AutomaticFormat)
        if isBool and fmt != BoolIntegerFormat:
            def reader(data, offset):
                return 'true' if unpack(data, offset)[0] else 'false'
        elif isBool or fmt == AutomaticFormat:
            def reader(data, offset):
                return str(unpack(data, offset)[0])
        else:
            def reader(data, offset):
                return self.formatInteger(unpack(data, offset)[0], size, fmt)
        self.integralReaders[name] = reader
        return reader

    def putIntegralChild(self, name, data, offset, typeObject):
        """A child for the integer in data at offset, without a debugger value."""
        return self.putSubItemValue(name, self.integralReader(typeObject)(data, offset),
                                    typeObject.name())

    def putChildTexts(self, typeName, texts):
        """Children written by the dumper itself as records of the answer,
        all of typeName and without children; for containers of plain numbers,
        where an Item per child costs more than the rest of the work."""
        self.putField('childtype', typeName)
        self.putField('childnumchild', 0)
        self.currentItem.children = ','.join(texts)

    def childrenNeedItems(self):
        """Whether the current item's children must stay Items: a partial
        update or a display format names one of them by its iname."""
        prefix = self.currentItem.iname + '.'
        if self.partialVariable.startswith(prefix):
            return True
        return any(key.startswith(prefix) for key in self.formats)

    def checkCount(self, count, maximum=100000000):
        if count < 0 or count > maximum:
            raise DumperError('implausible item count %d' % count)

    # --- Strings

    def readCString(self, address, charSize=1, limit=None):
        """(bytes up to the terminating zero or the limit, whether it was cut)."""
        if limit is None:
            limit = self.stringCutOff
        data = bytearray()
        chunk = 256
        zero = b'\0' * charSize
        while len(data) < limit * charSize:
            try:
                block = self.readMemory(address + len(data), chunk * charSize)
            except Exception:
                if chunk > 1:
                    chunk = 1  # the string may end just before unreadable memory
                    continue
                if not data:
                    raise
                break
            for i in range(0, len(block), charSize):
                if block[i:i + charSize] == zero:
                    data.extend(block[:i])
                    return bytes(data[:limit * charSize]), False
            data.extend(block)
        cut = len(data) >= limit * charSize
        return bytes(data[:limit * charSize]), cut

    @staticmethod
    def wholeUtf8(data):
        """data without a multi-byte character the cut split at its end."""
        end = len(data)
        back = 0
        while back < 4 and end - back > 0 and (data[end - back - 1] & 0xc0) == 0x80:
            back += 1
        if end - back > 0:
            lead = data[end - back - 1]
            need = 2 if lead >= 0xc0 and lead < 0xe0 else 3 if lead >= 0xe0 and lead < 0xf0 \
                else 4 if lead >= 0xf0 else 1
            if lead >= 0xc0 and back + 1 < need:
                return data[:end - back - 1]
        return data

    def putCharArrayValue(self, data, charSize=1, fmt=AutomaticFormat, elided=0):
        """Characters as the quoted string the format asks for."""
        if charSize == 1 and b'\0' in data:
            # The IDE reads single-byte encodings only up to the first zero
            # byte; as UTF-16 the whole text arrives.
            if fmt == Latin1StringFormat or fmt == SeparateLatin1StringFormat:
                text = data.decode('latin-1')
            else:
                text = self.wholeUtf8(data).decode('utf-8', 'replace')
            self.putValue(hexEncode(text.encode('utf-16-le')), Enc.HexUtf16Quoted, elided)
        elif charSize == 1:
            if fmt == Latin1StringFormat or fmt == SeparateLatin1StringFormat:
                self.putValue(hexEncode(data), Enc.HexLatin1Quoted, elided)
            else:
                if elided:
                    data = self.wholeUtf8(data)
                self.putValue(hexEncode(data), Enc.HexUtf8Quoted, elided)
        elif charSize == 2:
            self.putValue(hexEncode(data), Enc.HexUtf16Quoted, elided)
        else:
            self.putValue(hexEncode(data), Enc.HexUcs4Quoted, elided)

    def stringLimit(self, fmt):
        """Characters to send: the display limit, or the cut-off for a separate window."""
        if fmt in (SeparateFormat, SeparateLatin1StringFormat, SeparateUtf8StringFormat):
            return max(0, self.stringCutOff)
        return max(0, min(self.stringCutOff, self.displayStringLimit))

    def putStringValue(self, address, length, charSize=1, fmt=None):
        """A string of length characters at address, cut at the display limit."""
        if fmt is None:
            fmt = self.currentFormat()
        if length < 0:
            raise DumperError('negative string length')
        shown = min(length, self.stringLimit(fmt))
        data = self.readMemory(address, shown * charSize) if shown else b''
        self.putCharArrayValue(data, charSize, fmt, length if shown < length else 0)

    # --- The walk

    def dumperFor(self, typeObject):
        if not self.useFancy:
            return None
        fmt = self.currentFormat(typeObject.name())
        if fmt == RawFormat:
            return None
        names = [typeObject.name(), typeObject.unqualified().name()]
        stripped = typeObject.stripTypedefs().unqualified()
        names.append(stripped.name())
        for name in list(names):
            names.append(templateBaseName(name))
        for name in names:
            if not name:
                continue
            if self.qtNamespaceText and name.startswith(self.qtNamespaceText + '::'):
                name = name[len(self.qtNamespaceText) + 2:]
            entry = self.dumpers.get(name)
            if entry is not None:
                return entry[0]
            # A Qt built in a namespace: "NS::QString" is dumped as QString.
            pos = name.find('::Q')
            if not self.qtNamespaceText and pos > 0 and '<' not in name[:pos] \
                    and name[pos + 2:] in self.dumpers and not name.startswith('std::'):
                self.qtNamespaceText = name[:pos]
                return self.dumpers[name[pos + 2:]][0]
        return None

    def putItem(self, value):
        if value is None:
            self.putSpecialValue(NotAccessible)
            self.putNumChild(0)
            return
        try:
            typeObject = value.type()
        except Exception:
            self.putSpecialValue(NotAccessible)
            self.putNumChild(0)
            return
        if 'type' not in self.currentItem.fields:
            self.putType(typeObject.name())
        if value.isOptimizedOut():
            self.putSpecialValue(OptimizedOut)
            self.putNumChild(0)
            return
        try:
            self.putAddress(value.address())
        except Exception:
            pass

        if self.putDumped(value, typeObject):
            return
        try:
            self.putPlainItem(value, typeObject)
        except Exception:
            if self.passExceptions:
                raise
            self.currentItem.children = None
            self.putSpecialValue(NotAccessible)
            self.putNumChild(0)

    def putDumped(self, value, typeObject):
        """Whether a type dumper gave the current item its view of value."""
        dumper = self.dumperFor(typeObject)
        if dumper is None:
            return False
        snapshot = dict(self.currentItem.fields)
        try:
            dumper(self, value)
            return True
        except Exception:
            if self.passExceptions:
                raise
            # Back to the plain view of the value.
            self.currentItem.fields = snapshot
            self.currentItem.children = None
            return False

    def putPlainItem(self, value, typeObject):
        code = typeObject.stripTypedefs().code()
        if code in (TypeCode.Reference, TypeCode.RValueReference):
            target = value.dereference()
            if self.useDynamicType:
                target = target.dynamic()
            # A reference shows what it refers to, container views included,
            # under its own type.
            typeName = self.currentItem.fields.get('type')
            if self.putDumped(target, target.type()):
                if typeName is not None:
                    self.putType(typeName)
                return
            self.putItemBody(target, target.type())
            return
        self.putItemBody(value, typeObject)

    def putItemBody(self, value, typeObject):
        stripped = typeObject.stripTypedefs()
        code = stripped.code()
        fmt = self.currentFormat(typeObject.name())
        self.noteTypeSize(typeObject)

        if code in (TypeCode.Reference, TypeCode.RValueReference):
            self.putPlainItem(value, typeObject)
        elif code == TypeCode.Bool:
            number = value.integer()
            if fmt == BoolIntegerFormat:
                self.putValue(str(number))
            else:
                self.putValue('true' if number else 'false')
            self.putNumChild(0)
        elif code in (TypeCode.Integral, TypeCode.Char):
            self.putIntegerValue(value, stripped, fmt, code == TypeCode.Char)
            self.putNumChild(0)
        elif code == TypeCode.Enum:
            number = value.integer()
            if fmt == HexadecimalFormat:
                self.putValue(self.formatInteger(number, stripped.size(), fmt))
            else:
                text = value.display()
                self.putValue(text if text == str(number) else '%s (%d)' % (text, number))
            self.putNumChild(0)
        elif code == TypeCode.Float:
            number = value.floatingPoint()
            if fmt == ScientificFloatFormat:
                self.putValue('%e' % number)
            elif fmt == CompactFloatFormat:
                self.putValue('%g' % number)
            else:
                self.putValue(value.display())
            self.putNumChild(0)
        elif code == TypeCode.Pointer:
            self.putPointer(value, typeObject, stripped, fmt)
        elif code == TypeCode.Array:
            self.putArray(value, stripped, fmt)
        elif code in (TypeCode.Struct, TypeCode.Union):
            self.putStruct(value, stripped)
        else:
            self.putValue(value.display())
            self.putNumChild(0)

    def formatInteger(self, number, size, fmt):
        if fmt in (HexadecimalFormat, BinaryFormat, OctalFormat) and number < 0:
            number &= (1 << (8 * size)) - 1
        if fmt == HexadecimalFormat:
            return '0x%x' % number
        if fmt == BinaryFormat:
            return '0b' + bin(number)[2:]
        if fmt == OctalFormat:
            return '0' + oct(number)[2:]
        return str(number)

    def putIntegerValue(self, value, stripped, fmt, isChar):
        number = value.integer()
        if fmt in (HexadecimalFormat, BinaryFormat, OctalFormat, DecimalFormat):
            self.putValue(self.formatInteger(number, stripped.size(), fmt))
        elif isChar:
            code = number & 0xff if stripped.size() == 1 else number
            if 32 <= code < 127 and chr(code) not in '\'\\':
                self.putValue("%d '%s'" % (number, chr(code)))
            else:
                self.putValue(str(number))
        else:
            self.putValue(str(number))

    def isCharType(self, typeObject):
        t = typeObject.stripTypedefs().unqualified()
        return t.code() == TypeCode.Char

    def putPointer(self, value, typeObject, stripped, fmt):
        address = value.integer()
        target = stripped.target()
        targetStripped = target.stripTypedefs()
        if fmt in (Array10Format, Array100Format, Array1000Format, Array10000Format):
            count = {Array10Format: 10, Array100Format: 100, Array1000Format: 1000,
                     Array10000Format: 10000}[fmt]
            self.putValue('@0x%x' % address)
            self.putNumChild(count)
            if self.isExpanded():
                self.putArrayData(address, count, target)
            return
        if address == 0:
            self.putValue('0x0')
            self.putNumChild(0)
            return
        if self.isCharType(target) and fmt not in (HexadecimalFormat, RawFormat):
            try:
                size = targetStripped.size()
                data, cut = self.readCString(address, size, self.stringLimit(fmt))
            except Exception:
                self.putValue('0x%x' % address)
                self.putNumChild(0)
                return
            self.putCharArrayValue(data, size, fmt, -1 if cut else 0)
            self.putNumChild(0)
            return
        if targetStripped.code() in (TypeCode.Void, TypeCode.Function):
            self.putValue(value.display() if targetStripped.code() == TypeCode.Function
                          else '0x%x' % address)
            self.putNumChild(0)
            return
        try:
            # A debugger may know the object's class only from the pointer.
            pointee = (value.dynamic() if self.useDynamicType else value).dereference()
            if self.useDynamicType:
                pointee = pointee.dynamic()
            # Touch it so a dangling pointer shows as such here.
            self.readMemory(address, 1)
        except Exception:
            self.putValue('0x%x' % address)
            self.putNumChild(0)
            return
        if self.autoDerefPointers and targetStripped.code() in (TypeCode.Struct, TypeCode.Union):
            # The pointee's own view stands in for the pointer.
            self.putField('origaddr', '0x%x' % (value.address() or 0))
            self.putItemBody(pointee, pointee.type())
            if self.currentItem.fields.get('valueencoded') == Enc.EmptyStructure:
                self.putValue('@0x%x' % address)
            self.putType(self.dynamicPointerName(typeObject, target, pointee))
            return
        self.putValue('0x%x' % address)
        self.putNumChild(1)
        if self.isExpanded():
            with self.children():
                self.putSubItem('*', pointee)

    @staticmethod
    def dynamicPointerName(typeObject, target, pointee):
        """A pointer to a base names the class of the object it points to, as
        the debuggers do when asked for the dynamic type."""
        try:
            dynamicName = pointee.type().unqualified().name()
            if not dynamicName or dynamicName == target.unqualified().name():
                return typeObject.name()
            name = typeObject.name()
            return ('const ' if name.startswith('const ') else '') + dynamicName + ' *'
        except Exception:
            return typeObject.name()

    def putArray(self, value, stripped, fmt):
        target = stripped.target()
        length = stripped.arrayLength()
        address = value.address()
        if self.isCharType(target) and fmt not in (HexadecimalFormat, RawFormat) \
                and address is not None:
            size = target.stripTypedefs().size()
            data = self.readMemory(address, length * size)
            for i in range(0, len(data), size):
                if data[i:i + size] == b'\0' * size:
                    data = data[:i]
                    break
            limit = self.stringLimit(fmt) * size
            self.putCharArrayValue(data[:limit], size, fmt, len(data) // size
                                   if len(data) > limit else 0)
        else:
            self.putEmptyStructure()
        self.putNumChild(length)
        if self.isExpanded():
            if address is not None:
                self.putArrayData(address, length, target)
            else:
                with self.children():
                    for i in range(self.childLimit(length)):
                        self.putSubItem(i, value.element(i))

    def putStruct(self, value, stripped):
        members = value.members()
        self.putEmptyStructure()
        if self.useFancy:
            for hook in self.structHooks:
                if hook(self, value, stripped):
                    break
        self.putNumChild(len(members))
        if not self.isExpanded():
            return
        bases = [m for m in members if m[2]]
        fields = [m for m in members if not m[2]]
        if self.sortStructMembers:
            fields.sort(key=lambda m: m[0])
        with self.children():
            for index, (name, member, isBase, bitpos, bitsize) in enumerate(bases):
                child = self.putSubItem(name, member, iname='@%d' % (index + 1))
                child.fields['name'] = '[%s]' % name
            for index, (name, member, isBase, bitpos, bitsize) in enumerate(fields):
                child = self.putSubItem(name or '#%d' % index, member)
                if bitsize:
                    child.fields['bitpos'] = bitpos
                    child.fields['bitsize'] = bitsize
