#include "doxygengenerator.h"
