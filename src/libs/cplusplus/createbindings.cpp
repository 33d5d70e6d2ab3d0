#include "createbindings.h"
