#include "cpppointerdeclarationformatter.h"
