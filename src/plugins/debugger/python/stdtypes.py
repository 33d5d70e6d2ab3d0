# Dumpers for the GNU C++ library's containers, strings and smart pointers.
# Each qdump__<type with __ for ::> gets the dumper core and the value.

import struct

from dumper import (DumperError, Enc, MaxChildren, NotAccessible, TypeCode, hexDecode,
                    templateArguments, templateBaseName, valueText as _valueText)


def _charSize(value):
    try:
        return value.type().stripTypedefs().templateArgument(0).size()
    except Exception:
        return 1


def qdump__std__basic_string(d, value):
    dataplus = value.member('_M_dataplus')
    address = dataplus.member('_M_p').integer()
    length = value.member('_M_string_length').integer()
    charSize = _charSize(value)
    if length < 0 or length > 100000000:
        raise DumperError('implausible string length')
    d.putStringValue(address, length, charSize)
    d.putNumChild(0)


def qedit__std__basic_string(d, expression, value, text):
    if _charSize(value) != 1:
        raise DumperError('only narrow strings can be assigned')
    literal = d.cStringLiteral(text)
    d.callFunction('(%s).assign(%s, %d)' % (expression, literal,
                                            len(_literalBytes(text))))


def _literalBytes(text):
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        text = text[1:-1]
    return text.encode('utf-8')


def qform__std__basic_string():
    return [5, 7, 8]  # Latin-1, UTF-8, UTF-8 in a separate window


def _templateType(d, value, index):
    try:
        argument = value.type().stripTypedefs().templateArgument(index)
        if argument is not None and hasattr(argument, 'size'):
            return argument
    except Exception:
        pass
    return None


