# Dumpers for the IDE's own types, loaded by both bridges like the other type
# modules. None are needed yet.
