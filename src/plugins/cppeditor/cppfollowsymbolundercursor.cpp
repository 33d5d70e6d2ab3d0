#include "cppfollowsymbolundercursor.h"