def qdump__std__vector(d, value):
    impl = value.member('_M_impl')
    start = impl.member('_M_start')
    if start.type().stripTypedefs().code() != TypeCode.Pointer:  # vector<bool>: bit iterators
        _dumpBitVector(d, value, impl)
        return
    elementType = start.type().stripTypedefs().target()
    size = elementType.size()
    first = start.integer()
    finish = impl.member('_M_finish').integer()
    end = impl.member('_M_end_of_storage').integer()
    if size <= 0 or finish < first or end < finish or (finish - first) % size:
        raise DumperError('corrupt vector')
    count = (finish - first) // size
    d.checkCount(count)
    _putCountAndCapacity(d, count, (end - first) // size)
    d.putNumChild(count)
    if d.isExpanded():
        d.putArrayData(first, count, elementType)


def _putCountAndCapacity(d, count, capacity):
    # In the value beside the count: the children stay the elements.
    d.putValue('<%d items, capacity %d>' % (count, capacity))


def _dumpBitVector(d, value, impl):
    start = impl.member('_M_start')
    finish = impl.member('_M_finish')
    wordType = start.member('_M_p').type().stripTypedefs().target()
    wordSize = wordType.size()
    bitsPerWord = 8 * wordSize
    first = start.member('_M_p').integer()
    last = finish.member('_M_p').integer()
    if last < first:
        raise DumperError('corrupt vector<bool>')
    count = (last - first) // wordSize * bitsPerWord + finish.member('_M_offset').integer() \
        - start.member('_M_offset').integer()
    end = impl.member('_M_end_of_storage').integer()
    d.checkCount(count)
    _putCountAndCapacity(d, count, max(0, end - first) // wordSize * bitsPerWord)
    d.putNumChild(count)
    if d.isExpanded():
        shown = d.childLimit(count)
        data = d.readMemory(first, (shown + bitsPerWord - 1) // bitsPerWord * wordSize)
        with d.children():
            for i in range(shown):
                bit = (data[i // 8] >> (i % 8)) & 1 if d.littleEndian() else \
                    (d.unpackInt(data, i // bitsPerWord * wordSize, wordSize, False)
                     >> (i % bitsPerWord)) & 1
                d.putSubItemValue(i, 'true' if bit else 'false', 'bool')


def qdump__std__list(d, value):
    node = value.member('_M_impl').member('_M_node')
    header = node.address()
    ptr = d.ptrSize()
    elementType = _templateType(d, value, 0)
    try:
        count = node.member('_M_size').integer()
    except Exception:
        count = None
    if count is None:
        count = 0
        current = d.readPointer(header)
        while current != header and count <= 100000:
            count += 1
            current = d.readPointer(current)
    d.checkCount(count)
    d.putItemCount(count)
    d.putNumChild(count)
    if d.isExpanded() and elementType is not None:
        offset = d.alignUp(2 * ptr, elementType.alignment())
        current = d.readPointer(header)
        with d.children():
            for i in range(d.childLimit(count)):
                if current == header or current == 0:
                    break
                d.putSubItem(i, d.valueAt(current + offset, elementType))
                current = d.readPointer(current)


def _treeNodes(d, header, count, extra=0):
    """(address, bytes) of the first count nodes of a red-black tree in key
    order. Each node is read once, with extra bytes of payload after its
    links (color, parent, left, right).
    """
    ptr = d.ptrSize()
    size = 4 * ptr + extra
    memory = d.memoryBlocks()
    link = struct.Struct(('<' if d.byteOrder == 'little' else '>')
                          + ('Q' if ptr == 8 else 'I')).unpack_from
    node = d.readPointer(header + ptr)   # the root
    stack = []
    for _ in range(count):
        while node:
            if len(stack) > 128:  # deeper than any balanced tree: a loop
                raise DumperError('corrupt tree')
            data = memory.read(node, size)
            stack.append((node, data))
            node = link(data, 2 * ptr)[0]
        if not stack:
            return
        node, data = stack.pop()
        yield node, data
        node = link(data, 3 * ptr)[0]


def _dumpTree(d, value, isMap):
    impl = value.member('_M_t').member('_M_impl')
    header = impl.member('_M_header').address()
    count = impl.member('_M_node_count').integer()
    d.checkCount(count)
    d.putItemCount(count)
    d.putNumChild(count)
    if not d.isExpanded():
        return
    ptr = d.ptrSize()
    nodeBase = 4 * ptr  # color, parent, left, right
    keyType = _templateType(d, value, 0)
    if keyType is None:
        raise DumperError('no key type')
    shown = d.childLimit(count)
    asTexts = not d.childrenNeedItems()
    if not isMap:
        offset = d.alignUp(nodeBase, keyType.alignment())
        if d.isSimpleIntegral(keyType):
            extra = offset - nodeBase + keyType.size()
            nodes = _treeNodes(d, header, shown, extra)
            if asTexts:
                keyText = d.integralReader(keyType)
                d.putChildTexts(keyType.name(), ['{value="%s"}' % keyText(data, offset)
                                                 for node, data in nodes])
                return
            with d.children():
                for i, (node, data) in enumerate(nodes):
                    d.putIntegralChild(i, data, offset, keyType)
            return
        with d.children():
            for i, (node, data) in enumerate(_treeNodes(d, header, shown)):
                d.putSubItem(i, d.valueAt(node + offset, keyType))
        return
    mappedType = _templateType(d, value, 1)
    if mappedType is None:
        raise DumperError('no mapped type')
    pairType = _pairType(value, 3, '_M_t')
    if pairType is None:
        raise DumperError('no value type')
    mappedOffset = pairType.fieldOffset('second')
    offset = d.alignUp(nodeBase, pairType.alignment())
    if d.isSimpleIntegral(keyType) and d.isSimpleIntegral(mappedType):
        # A child per entry: the key as its name, the mapped number as value.
        extra = offset - nodeBase + mappedOffset + mappedType.size()
        nodes = _treeNodes(d, header, shown, extra)
        keyText = d.integralReader(keyType)
        valueOffset = offset + mappedOffset
        if asTexts:
            valueText = d.integralReader(mappedType)
            d.putChildTexts(mappedType.name(), [
                '{key="%s",value="%s"}' % (keyText(data, offset), valueText(data, valueOffset))
                for node, data in nodes])
            return
        with d.children():
            for i, (node, data) in enumerate(nodes):
                child = d.putIntegralChild(i, data, valueOffset, mappedType)
                child.fields['key'] = keyText(data, offset)
        return
    with d.children():
        for i, (node, data) in enumerate(_treeNodes(d, header, shown)):
            _putEntry(d, i, d.valueAt(node + offset, pairType))


def _pairType(value, allocatorIndex, implementation):
    """The element type a map keeps, from its allocator's argument, else from
    the second argument of the tree or table inside (LLDB may know an
    allocator without its arguments)."""
    try:
        allocator = value.type().stripTypedefs().templateArgument(allocatorIndex)
        return allocator.stripTypedefs().templateArgument(0)
    except Exception:
        pass
    try:
        return value.member(implementation).type().stripTypedefs().templateArgument(1)
    except Exception:
        return None


def _putEntry(d, index, entry):
    """A map entry as its mapped value named by its key, the way QMap's
    entries show; the whole pair where the key has no one-line value."""
    keyValue = entry.member('first')
    probe = d.makeItem('%s.%d.first' % (d.currentIName(), index), 'first', keyValue)
    text = probe.fields.get('value')
    if text is None or probe.fields.get('valueencoded') == Enc.EmptyStructure:
        d.putSubItem(index, entry)
        return
    child = d.putSubItem(index, entry.member('second'))
    child.fields['key'] = text
    if 'valueencoded' in probe.fields:
        child.fields['keyencoded'] = probe.fields['valueencoded']


def qdump__std__map(d, value):
    _dumpTree(d, value, True)


def qdump__std__multimap(d, value):
    _dumpTree(d, value, True)


def qdump__std__set(d, value):
    _dumpTree(d, value, False)


def qdump__std__multiset(d, value):
    _dumpTree(d, value, False)


def qdump__std__unordered_map(d, value):
    _dumpHash(d, value, True)


def qdump__std__unordered_set(d, value):
    _dumpHash(d, value, False)


def qdump__std__unordered_multimap(d, value):
    _dumpHash(d, value, True)


def qdump__std__unordered_multiset(d, value):
    _dumpHash(d, value, False)


def _dumpHash(d, value, isMap):
    table = value.member('_M_h')
    count = table.member('_M_element_count').integer()
    d.checkCount(count)
    d.putItemCount(count)
    d.putNumChild(count)
    if not d.isExpanded():
        return
    keyType = _templateType(d, value, 0)
    if keyType is None:
        raise DumperError('no key type')
    ptr = d.ptrSize()
    node = table.member('_M_before_begin').member('_M_nxt').integer()
    itemType = keyType
    if isMap:
        itemType = _pairType(value, 4, '_M_h')
        if itemType is None:
            raise DumperError('no value type')
    offset = d.alignUp(ptr, itemType.alignment())
    with d.children():
        for i in range(d.childLimit(count)):
            if not node:
                break
            entry = d.valueAt(node + offset, itemType)
            if isMap:
                _putEntry(d, i, entry)
            else:
                d.putSubItem(i, entry)
            node = d.readPointer(node)


def _putPointee(d, pointer, typeName):
    """A smart pointer shows what it points to, or "(null)"."""
    _putTarget(d, pointer.integer(), pointer.dereference, typeName)


def _putTarget(d, address, target, typeName):
    """The view of the value target() gives, which lives at address."""
    if address == 0:
        d.putValue('(null)')
        d.putNumChild(0)
        return
    try:
        pointee = target()
        if d.useDynamicType:
            pointee = pointee.dynamic()
        d.readMemory(address, 1)
    except Exception:
        d.putSpecialValue(NotAccessible)
        d.putNumChild(0)
        return
    d.putHeldValue(pointee, typeName)


def qdump__std__unique_ptr(d, value):
    elementType = _templateType(d, value, 0)
    if elementType is None:
        raise DumperError('no element type')
    pointerType = elementType.pointer()
    # The pointer leads the tuple that holds it and an empty deleter.
    pointer = d.valueAt(value.address(), pointerType)
    _putPointee(d, pointer, value.type().name())


def qdump__std__shared_ptr(d, value):
    _dumpShared(d, value)


def qdump__std__weak_ptr(d, value):
    _dumpShared(d, value)


def _dumpShared(d, value):
    """The pointee with its owners' and observers' counts after it."""
    counts = _sharedCounts(d, value)
    if counts is not None and counts[0] == 0:
        # Expired: what the pointer held is gone.
        d.putValue('(expired, weak count %d)' % counts[1])
        d.putNumChild(0)
        return
    _putPointee(d, value.member('_M_ptr'), value.type().name())
    if counts is None:
        return
    text = _valueText(d.currentItem.fields)
    if text is not None:
        d.putValue('%s (use count %d, weak count %d)' % ((text,) + counts))


def _sharedCounts(d, value):
    """(use count, weak count) of the control block, None without one."""
    block = value.member('_M_refcount').member('_M_pi').integer()
    if not block:
        return None
    ptr = d.ptrSize()
    use = d.readInt(block + ptr, 4)
    weak = d.readInt(block + ptr + 4, 4)
    # The owners together hold one weak reference of their own.
    if use > 0:
        weak -= 1
    if use < 0 or weak < 0:
        raise DumperError('corrupt reference counts')
    return use, weak


def _putNodeValue(d, value, member, linkBytes):
    """An iterator over nodes: the element after the links of its node."""
    elementType = _templateType(d, value, 0)
    if elementType is None:
        raise DumperError('no element type')
    node = value.member(member).integer()
    address = node + d.alignUp(linkBytes, elementType.alignment()) if node else 0
    _putTarget(d, address, lambda: d.valueAt(address, elementType), value.type().name())


def _dumpNormalIterator(d, value):
    _putPointee(d, value.member('_M_current'), value.type().name())


def qdump__std___Rb_tree_iterator(d, value):
    _putNodeValue(d, value, '_M_node', 4 * d.ptrSize())  # color, parent, left, right


def qdump__std___Rb_tree_const_iterator(d, value):
    qdump__std___Rb_tree_iterator(d, value)


def qdump__std___List_iterator(d, value):
    _putNodeValue(d, value, '_M_node', 2 * d.ptrSize())  # next, previous


def qdump__std___List_const_iterator(d, value):
    qdump__std___List_iterator(d, value)


def _dumpHashIterator(d, value):
    _putNodeValue(d, value, '_M_cur', d.ptrSize())  # next


qdumpByName = {
    '__gnu_cxx::__normal_iterator': _dumpNormalIterator,
    'std::__detail::_Node_iterator': _dumpHashIterator,
    'std::__detail::_Node_const_iterator': _dumpHashIterator,
}


def qdump__std__deque(d, value):
    impl = value.member('_M_impl')
    start = impl.member('_M_start')
    finish = impl.member('_M_finish')
    elementType = start.member('_M_cur').type().stripTypedefs().target()
    size = elementType.size()
    if size <= 0:
        raise DumperError('no element size')
    ptr = d.ptrSize()
    # Each node holds a fixed number of elements, as the library sizes them.
    perNode = 512 // size if size < 512 else 1
    startCur = start.member('_M_cur').integer()
    startFirst = start.member('_M_first').integer()
    startLast = start.member('_M_last').integer()
    startNode = start.member('_M_node').integer()
    finishCur = finish.member('_M_cur').integer()
    finishFirst = finish.member('_M_first').integer()
    finishNode = finish.member('_M_node').integer()
    if finishNode < startNode or (finishNode - startNode) % ptr:
        raise DumperError('corrupt deque')
    nodes = (finishNode - startNode) // ptr
    count = (nodes - 1) * perNode + (startLast - startCur) // size \
        + (finishCur - finishFirst) // size if nodes else (finishCur - startCur) // size
    d.checkCount(count)
    d.putItemCount(count)
    d.putNumChild(count)
    if not d.isExpanded():
        return
    skipped = (startCur - startFirst) // size
    with d.children():
        for i in range(d.childLimit(count)):
            position = skipped + i
            block = d.readPointer(startNode + (position // perNode) * ptr)
            d.putSubItem(i, d.valueAt(block + (position % perNode) * size, elementType))


def qdump__std__array(d, value):
    elements = value.member('_M_elems')
    elementsType = elements.type().stripTypedefs()
    if elementsType.code() != TypeCode.Array:  # std::array<T, 0>
        d.putItemCount(0)
        d.putNumChild(0)
        return
    count = elementsType.arrayLength()
    d.putItemCount(count)
    d.putNumChild(count)
    if d.isExpanded():
        d.putArrayData(elements.address(), count, elementsType.target())


def qdump__std__optional(d, value):
    elementType = _templateType(d, value, 0)
    if elementType is None:
        raise DumperError('no element type')
    payload = value.member('_M_payload')
    if not payload.member('_M_engaged').integer():
        d.putValue('[no contained value]')
        d.putNumChild(0)
        return
    # The contained value leads the payload.
    d.putHeldValue(d.valueAt(value.address(), elementType), value.type().name())


def qdump__std__variant(d, value):
    index = value.member('_M_index').integer()
    alternatives = templateArguments(value.type().stripTypedefs().name())
    # An index past the alternatives (-1 in the index's width) is valueless.
    if index < 0 or index >= max(len(alternatives), 1):
        d.putValue('[no contained value]')
        d.putNumChild(0)
        return
    # The alternative's type from the union that stores it: LLDB sees no
    # template arguments of a parameter pack.
    storage = value.member('_M_u')
    for _ in range(index):
        storage = storage.member('_M_rest')
    held = _templateType(d, storage.member('_M_first'), 0)
    if held is None:
        raise DumperError('no alternative type')
    d.putHeldValue(d.valueAt(value.address(), held), value.type().name(),
                   '[index %d] ' % index)


def _tupleElements(impl):
    """The elements of a _Tuple_impl chain in order: each level holds its own
    element in a _Head_base and the rest in its _Tuple_impl base."""
    elements = []
    while impl is not None:
        rest = None
        head = None
        for name, member, isBase, bitpos, bitsize in impl.members():
            if not isBase or member is None:
                continue
            baseName = templateBaseName(member.type().name())
            if baseName == 'std::_Tuple_impl':
                rest = member
            elif baseName == 'std::_Head_base':
                head = member
        if head is not None:
            try:
                elements.append(head.member('_M_head_impl'))
            except Exception:
                elements.append(head)  # an empty element kept as a base
        impl = rest
    return elements


def qdump__std__tuple(d, value):
    bases = [m for m in value.members() if m[2] and m[1] is not None]
    elements = _tupleElements(bases[0][1]) if bases else []
    count = len(elements)
    d.putItemCount(count)
    d.putNumChild(count)
    typeName = value.type().name()
    if count and typeName.replace(' ', '').endswith('tuple<>'):
        # LLDB names a tuple without its arguments; its first level has them.
        arguments = templateArguments(bases[0][1].type().name())[1:]
        typeName = typeName.replace(' ', '')[:-2] + '<' + ', '.join(arguments) + '>'
    d.putType(typeName)
    if d.isExpanded():
        with d.children():
            for i, element in enumerate(elements):
                d.putSubItem('[%d]' % (i + 1), element, iname=str(i))


def qdump__std__pair(d, value):
    first = value.member('first')
    second = value.member('second')
    iname = d.currentIName()
    texts = [_valueText(d.makeItem(iname + '.' + name, name, member).fields)
             for name, member in (('first', first), ('second', second))]
    d.putStruct(value, value.type().stripTypedefs())
    if None not in texts:
        d.putValue('(%s, %s)' % tuple(texts))


def _dumpAdapter(d, value):
    """A stack or queue is the container it adapts, under its own type."""
    d.putHeldValue(value.member('c'), value.type().name())


def qdump__std__stack(d, value):
    _dumpAdapter(d, value)


def qdump__std__queue(d, value):
    _dumpAdapter(d, value)


def qdump__std__priority_queue(d, value):
    _dumpAdapter(d, value)


def qdump__std__forward_list(d, value):
    elementType = _templateType(d, value, 0)
    if elementType is None:
        raise DumperError('no element type')
    head = value.member('_M_impl').member('_M_head').member('_M_next').integer()
    # The list keeps no count: the nodes are walked, as far as is shown.
    nodes = []
    node = head
    while node and len(nodes) <= MaxChildren:
        nodes.append(node)
        node = d.readPointer(node)
    count = len(nodes)
    if node:
        d.putItemCount(count, MaxChildren)
    else:
        d.putItemCount(count)
    d.putNumChild(count)
    if d.isExpanded():
        offset = d.alignUp(d.ptrSize(), elementType.alignment())
        with d.children():
            for i, node in enumerate(nodes[:d.childLimit(count)]):
                d.putSubItem(i, d.valueAt(node + offset, elementType))
