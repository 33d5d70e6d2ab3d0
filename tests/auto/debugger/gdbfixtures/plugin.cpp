// A shared library the dlopen fixture loads at run time.
extern "C" int fixturePluginValue(int x)
{
    return x * 3; // line 4
}
