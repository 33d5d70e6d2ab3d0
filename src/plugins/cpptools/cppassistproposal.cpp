#include "cppassistproposal.h"
