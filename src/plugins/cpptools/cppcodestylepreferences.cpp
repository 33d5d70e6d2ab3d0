#include "cppcodestylepreferences.h"
