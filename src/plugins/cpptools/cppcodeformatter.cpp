#include "cppcodeformatter.h"
