#include "internalcompletionassistprovider.h"
