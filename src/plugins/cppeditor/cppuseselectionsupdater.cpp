#include "cppuseselectionsupdater.h"
