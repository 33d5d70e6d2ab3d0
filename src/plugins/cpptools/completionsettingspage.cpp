#include "completionsettingspage.h"
