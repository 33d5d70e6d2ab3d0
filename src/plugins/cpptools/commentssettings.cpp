#include "commentssettings.h"
