#pragma once

#include <cplusplus/diagnosticclient.h>

#include <QString>
#include <QStringList>

#include <cstdarg>
#include <cstdio>

namespace TestLib {

// Keeps every report of a translation unit as "level column: text" (E, W or
// F); without line markers the column counts from 0.
class DiagnosticRecorder : public CPlusPlus::DiagnosticClient
{
public:
    void report(int level, const CPlusPlus::StringLiteral *, unsigned, unsigned column,
                const char *format, va_list ap) override
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, ap);
        messages.append(QString::fromLatin1("%1 %2: %3")
                            .arg(level == Error ? "E" : level == Warning ? "W" : "F")
                            .arg(column)
                            .arg(QString::fromUtf8(text)));
    }

    QStringList messages;
};

} // namespace TestLib
