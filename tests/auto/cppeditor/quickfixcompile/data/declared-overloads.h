#pragma once

// The class of declared-overloads.cpp, its members declared as they may be.
typedef double real;

class Meter
{
public:
    bool operator==(const Meter &other) const;
    void set(real value);
    void fill(const int values[2]);
    template<class T>
    void take(T value);
    int value() const;

private:
    double m_value = 0;
};
