#include "cppfunctiondecldeflink.h"
