#include "indexitem.h"
