#include "cpplocalrenaming.h"
