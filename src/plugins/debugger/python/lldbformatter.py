# Summaries and child lists for Qt 5 values, loaded into LLDB by the
# command-line engine ("command script import"). The engine reads the
# printed forms: QByteArray as "$" hex digits "$", QString in double quotes,
# containers as "size=N" with children "[0]", "[1]", ...

import lldb

# Larger containers show their first elements only.
MAX_CHILDREN = 10000
MAX_BYTES = 100000


def _process(valobj):
    return valobj.GetTarget().GetProcess()


def _pointer_size(valobj):
    return valobj.GetTarget().GetAddressByteSize()


def _raw(valobj):
    return valobj.GetNonSyntheticValue() if valobj.IsSynthetic() else valobj


def _d_pointer(valobj):
    return _raw(valobj).GetChildMemberWithName('d').GetValueAsUnsigned(0)


def _read_unsigned(valobj, address, size):
    error = lldb.SBError()
    value = _process(valobj).ReadUnsignedFromMemory(address, size, error)
    return value if error.Success() else None


def _read_signed(valobj, address, size):
    value = _read_unsigned(valobj, address, size)
    if value is None:
        return None
    if value >= 1 << (8 * size - 1):
        value -= 1 << (8 * size)
    return value


def _array_data(valobj):
    """(size, first element address) of a QArrayData behind the d pointer."""
    d = _d_pointer(valobj)
    if d == 0:
        return None
    ptr = _pointer_size(valobj)
    size = _read_signed(valobj, d + 4, 4)
    # ref, size, alloc and flags, then the offset at pointer alignment
    offset = _read_signed(valobj, d + (16 if ptr == 8 else 12), ptr)
    if size is None or offset is None or size < 0:
        return None
    return size, d + offset


def _read_bytes(valobj, address, count):
    if count <= 0:
        return b''
    error = lldb.SBError()
    data = _process(valobj).ReadMemory(address, count, error)
    return data if error.Success() else None


def qbytearray_summary(valobj, internal_dict):
    data = _array_data(valobj)
    if data is None:
        return '<invalid>'
    size, address = data
    contents = _read_bytes(valobj, address, min(size, MAX_BYTES))
    if contents is None:
        return '<unreadable>'
    return '$' + contents.hex() + '$'


_ESCAPES = {'\\': '\\\\', '"': '\\"', '\n': '\\n', '\r': '\\r', '\t': '\\t'}


def _escaped(text):
    """The text as LLDB writes a C string: quotes, backslashes and control
    characters escaped, so that the string stays on its one output line."""
    return ''.join(_ESCAPES.get(c) or ('\\x%02x' % ord(c) if ord(c) < 0x20 or c == '\x7f'
                                       else c)
                   for c in text)


def qstring_summary(valobj, internal_dict):
    data = _array_data(valobj)
    if data is None:
        return '<invalid>'
    size, address = data
    contents = _read_bytes(valobj, address, 2 * min(size, MAX_BYTES))
    if contents is None:
        return '<unreadable>'
    return '"' + _escaped(contents.decode('utf-16-le', 'replace')) + '"'


def _template_argument(valobj, index):
    type = _raw(valobj).GetType().GetCanonicalType().GetUnqualifiedType()
    return type.GetTemplateArgumentType(index)


def _child_index(name):
    try:
        return int(name.lstrip('[').rstrip(']'))
    except ValueError:
        return -1


class _Provider:
    """Children "[i]" of a container; subclasses find count and elements."""

    def __init__(self, valobj, internal_dict):
        self.valobj = valobj
        self.count = 0

    def num_children(self):
        return min(self.count, MAX_CHILDREN)

    def get_child_index(self, name):
        return _child_index(name)

    def has_children(self):
        return True

    def get_child_at_index(self, index):
        if index < 0 or index >= self.num_children():
            return None
        try:
            return self.child(index)
        except Exception:
            return None


class QVectorProvider(_Provider):
    def update(self):
        self.count = 0
        self.type = _template_argument(self.valobj, 0)
        data = _array_data(self.valobj)
        if data is not None and self.type.IsValid():
            self.count, self.base = data
        return False

    def child(self, index):
        address = self.base + index * self.type.GetByteSize()
        return self.valobj.CreateValueFromAddress('[%d]' % index, address, self.type)


def _stored_in_place(type, pointer_size):
    # QList keeps small movable values in its slots, others on the heap.
    if type.GetByteSize() > pointer_size:
        return False
    if type.IsPointerType() or type.GetTypeClass() in (lldb.eTypeClassBuiltin,
                                                       lldb.eTypeClassEnumeration):
        return True
    return type.GetName().startswith('Q')


