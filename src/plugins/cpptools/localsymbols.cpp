#include "localsymbols.h"
