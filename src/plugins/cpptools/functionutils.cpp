#include "functionutils.h"
