#include "astpath.h"
