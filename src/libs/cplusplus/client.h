#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace CPlusPlus {

class Macro;

// Where one actual argument of a macro call lies in the file.
class MacroArgumentRange
{
public:
    MacroArgumentRange() = default;
    MacroArgumentRange(unsigned bytesOffset, unsigned bytesLength,
                       unsigned utf16charsOffset, unsigned utf16charsLength)
        : m_bytesOffset(bytesOffset), m_bytesLength(bytesLength),
          m_utf16charsOffset(utf16charsOffset), m_utf16charsLength(utf16charsLength)
    {}

    unsigned bytesOffset() const { return m_bytesOffset; }
    unsigned bytesLength() const { return m_bytesLength; }
    unsigned utf16charsOffset() const { return m_utf16charsOffset; }
    unsigned utf16charsLength() const { return m_utf16charsLength; }

private:
    unsigned m_bytesOffset = 0;
    unsigned m_bytesLength = 0;
    unsigned m_utf16charsOffset = 0;
    unsigned m_utf16charsLength = 0;
};

// A name without a macro record, as bytes the caller keeps alive.
class ByteSpan
{
public:
    ByteSpan() = default;
    ByteSpan(const char *data, int size) : m_data(data), m_size(size) {}

    const char *data() const { return m_data; }
    int size() const { return m_size; }
    QByteArray toByteArray() const { return QByteArray(m_data, m_size); }

private:
    const char *m_data = nullptr;
    int m_size = 0;
};

// What the preprocessor tells its user while it runs over one file. The
// engine asks back only whether an include would be found; a client may run
// the same engine again from sourceNeeded to preprocess the included file.
class Client
{
public:
    enum IncludeType {
        QuotedInclude,
        AngleInclude,
        NextInclude
    };

    virtual ~Client() = default;

    virtual void macroRecorded(const Macro &macro) = 0;
    virtual void definitionCheckPassed(unsigned bytesOffset, unsigned utf16Offset,
                                       unsigned line, const Macro &macro) = 0;
    virtual void definitionCheckFailed(unsigned bytesOffset, unsigned utf16Offset,
                                       const ByteSpan &name) = 0;
    virtual void macroReferenced(unsigned bytesOffset, unsigned utf16Offset,
                                 unsigned line, const Macro &macro) = 0;
    virtual void expansionStarted(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                                  const Macro &macro,
                                  const QVector<MacroArgumentRange> &arguments) = 0;
    virtual void expansionFinished(unsigned bytesOffset, const Macro &macro) = 0;
    virtual void includeGuardFound(const QByteArray &name) = 0;
    virtual void skippedBlockStarted(unsigned utf16Offset) = 0;
    virtual void skippedBlockEnded(unsigned utf16Offset) = 0;
    virtual void sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                              const QStringList &fileNames) = 0;
    // For __has_include: whether sourceNeeded would find a file of that
    // name. A client that serves no includes finds none.
    virtual bool includeResolves(const QString & /*fileName*/, IncludeType /*type*/)
    {
        return false;
    }
};

} // namespace CPlusPlus
