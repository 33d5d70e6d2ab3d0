#include "cdbparsehelpers.h"
