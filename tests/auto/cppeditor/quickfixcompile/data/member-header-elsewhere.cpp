// kinds: ExtractFunction ExtractLiteralAsParameter MoveFuncDefToDecl
// Fixes on members whose class lives in a header of another folder change
// that header too; they were once compiled without it.
#include "include/counter.h"

void Counter::add(int step)
{
    m_total += step;
    m_count += 1;
}

int Counter::mean() const
{
    int total = m_total;
    total += 2;
    return m_count ? total / m_count : 0;
}
