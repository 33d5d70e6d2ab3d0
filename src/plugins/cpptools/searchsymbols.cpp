#include "searchsymbols.h"
