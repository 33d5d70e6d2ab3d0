# The data formatters for the IDE's own types; the GDB and LLDB engines fill this in.
