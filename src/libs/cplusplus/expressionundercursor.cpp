#include "expressionundercursor.h"
