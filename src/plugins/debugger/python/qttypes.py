# Dumpers for Qt 5 values: implicitly shared strings and containers, and the
# object name of QObjects. Layouts are those of Qt 5 on 64- and 32-bit hosts.

from dumper import DumperError, Enc, TypeCode

# Types Qt declares movable and pointer-sized or smaller: a QList keeps them
# in its slots instead of behind a pointer each.
_movableQtTypes = {
    'QString', 'QByteArray', 'QUrl', 'QDate', 'QTime', 'QChar', 'QFileInfo', 'QDir',
    'QRegExp', 'QRegularExpression', 'QIcon', 'QPixmap', 'QImage', 'QPen', 'QBrush',
    'QFont', 'QPalette', 'QCursor', 'QKeySequence', 'QPersistentModelIndex',
    'QStringList', 'QLocale', 'QPointer', 'QSharedPointer', 'QWeakPointer',
}


def _arrayHeader(d, address):
    """(size, capacity, data address) of a Qt 5 QArrayData block."""
    ptr = d.ptrSize()
    data = d.readMemory(address, 8 + 2 * ptr if ptr == 8 else 16)
    ref = d.unpackInt(data, 0, 4)
    size = d.unpackInt(data, 4, 4)
    alloc = d.unpackInt(data, 8, 4, False) & 0x7fffffff
    offset = d.unpackInt(data, 16 if ptr == 8 else 12, ptr)
    if size < 0 or (alloc and size > alloc) or ref < -1:
        raise DumperError('corrupt shared data')
    return size, alloc, address + offset


def _dataPointer(value):
    return value.member('d').integer()


def qdump__QString(d, value):
    size, _, data = _arrayHeader(d, _dataPointer(value))
    d.putStringValue(data, size, 2)
    d.putNumChild(0)


def qedit__QString(d, expression, value, text):
    literal = d.cStringLiteral(text)
    d.callFunction('(%s)=QString::fromUtf8(%s, %d)'
                   % (expression, literal, len(_unquoted(text).encode('utf-8'))))


def _unquoted(text):
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        return text[1:-1]
    return text


def qdump__QByteArray(d, value):
    size, _, data = _arrayHeader(d, _dataPointer(value))
    fmt = d.currentFormat()
    shown = min(size, d.stringCutOff)
    bytes_ = d.readMemory(data, shown) if shown else b''
    elided = size if shown < size else 0
    d.putCharArrayValue(bytes_, 1, fmt if fmt in (7, 8) else 5, elided)
    d.putNumChild(size)
    if d.isExpanded():
        charType = d.lookupType('char')
        if charType is not None:
            d.putArrayData(data, size, charType)


def qform__QByteArray():
    return [5, 7, 8]


def _elementType(value, index):
    try:
        return value.type().stripTypedefs().templateArgument(index)
    except Exception:
        raise DumperError('no element type')


def _isStoredInline(d, elementType):
    t = elementType.stripTypedefs()
    if t.size() > d.ptrSize():
        return False
    if t.code() in (TypeCode.Integral, TypeCode.Float, TypeCode.Bool, TypeCode.Char,
                    TypeCode.Enum, TypeCode.Pointer):
        return True
    name = t.unqualified().name()
    pos = name.find('<')
    return (name if pos < 0 else name[:pos]).split('::')[-1] in _movableQtTypes


def _putElements(d, address, count, step, elementType, indirect=False):
    with d.children():
        for i in range(d.childLimit(count)):
            slot = address + i * step
            target = d.readPointer(slot) if indirect else slot
            d.putSubItem(i, d.valueAt(target, elementType))


def qdump__QList(d, value):
    elementType = _elementType(value, 0)
    ptr = d.ptrSize()
    block = _dataPointer(value)
    header = d.readMemory(block, 16)
    begin = d.unpackInt(header, 8, 4)
    end = d.unpackInt(header, 12, 4)
    count = end - begin
    d.checkCount(count)
    d.putItemCount(count)
    d.putNumChild(count)
    if not d.isExpanded():
        return
    array = block + 16 + begin * ptr
    fmt = d.currentFormat()
    if fmt == 18:
        inline = True
    elif fmt == 19:
        inline = False
    else:
        inline = _isStoredInline(d, elementType)
    if inline and elementType.size() == ptr:
        d.putArrayData(array, count, elementType)
    else:
        _putElements(d, array, count, ptr, elementType, indirect=not inline)


def qform__QList():
    return [18, 19]


def qdump__QStringList(d, value):
    """The QList<QString> it derives from, under its own type."""
    for name, base, isBase, bitpos, bitsize in value.members():
        if isBase:
            qdump__QList(d, base)
            return
    raise DumperError('no list base')


def qdump__QVector(d, value):
    elementType = _elementType(value, 0)
    count, _, data = _arrayHeader(d, _dataPointer(value))
    d.putItemCount(count)
    d.putNumChild(count)
    if d.isExpanded():
        d.putArrayData(data, count, elementType)


