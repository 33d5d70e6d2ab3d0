#include "documentationtags.h"
