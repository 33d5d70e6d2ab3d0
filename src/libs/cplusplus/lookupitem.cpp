#include "lookupitem.h"
