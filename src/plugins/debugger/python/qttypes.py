# The data formatters for Qt types; the GDB and LLDB engines fill this in.
