// kinds: WrapStringLiteral TranslateStringLiteral
// Wrapping or translating a string literal once made a QString where only
// a char pointer or array fits.
#include "qglobal.h"

#include <cstring>

extern "C" int puts(const char *text);

static_assert(sizeof(char) == 1, "one byte");

const char *names[] = {"first", "second"};
char buffer[] = "buffer";
const char *plain = "plain";

class Panel : public QObject
{
public:
    QString title() const;
    const char *key(bool wide) const;
    int length() const;
};

QString Panel::title() const
{
    QString text = "title";
    text += "!";
    return text + "more";
}

const char *Panel::key(bool wide) const
{
    return wide ? "wide" : plain;
}

int Panel::length() const
{
    puts("length");
    const char letter = 'l';
    return int(std::strlen("length")) + letter;
}
