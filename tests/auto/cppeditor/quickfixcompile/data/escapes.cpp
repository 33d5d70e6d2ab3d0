// kinds: EscapeStringLiteral
const char *greeting()
{
    return "Grüße, €";
}

const char *escaped()
{
    // The t is no hexadecimal digit, so it ends the escape before it.
    return "\xc3\xa9t\xc3\xa9";
}

int length(const char *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n + length("ä") * 0;
}
