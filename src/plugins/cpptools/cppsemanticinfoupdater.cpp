#include "cppsemanticinfoupdater.h"
