/*
 * Holds the record of one macro directive: its name, body, parameters, position and flags. The
 * setters are independent of one another, so the code that fills a record has to keep related
 * values in step itself. Name and body are stored as bytes and decoded as UTF-8 when a QString is
 * asked for. The yes-or-no properties share one word of bits, which setFlag() changes one at a
 * time.
 */
#pragma once

#include "preprocessortoken.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace CPlusPlus {

class Environment;

// One #define or #undef as the preprocessor met it. Copies travel to the
// client and into documents; the chain link means something only inside
// the environment that bound the record.
class Macro
{
public:
    Macro() = default;

    QByteArray name() const { return m_name; }
    QString decodedName() const { return QString::fromUtf8(m_name); }
    // Leaves the stored hash alone; a changed name needs its own setNameHash() call.
    void setName(const QByteArray &name) { m_name = name; }

    QByteArray bodyText() const { return m_bodyText; }
    // Does not touch the body tokens, which are set apart from the text.
    void setBodyText(const QByteArray &text) { m_bodyText = text; }

    const QVector<PreprocessorToken> &bodyTokens() const { return m_bodyTokens; }
    void setBodyTokens(const QVector<PreprocessorToken> &tokens) { m_bodyTokens = tokens; }

    const QVector<QByteArray> &parameters() const { return m_parameters; }
    // Parameters alone do not make a macro function-like: declarationText() prints the list only
    // when that flag is set, which also tells F() from F.
    void setParameters(const QVector<QByteArray> &parameters) { m_parameters = parameters; }
    void addParameter(const QByteArray &parameter) { m_parameters.append(parameter); }

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    unsigned nameHash() const { return m_nameHash; }
    void setNameHash(unsigned hash) { m_nameHash = hash; }

    unsigned fileRevision() const { return m_fileRevision; }
    void setFileRevision(unsigned revision) { m_fileRevision = revision; }

    unsigned line() const { return m_line; }
    void setLine(unsigned line) { m_line = line; }

    unsigned byteOffset() const { return m_byteOffset; }
    void setByteOffset(unsigned offset) { m_byteOffset = offset; }

    unsigned utf16Offset() const { return m_utf16Offset; }
    void setUtf16Offset(unsigned offset) { m_utf16Offset = offset; }

    unsigned definitionLength() const { return m_definitionLength; }
    void setDefinitionLength(unsigned length) { m_definitionLength = length; }

    bool isUndefinition() const { return m_flags & UndefinitionFlag; }
    void setUndefinition(bool on) { setFlag(UndefinitionFlag, on); }
    bool isFunctionLike() const { return m_flags & FunctionLikeFlag; }
    void setFunctionLike(bool on) { setFlag(FunctionLikeFlag, on); }
    bool isVariadic() const { return m_flags & VariadicFlag; }
    void setVariadic(bool on) { setFlag(VariadicFlag, on); }

    // "#define F(a, b, ...) " or "#undef A ": the directive head with one
    // blank after it.
    QString declarationText() const;
    QString toString() const;

private:
    // Single bits, so that they combine: a variadic function-like macro holds 2 | 4 = 6.
    enum Flag : unsigned {
        UndefinitionFlag = 1,
        FunctionLikeFlag = 2,
        VariadicFlag = 4
    };
    // Clearing a bit keeps the others: FunctionLikeFlag taken out of 6 gives 6 & ~2 = 4.
    void setFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    friend class Environment;

    // Not owned: copying a record copies the bare pointer, and nothing in this class follows or
    // frees it.
    Macro *m_next = nullptr;
    QByteArray m_name;
    QByteArray m_bodyText;
    QVector<PreprocessorToken> m_bodyTokens;
    QVector<QByteArray> m_parameters;
    QString m_fileName;
    unsigned m_nameHash = 0;
    unsigned m_fileRevision = 0;
    unsigned m_line = 0;
    unsigned m_byteOffset = 0;
    unsigned m_utf16Offset = 0;
    unsigned m_definitionLength = 0;
    unsigned m_flags = 0;
};

} // namespace CPlusPlus
