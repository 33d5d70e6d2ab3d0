#include "matchingtext.h"
