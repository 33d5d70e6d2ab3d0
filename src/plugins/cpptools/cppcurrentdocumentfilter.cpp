#include "cppcurrentdocumentfilter.h"
