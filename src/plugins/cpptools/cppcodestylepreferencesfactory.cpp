#include "cppcodestylepreferencesfactory.h"
