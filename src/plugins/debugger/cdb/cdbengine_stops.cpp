#include "cdbengine.h"
