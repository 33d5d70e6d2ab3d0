#include "semantichighlighter.h"
