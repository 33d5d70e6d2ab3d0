#include "deprecatedgentemplateinstance.h"