class QListProvider(_Provider):
    def update(self):
        self.count = 0
        self.type = _template_argument(self.valobj, 0)
        d = _d_pointer(self.valobj)
        if d == 0 or not self.type.IsValid():
            return False
        begin = _read_signed(self.valobj, d + 8, 4)
        end = _read_signed(self.valobj, d + 12, 4)
        if begin is None or end is None or end < begin:
            return False
        self.ptr = _pointer_size(self.valobj)
        self.count = end - begin
        self.base = d + 16 + begin * self.ptr
        self.in_place = _stored_in_place(self.type, self.ptr)
        return False

    def child(self, index):
        address = self.base + index * self.ptr
        if not self.in_place:
            address = _read_unsigned(self.valobj, address, self.ptr)
        return self.valobj.CreateValueFromAddress('[%d]' % index, address, self.type)


class QMapProvider(_Provider):
    def update(self):
        self.count = 0
        self.nodes = []
        d = _d_pointer(self.valobj)
        key = _template_argument(self.valobj, 0)
        value = _template_argument(self.valobj, 1)
        if d == 0 or not key.IsValid() or not value.IsValid():
            return False
        self.ptr = _pointer_size(self.valobj)
        size = _read_signed(self.valobj, d + 4, 4)
        if size is None or size < 0:
            return False
        self.node_type = self.valobj.GetTarget().FindFirstType(
            'QMapNode<%s, %s>' % (key.GetName(), value.GetName()))
        self.value_type = value
        self.value_offset = self._aligned(self._aligned(3 * self.ptr, key) + key.GetByteSize(),
                                          value)
        self._walk(d, min(size, MAX_CHILDREN))
        self.count = len(self.nodes)
        return False

    @staticmethod
    def _aligned(offset, type):
        align = max(1, min(type.GetByteSize(), 8))
        return (offset + align - 1) // align * align

    def _walk(self, d, limit):
        # In order from the leftmost node; ref and size, the header, then
        # the leftmost node's address.
        header = d + 8
        node = _read_unsigned(self.valobj, header + 3 * self.ptr, self.ptr)
        while node and node != header and len(self.nodes) < limit:
            self.nodes.append(node)
            right = _read_unsigned(self.valobj, node + 2 * self.ptr, self.ptr)
            if right:
                node = right
                while True:
                    left = _read_unsigned(self.valobj, node + self.ptr, self.ptr)
                    if not left:
                        break
                    node = left
                continue
            while True:
                parent = (_read_unsigned(self.valobj, node, self.ptr) or 0) & ~3
                if not parent or _read_unsigned(self.valobj, parent + 2 * self.ptr,
                                                self.ptr) != node:
                    node = parent
                    break
                node = parent

    def child(self, index):
        node = self.nodes[index]
        name = '[%d]' % index
        if self.node_type.IsValid():
            return self.valobj.CreateValueFromAddress(name, node, self.node_type)
        return self.valobj.CreateValueFromAddress(name, node + self.value_offset,
                                                  self.value_type)


def _list_count(valobj):
    d = _d_pointer(valobj)
    begin = _read_signed(valobj, d + 8, 4) if d else None
    end = _read_signed(valobj, d + 12, 4) if d else None
    return None if begin is None or end is None else end - begin


def _vector_count(valobj):
    data = _array_data(valobj)
    return None if data is None else data[0]


def _map_count(valobj):
    d = _d_pointer(valobj)
    return _read_signed(valobj, d + 4, 4) if d else None


def _summary(count):
    return '<invalid>' if count is None or count < 0 else 'size=%d' % count


def qlist_summary(valobj, internal_dict):
    return _summary(_list_count(valobj))


def qvector_summary(valobj, internal_dict):
    return _summary(_vector_count(valobj))


def qmap_summary(valobj, internal_dict):
    return _summary(_map_count(valobj))


# The GNU C++ library's types that LLDB 14 prints as internals or misreads.

def _one_line(valobj):
    """A child's text as LLDB writes it on one line: its summary, else its
    value, else its own children in parentheses."""
    summary = valobj.GetSummary()
    if summary:
        return summary
    value = valobj.GetValue()
    if value is not None:
        return value
    parts = []
    for i in range(min(valobj.GetNumChildren(), 8)):
        child = valobj.GetChildAtIndex(i)
        parts.append('%s = %s' % (child.GetName() or '', _one_line(child)))
    return '(' + ', '.join(parts) + ')'


