#include "cppcompletionassistinterface.h"
