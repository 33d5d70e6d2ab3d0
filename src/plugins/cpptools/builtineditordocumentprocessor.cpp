#include "builtineditordocumentprocessor.h"
