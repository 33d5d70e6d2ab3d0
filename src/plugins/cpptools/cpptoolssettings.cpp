#include "cpptoolssettings.h"
