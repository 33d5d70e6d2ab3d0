#include "cppvirtualfunctionproposalitem.h"
