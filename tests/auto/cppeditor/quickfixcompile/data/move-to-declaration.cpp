// kinds: MoveFuncDefToDecl
// Move Definition to Declaration once moved bodies into the header that
// needed what only this file has: the whole Needle, a static function.
#include "move-to-declaration.h"
#include "move-to-declaration-needle.h"

static int scaled(int value)
{
    return 2 * value;
}

int Gauge::reading() const
{
    return m_needle ? m_needle->angle() : 0;
}

int Gauge::doubled() const
{
    return scaled(m_value);
}

int Gauge::value() const
{
    return m_value;
}

int half(int value)
{
    return value / 2;
}
