#pragma once

// The class of move-to-declaration.cpp; Needle is complete only there.
class Needle;

class Gauge
{
public:
    int reading() const;
    int doubled() const;
    int value() const;

private:
    Needle *m_needle = nullptr;
    int m_value = 0;
};

int half(int value);