def _putKeyed(d, index, keyAddress, keyType, valueAddress, valueType):
    keyValue = d.valueAt(keyAddress, keyType)
    child = d.putSubItem(index, d.valueAt(valueAddress, valueType))
    probe = d.makeItem(child.iname + '.key', 'key', keyValue)
    text = probe.fields.get('value')
    if text is not None and probe.fields.get('valueencoded') != Enc.EmptyStructure:
        child.fields['key'] = text
        if 'valueencoded' in probe.fields:
            child.fields['keyencoded'] = probe.fields['valueencoded']


def qdump__QMap(d, value):
    keyType = _elementType(value, 0)
    valueType = _elementType(value, 1)
    ptr = d.ptrSize()
    block = _dataPointer(value)
    count = d.readInt(block + 4, 4)
    d.checkCount(count)
    d.putItemCount(count)
    d.putNumChild(count)
    if not d.isExpanded():
        return
    keyOffset = d.alignUp(3 * ptr, keyType.alignment())
    valueOffset = d.alignUp(keyOffset + keyType.size(), valueType.alignment())
    root = d.readPointer(block + 8 + ptr)   # the header's left link
    stack = []
    node = root
    index = 0
    limit = d.childLimit(count)
    with d.children():
        while (stack or node) and index < limit:
            while node:
                stack.append(node)
                node = d.readPointer(node + ptr)
                if len(stack) > 200:
                    raise DumperError('corrupt map')
            node = stack.pop()
            _putKeyed(d, index, node + keyOffset, keyType, node + valueOffset, valueType)
            index += 1
            node = d.readPointer(node + 2 * ptr)


def qdump__QHash(d, value):
    keyType = _elementType(value, 0)
    valueType = _elementType(value, 1)
    ptr = d.ptrSize()
    block = _dataPointer(value)
    header = d.readMemory(block, 2 * ptr + 20)
    buckets = d.unpackInt(header, ptr, ptr, False)
    count = d.unpackInt(header, 2 * ptr + 4, 4)
    bucketCount = d.unpackInt(header, 2 * ptr + 16, 4)
    d.checkCount(count)
    d.checkCount(bucketCount)
    d.putItemCount(count)
    d.putNumChild(count)
    if not d.isExpanded():
        return
    keyOffset = d.alignUp(ptr + 4, keyType.alignment())
    valueOffset = d.alignUp(keyOffset + keyType.size(), valueType.alignment())
    limit = d.childLimit(count)
    index = 0
    table = d.readMemory(buckets, bucketCount * ptr) if bucketCount else b''
    with d.children():
        for b in range(bucketCount):
            node = d.unpackInt(table, b * ptr, ptr, False)
            steps = 0
            while node and node != block and index < limit:
                _putKeyed(d, index, node + keyOffset, keyType, node + valueOffset, valueType)
                index += 1
                node = d.readPointer(node)
                steps += 1
                if steps > count:
                    raise DumperError('corrupt hash')
            if index >= limit:
                break


def qhook__struct(d, value, typeObject):
    """A QObject of any class shows its object name as value."""
    name = typeObject.stripTypedefs().unqualified().name()
    if not name.startswith('Q') and '::Q' not in name:
        return False
    address = value.address()
    if not address:
        return False
    ptr = d.ptrSize()
    try:
        private = d.readPointer(address + ptr)
        # QObjectData's q_ptr leads back to the object.
        if not private or d.readPointer(private + ptr) != address:
            return False
        extra = d.readPointer(private + 6 * ptr)
        if not extra:
            d.putValue('', Enc.HexUtf16Quoted)
            return True
        size, _, data = _arrayHeader(d, d.readPointer(extra + 5 * ptr))
        d.putStringValue(data, size, 2)
        return True
    except Exception:
        return False


# QMetaType ids of the types a QVariant most often holds.
_variantTypeNames = {
    1: 'bool', 2: 'int', 3: 'unsigned int', 4: 'long long', 5: 'unsigned long long',
    6: 'double', 7: 'QChar', 8: 'QMap<QString, QVariant>', 9: 'QList<QVariant>',
    10: 'QString', 11: 'QStringList', 12: 'QByteArray', 14: 'QDate', 15: 'QTime',
    16: 'QDateTime', 17: 'QUrl', 28: 'QHash<QString, QVariant>', 31: 'long', 32: 'short',
    33: 'char', 35: 'unsigned long', 36: 'unsigned short', 37: 'unsigned char', 38: 'float',
    40: 'signed char',
}


def qdump__QVariant(d, value):
    """What the variant holds, its type named beside the variant's own."""
    address = value.address()
    if address is None:
        raise DumperError('no address')
    ptr = d.ptrSize()
    # The data union (8 bytes), then type:30, is_shared:1, is_null:1.
    bits = d.readInt(address + 8, 4, False)
    typeId = bits & 0x3fffffff
    shared = (bits >> 30) & 1
    if typeId == 0:
        d.putValue('(invalid)')
        d.putNumChild(0)
        return
    typeName = _variantTypeNames.get(typeId)
    held = d.lookupType(typeName) if typeName else None
    if held is None:
        # A type only the program knows: its id is all there is.
        d.putValue('(type %d)' % typeId)
        d.putNumChild(0)
        return
    dataAddress = d.readPointer(d.readPointer(address)) if shared else address
    d.putHeldValue(d.valueAt(dataAddress, held), '%s (%s)' % (value.type().name(), typeName))
