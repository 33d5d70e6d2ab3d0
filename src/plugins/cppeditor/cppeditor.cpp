#include "cppeditor.h"
