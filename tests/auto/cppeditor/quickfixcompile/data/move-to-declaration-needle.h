/*
 * Defines Needle in full, so that including code can call angle().
 */
#pragma once

class Needle
{
public:
    int angle() const { return 90; }
};
