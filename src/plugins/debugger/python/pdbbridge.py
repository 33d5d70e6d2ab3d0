# The bridge script of the Python debugger; the PDB engine fills this in.
