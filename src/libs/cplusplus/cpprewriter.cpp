#include "cpprewriter.h"
