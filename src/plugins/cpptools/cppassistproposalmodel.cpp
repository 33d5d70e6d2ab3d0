#include "cppassistproposalmodel.h"
