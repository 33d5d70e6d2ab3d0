#include "baseeditordocumentparser.h"
