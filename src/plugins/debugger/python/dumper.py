# The common base of the data formatters; the GDB and LLDB engines fill this in.
