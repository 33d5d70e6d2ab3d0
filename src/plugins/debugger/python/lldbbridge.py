# The bridge script run inside LLDB; the LLDB engine fills this in.
