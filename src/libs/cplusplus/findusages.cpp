#include "findusages.h"
