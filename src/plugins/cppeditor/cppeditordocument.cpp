#include "cppeditordocument.h"
