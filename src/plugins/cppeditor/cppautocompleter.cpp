#include "cppautocompleter.h"
