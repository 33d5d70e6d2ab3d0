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


def __lldb_init_module(debugger, internal_dict):
    module = __name__
    commands = [
        'type summary add -F %s.qbytearray_summary QByteArray' % module,
        'type summary add -F %s.qstring_summary QString' % module,
    ]
    for pattern, kind in (('^QList<.+>$', 'qlist'),
                          ('^QVector<.+>$', 'qvector'),
                          ('^QMap<.+, .+>$', 'qmap')):
        provider = 'Q' + kind[1:].capitalize() + 'Provider'
        commands.append('type synthetic add -x "%s" -l %s.%s' % (pattern, module, provider))
        commands.append('type summary add -e -x "%s" -F %s.%s_summary' % (pattern, module, kind))
    for command in commands:
        debugger.HandleCommand(command)
