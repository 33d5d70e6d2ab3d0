#include "cppfunctionhintmodel.h"
