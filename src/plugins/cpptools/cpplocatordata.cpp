#include "cpplocatordata.h"
