#include "symbolsfindfilterconfigwidget.h"
