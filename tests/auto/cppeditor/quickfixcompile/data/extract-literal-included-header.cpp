// kinds: ExtractLiteralAsParameter
// A fix that changed gauge.h was once compiled with the unchanged copy that
// gauge-view.h includes from the folder, so the header was read twice.
#include "gauge.h"
#include "gauge-view.h"

int Gauge::level() const
{
    return m_steps * 12;
}

int viewLevel(const GaugeView &view)
{
    return view.gauge.level();
}
