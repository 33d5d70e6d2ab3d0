# Dumpers for the GNU C++ library's containers, strings and smart pointers.
# Each qdump__<type with __ for ::> gets the dumper core and the value.

from dumper import DumperError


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


def qform__std__basic_string():
    return [5, 7, 8]  # Latin-1, UTF-8, UTF-8 in a separate window
