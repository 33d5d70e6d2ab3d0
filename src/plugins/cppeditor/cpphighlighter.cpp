#include "cpphighlighter.h"
