#include "cpprefactoringchanges.h"
