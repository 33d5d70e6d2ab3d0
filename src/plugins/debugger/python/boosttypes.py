# Dumpers for Boost types, loaded by both bridges like the other type modules.
# None are needed yet.
