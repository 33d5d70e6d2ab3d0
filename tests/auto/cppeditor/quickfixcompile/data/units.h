#pragma once

// Declared here, defined in the namespace's block of extract-literal-namespace.cpp,
// which is not this header's pair.
namespace Units {
int scale(int v);
int offset(int v, int by);
}
