#include "multibreakpointsdialog.h"
