# The user's own dumpers. A function named qdump__<type with :: as __> is
# called with the dumper core and the value, e.g.
#
#   def qdump__MyNamespace__Money(d, value):
#       d.putValue('%d.%02d' % divmod(value.member('cents').integer(), 100))
#       d.putNumChild(0)
#
# A qform__<type> function returns the display format numbers it offers, and
# qedit__<type>(d, expression, value, text) makes its values editable.
