#include "overviewmodel.h"
