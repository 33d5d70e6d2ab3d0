#include "classornamespace.h"
