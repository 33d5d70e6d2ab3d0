#include "cppincludesfilter.h"
