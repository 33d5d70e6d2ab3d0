#pragma once
// A stand-in for the few Qt names the string fixes write, with the
// conversions Qt's own have, so that the corpus compiles without Qt.
struct QLatin1Char
{
    constexpr explicit QLatin1Char(char c) : c(c) {}
    char c;
};

struct QChar
{
    QChar(char c) : c(c) {}
    QChar(QLatin1Char l) : c(l.c) {}
    char c;
};

struct QLatin1String
{
    constexpr explicit QLatin1String(const char *s) : s(s) {}
    const char *s;
};

class QString
{
public:
    QString() = default;
    QString(const char *) {}
    QString(QLatin1String) {}
    QString(QChar) {}
    QString &operator+=(const QString &) { return *this; }
    QString &operator+=(QChar) { return *this; }
};

inline QString operator+(const QString &a, const QString &) { return a; }
inline QString operator+(const QString &a, const char *) { return a; }
inline QString operator+(const QString &a, QChar) { return a; }
inline QString operator+(const QString &a, char) { return a; }

#define QStringLiteral(text) QString(text)
#define QT_TRANSLATE_NOOP(scope, text) text

struct QObject
{
    static QString tr(const char *text) { return text; }
};

struct QCoreApplication
{
    static QString translate(const char *, const char *text) { return text; }
};
