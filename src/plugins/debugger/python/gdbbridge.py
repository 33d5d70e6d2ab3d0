# The bridge script run inside GDB; the GDB engine fills this in.
