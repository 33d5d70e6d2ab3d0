#include "insertionpointlocator.h"
