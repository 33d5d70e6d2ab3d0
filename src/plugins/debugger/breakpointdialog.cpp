#include "breakpointdialog.h"
