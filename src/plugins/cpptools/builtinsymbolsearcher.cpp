#include "builtinsymbolsearcher.h"
