# The data formatters for Boost types; the GDB and LLDB engines fill this in.
