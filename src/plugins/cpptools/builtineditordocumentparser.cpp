#include "builtineditordocumentparser.h"
