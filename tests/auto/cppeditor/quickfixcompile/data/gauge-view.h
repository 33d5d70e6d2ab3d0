#pragma once

#include "gauge.h"

// Includes gauge.h from the same folder: a changed gauge.h must be the one
// it finds.
struct GaugeView
{
    Gauge gauge;
};
