#include "modelmanagersupportproviderinternal.h"
