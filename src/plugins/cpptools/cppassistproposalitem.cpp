#include "cppassistproposalitem.h"
