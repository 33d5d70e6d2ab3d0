#include "cppcompletionassistprocessor.h"
