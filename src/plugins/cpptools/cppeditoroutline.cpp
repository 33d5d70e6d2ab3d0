#include "cppeditoroutline.h"
