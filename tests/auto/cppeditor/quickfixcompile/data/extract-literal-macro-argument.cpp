// kinds: ExtractLiteralAsParameter
// Extract Constant as Function Parameter once put the parameter's name where
// a macro needs a literal, to join it to another.
#define WIDE(text) L"" text
#define LINE(text) "#undef " text "\n"

const char *undefLine(bool debug)
{
    return debug ? "#undef DEBUG\n" : LINE("NDEBUG");
}

const wchar_t *wideName(int n)
{
    return n > 0 ? WIDE("many") : WIDE("none");
}

const char *plainName(int n)
{
    return n > 0 ? "many" : "none";
}
