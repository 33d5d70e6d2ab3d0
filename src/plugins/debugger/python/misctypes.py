# The data formatters for miscellaneous types; the GDB and LLDB engines fill this in.
