#include "cppeditorwidget.h"
