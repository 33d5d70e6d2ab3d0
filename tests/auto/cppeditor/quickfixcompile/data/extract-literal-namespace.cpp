// kinds: ExtractLiteralAsParameter
// Extract Constant as Function Parameter once gave a function defined in its
// namespace's block a second overload instead of changing its declaration.
#include "units.h"

namespace Units {

int scale(int v)
{
    return v * 3;
}

int offset(int v, int by)
{
    return v + by + 7;
}

int use()
{
    return scale(1) + offset(2, 4);
}

}
