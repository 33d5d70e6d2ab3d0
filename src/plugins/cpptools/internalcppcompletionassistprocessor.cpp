#include "internalcppcompletionassistprocessor.h"
