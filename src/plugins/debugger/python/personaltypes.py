# The user's own data formatters; the GDB and LLDB engines fill this in.
