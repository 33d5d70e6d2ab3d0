// kinds: ExtractLiteralAsParameter
// Extract Constant as Function Parameter once changed the definitions of
// members declared in a header without changing their declarations.
#include "panel.h"

Panel::Panel()
{
    m_width = 640;
}

int Panel::area() const
{
    return m_width * 480;
}

int free(int side)
{
    return side * 3;
}
