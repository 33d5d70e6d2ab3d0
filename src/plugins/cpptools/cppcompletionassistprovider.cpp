#include "cppcompletionassistprovider.h"
