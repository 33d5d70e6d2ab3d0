# The data formatters for standard library types; the GDB and LLDB engines fill this in.
