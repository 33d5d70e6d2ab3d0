#include "cppqtstyleindenter.h"
