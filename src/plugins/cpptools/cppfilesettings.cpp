#include "cppfilesettings.h"
