#include "cppfunctionsfilter.h"
