#include "ioutputpane.h"

// The interface is header-only; this unit gives moc's output a home.
