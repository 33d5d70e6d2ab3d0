#pragma once

#include <cplusplus/symbols.h>

// Counts the casts by which a function tells its arguments from its other
// members, so a test can bound the work of a walk over a parameter list.
class CountedArgument : public CPlusPlus::Argument
{
public:
    using CPlusPlus::Argument::Argument;
    CPlusPlus::Argument *asArgument() override
    {
        ++casts;
        return this;
    }
    const CPlusPlus::Argument *asArgument() const override
    {
        ++casts;
        return this;
    }
    static inline int casts = 0;
};
