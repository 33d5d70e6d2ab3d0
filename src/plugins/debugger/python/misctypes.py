# Dumpers for types that belong to neither the C++ library nor Qt; loaded
# like the others. None are needed yet.
