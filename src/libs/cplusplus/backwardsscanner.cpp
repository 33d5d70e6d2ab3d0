#include "backwardsscanner.h"
