#include "typehierarchybuilder.h"
