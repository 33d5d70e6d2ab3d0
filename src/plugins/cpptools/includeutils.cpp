#include "includeutils.h"
