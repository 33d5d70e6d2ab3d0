#include "cppfileiterationorder.h"
