#pragma once

// The class of member-header-elsewhere.cpp, in a folder of its own.
class Counter
{
public:
    void add(int step);
    int mean() const;

private:
    int m_total = 0;
    int m_count = 0;
};