def std_string_summary(valobj, internal_dict):
    """A string LLDB spells with "std::allocator<>", for which its own
    summary does not apply: a member's, an element's."""
    raw = _raw(valobj)
    address = raw.GetChildMemberWithName('_M_dataplus').GetChildMemberWithName(
        '_M_p').GetValueAsUnsigned(0)
    length = raw.GetChildMemberWithName('_M_string_length').GetValueAsUnsigned(0)
    contents = _read_bytes(valobj, address, min(length, MAX_BYTES)) if address else None
    if contents is None:
        return '<invalid>'
    return '"' + _escaped(contents.decode('utf-8', 'replace')) + '"'


class StdArrayProvider(_Provider):
    def update(self):
        self.count = 0
        self.elements = _raw(self.valobj).GetChildMemberWithName('_M_elems')
        if self.elements.IsValid() and self.elements.GetType().IsArrayType():
            self.count = self.elements.GetNumChildren()
        return False

    def child(self, index):
        element = self.elements.GetChildAtIndex(index)
        return self.valobj.CreateValueFromData('[%d]' % index, element.GetData(),
                                               element.GetType())


def std_array_summary(valobj, internal_dict):
    elements = _raw(valobj).GetChildMemberWithName('_M_elems')
    count = elements.GetNumChildren() if elements.GetType().IsArrayType() else 0
    return _summary(count)


def _tuple_elements(valobj):
    """The elements of a tuple, in order: each _Tuple_impl level holds its
    own element in a _Head_base and the rest in its _Tuple_impl base."""
    elements = []
    level = _raw(valobj)
    level = level.GetChildAtIndex(0) if level.GetNumChildren() else None
    while level is not None and level.IsValid():
        rest = None
        for i in range(level.GetNumChildren()):
            child = level.GetChildAtIndex(i)
            name = child.GetType().GetName() or ''
            if name.startswith('std::_Tuple_impl<'):
                rest = child
            elif name.startswith('std::_Head_base<'):
                head = child.GetChildMemberWithName('_M_head_impl')
                elements.append(head if head.IsValid() else child)
        level = rest
    return elements


class StdTupleProvider(_Provider):
    """Children "[1]", "[2]", ... as gdb numbers a tuple's elements."""

    def update(self):
        self.elements = _tuple_elements(self.valobj)
        self.count = len(self.elements)
        return False

    def get_child_index(self, name):
        index = _child_index(name)
        return index - 1 if index > 0 else -1

    def child(self, index):
        element = self.elements[index]
        return self.valobj.CreateValueFromData('[%d]' % (index + 1), element.GetData(),
                                               element.GetType())


def std_tuple_summary(valobj, internal_dict):
    return _summary(len(_tuple_elements(valobj)))


def std_pair_summary(valobj, internal_dict):
    raw = _raw(valobj)
    return '(first = %s, second = %s)' % (_one_line(raw.GetChildMemberWithName('first')),
                                         _one_line(raw.GetChildMemberWithName('second')))


def std_variant_summary(valobj, internal_dict):
    raw = _raw(valobj)
    index = raw.GetChildMemberWithName('_M_index')
    storage = raw.GetChildMemberWithName('_M_u')
    if not index.IsValid() or not storage.IsValid():
        return '<invalid>'
    index = index.GetValueAsUnsigned(0)
    alternatives = raw.GetType().GetCanonicalType().GetName().count(',') + 1
    if index >= alternatives or index >= 64:
        return '[no contained value]'
    for _ in range(index):
        storage = storage.GetChildMemberWithName('_M_rest')
    # The alternative's type from the union member that stores it: LLDB
    # sees no template arguments of a parameter pack.
    first = storage.GetChildMemberWithName('_M_first')
    held = first.GetType().GetCanonicalType().GetTemplateArgumentType(0)
    if not first.IsValid() or not held.IsValid():
        return '[index %d]' % index
    value = valobj.CreateValueFromAddress('[%d]' % index, first.GetLoadAddress(), held)
    return '[index %d] %s' % (index, _one_line(value))


def _hashtable(valobj):
    return _raw(valobj).GetChildMemberWithName('_M_h')


def _hash_count(valobj):
    table = _hashtable(valobj)
    count = table.GetChildMemberWithName('_M_element_count')
    return count.GetValueAsUnsigned(0) if count.IsValid() else None


