#pragma once

#include <cstdarg>

namespace CPlusPlus {

class StringLiteral;

// Where translation units send their warnings and errors; abstract so that a
// document can collect them and tests can record them.
class DiagnosticClient
{
public:
    enum Level { Warning = 0, Error = 1, Fatal = 2 };

    DiagnosticClient() = default;
    DiagnosticClient(const DiagnosticClient &) = delete;
    DiagnosticClient &operator=(const DiagnosticClient &) = delete;
    virtual ~DiagnosticClient() = default;

    // Line and column are 1-based; the format is printf-style.
    virtual void report(int level, const StringLiteral *fileName, unsigned line,
                        unsigned column, const char *format, va_list ap) = 0;
};

} // namespace CPlusPlus
