#include "symbolfinder.h"
