#include "symbolsfindfilter.h"
