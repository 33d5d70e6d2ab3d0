#include "qtstylecodeformatter.h"
