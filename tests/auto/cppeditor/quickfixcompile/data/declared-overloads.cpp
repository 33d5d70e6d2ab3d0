// kinds: MoveFuncDefToDecl
// Add Declaration once declared again what was declared otherwise: an
// operator, a parameter through a typedef or as an array, a member
// template. Every definition here has its declaration: Add Declaration
// must not apply, Move Definition to Declaration must where it can.
#include "declared-overloads.h"

bool Meter::operator==(const Meter &other) const
{
    return m_value == other.m_value;
}

void Meter::set(double value)
{
    m_value = value;
}

void Meter::fill(const int *values)
{
    m_value += values[0];
}

template<class T>
void Meter::take(T value)
{
    m_value = double(value);
}

int Meter::value() const
{
    return int(m_value);
}

void use(Meter &meter)
{
    meter.take(3);
}
