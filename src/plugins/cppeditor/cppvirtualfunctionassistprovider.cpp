#include "cppvirtualfunctionassistprovider.h"
