#include "cppeditorfactory.h"
