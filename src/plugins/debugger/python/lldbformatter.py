# The data formatter loaded into LLDB; the LLDB engine fills this in.
