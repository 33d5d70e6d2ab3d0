#pragma once

// Declared beside extract-literal-included-header.cpp and read again
// through gauge-view.h.
int makeGauge(int size, int *error = nullptr);

class Gauge
{
public:
    int level() const;

private:
    int m_steps = 0;
};
