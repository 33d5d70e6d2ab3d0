#include "resolveexpression.h"
