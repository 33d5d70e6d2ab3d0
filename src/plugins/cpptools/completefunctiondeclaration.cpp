#include "completefunctiondeclaration.h"
