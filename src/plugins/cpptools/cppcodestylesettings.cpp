#include "cppcodestylesettings.h"
