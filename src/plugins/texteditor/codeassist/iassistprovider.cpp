#include "iassistprovider.h"
