#include "findcdbbreakpoint.h"
