#include "cpplocatorfilter.h"
