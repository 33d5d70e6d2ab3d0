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
            ++m_budget.m_work;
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

    // The steps and scanned members of all queries so far, never reset: a
    // count of the work of a whole pass that a test can bound.
    long long work() const { return m_work; }
    void addWork(int units) { m_work += units; }

private:
    long long m_work = 0;
    int m_depth = 0;
    int m_steps = 0;
    bool m_spent = false;
};

// Bounds the nesting of the recursive walks that run after the parser: over
// syntax trees, types, names and scopes. The walks of one thread share the
// count, as they share its stack, and a walk started inside another goes on
// from the other's level. Past MaxDepth a walk leaves the construct out: a
// visitor does not descend, a printer writes an elision. Deep enough for any
// real code, shallow enough for the default 8 MiB stack of a pooled thread.
class WalkDepth
{
public:
    static constexpr int MaxDepth = 1500;

    // One level of a walk; check exceeded() before descending.
    class Guard
    {
    public:
        Guard() : m_exceeded(++level() > MaxDepth) {}
        ~Guard() { --level(); }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

        bool exceeded() const { return m_exceeded; }

    private:
        bool m_exceeded;
    };

    // The levels open on this thread.
    static int current() { return level(); }

private:
    static int &level()
    {
        static thread_local int depth = 0;
        return depth;
    }
};

} // namespace CPlusPlus
