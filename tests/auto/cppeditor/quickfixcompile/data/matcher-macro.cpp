// A matcher made by a macro: its body's names come from the macro's class.
#include <gmock/gmock.h>

MATCHER(IsEmpty, negation ? "isn't empty" : "is empty")
{
    if (arg.empty())
        return true;
    *result_listener << "whose size is " << arg.size();
    return false;
}
