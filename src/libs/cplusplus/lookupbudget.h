#pragma once

namespace CPlusPlus {

// Bounds one semantic query. Nested lookups, instantiations and deductions
// each take a step and one level while they run; past either limit the query
// is spent and answers nothing, so self-referring programs (recursive
// typedefs, classes deriving from themselves, mutually recursive templates)
// end quickly and never overflow the stack. The count starts afresh whenever
// a query begins at the outermost level.
class LookupBudget
{
public:
    static constexpr int MaxDepth = 96;
    static constexpr int MaxSteps = 250000;

    // One nested piece of work; check spent() before doing it.
    class Step
    {
    public:
        explicit Step(LookupBudget &budget)
            : m_budget(budget)
        {
            if (m_budget.m_depth++ == 0) {
                m_budget.m_steps = 0;
                m_budget.m_spent = false;
            }
            if (m_budget.m_depth > MaxDepth || ++m_budget.m_steps > MaxSteps)
                m_budget.m_spent = true;
        }
        ~Step() { --m_budget.m_depth; }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

        bool spent() const { return m_budget.m_spent; }

    private:
        LookupBudget &m_budget;
    };

    bool spent() const { return m_spent; }
    int depth() const { return m_depth; }

private:
    int m_depth = 0;
    int m_steps = 0;
    bool m_spent = false;
};

} // namespace CPlusPlus
