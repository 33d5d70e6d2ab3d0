#pragma once

// The class of extract-literal-header.cpp, declared beside it.
class Panel
{
public:
    Panel();
    int area() const;

private:
    int m_width = 0;
};
