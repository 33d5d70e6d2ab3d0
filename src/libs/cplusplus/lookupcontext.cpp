#include "lookupcontext.h"