class StdHashProvider(_Provider):
    """The entries of an unordered container along its node list."""

    def update(self):
        self.count = 0
        self.nodes = []
        table = _hashtable(self.valobj)
        # The table's second argument is the element type (the pair of a map).
        self.type = table.GetType().GetCanonicalType().GetTemplateArgumentType(1)
        count = _hash_count(self.valobj)
        if count is None or not self.type.IsValid():
            return False
        self.ptr = _pointer_size(self.valobj)
        align = max(1, min(self.type.GetByteSize(), 8))
        self.offset = (self.ptr + align - 1) // align * align
        node = table.GetChildMemberWithName('_M_before_begin').GetChildMemberWithName(
            '_M_nxt').GetValueAsUnsigned(0)
        while node and len(self.nodes) < min(count, MAX_CHILDREN):
            self.nodes.append(node)
            node = _read_unsigned(self.valobj, node, self.ptr)
        self.count = len(self.nodes)
        return False

    def child(self, index):
        return self.valobj.CreateValueFromAddress('[%d]' % index,
                                                  self.nodes[index] + self.offset, self.type)


def std_hash_summary(valobj, internal_dict):
    return _summary(_hash_count(valobj))


# QMetaType ids of the numbers a QVariant holds in place: (name, size, signed).
_VARIANT_NUMBERS = {
    1: ('bool', 1, False), 2: ('int', 4, True), 3: ('uint', 4, False),
    4: ('qlonglong', 8, True), 5: ('qulonglong', 8, False), 31: ('long', 8, True),
    32: ('short', 2, True), 35: ('ulong', 8, False), 36: ('ushort', 2, False),
    37: ('uchar', 1, False), 40: ('signed char', 1, True),
}


def qvariant_summary(valobj, internal_dict):
    """What a QVariant holds, its type's name first: "(int) 42"."""
    address = _raw(valobj).GetLoadAddress()
    bits = _read_unsigned(valobj, address + 8, 4) if address != lldb.LLDB_INVALID_ADDRESS else None
    if bits is None:
        return '<invalid>'
    type_id = bits & 0x3fffffff
    if type_id == 0:
        return '(invalid)'
    number = _VARIANT_NUMBERS.get(type_id)
    if number is not None:
        name, size, signed = number
        value = (_read_signed if signed else _read_unsigned)(valobj, address, size)
        if value is None:
            return '<unreadable>'
        if name == 'bool':
            return '(bool) ' + ('true' if value else 'false')
        return '(%s) %d' % (name, value)
    if type_id == 10 and not (bits >> 30) & 1:
        string = valobj.GetTarget().FindFirstType('QString')
        if string.IsValid():
            held = valobj.CreateValueFromAddress('string', address, string)
            return '(QString) ' + qstring_summary(held, internal_dict)
    return '(type %d)' % type_id


def __lldb_init_module(debugger, internal_dict):
    module = __name__
    commands = [
        'type summary add -F %s.qbytearray_summary QByteArray' % module,
        'type summary add -F %s.qstring_summary QString' % module,
        'type summary add -F %s.qvariant_summary QVariant' % module,
    ]
    for pattern, kind in (('^QList<.+>$', 'qlist'),
                          ('^QVector<.+>$', 'qvector'),
                          ('^QMap<.+, .+>$', 'qmap')):
        provider = 'Q' + kind[1:].capitalize() + 'Provider'
        commands.append('type synthetic add -x "%s" -l %s.%s' % (pattern, module, provider))
        commands.append('type summary add -e -x "%s" -F %s.%s_summary' % (pattern, module, kind))
    for pattern, provider, summary in (
            ('^std::array<.+>$', 'StdArrayProvider', 'std_array_summary'),
            ('^std::tuple<.*>$', 'StdTupleProvider', 'std_tuple_summary'),
            ('^std::(__cxx11::)?unordered_(multi)?(map|set)<.+>$', 'StdHashProvider',
             'std_hash_summary')):
        commands.append('type synthetic add -x "%s" -l %s.%s' % (pattern, module, provider))
        commands.append('type summary add -e -x "%s" -F %s.%s' % (pattern, module, summary))
    commands.append('type summary add -x "^(const )?std::(__cxx11::)?basic_string<char, '
                    'std::char_traits<char>, std::allocator<> >$" -F %s.std_string_summary'
                    % module)
    commands.append('type summary add -e -x "^std::pair<.+>$" -F %s.std_pair_summary' % module)
    commands.append('type summary add -e -x "^std::variant<.+>$" -F %s.std_variant_summary'
                    % module)
    for command in commands:
        debugger.HandleCommand(command)
