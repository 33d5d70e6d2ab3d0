#include "typeofexpression.h"
