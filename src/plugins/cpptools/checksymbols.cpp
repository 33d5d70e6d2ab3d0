#include "checksymbols.h"
