#include "cppclassesfilter.h"
