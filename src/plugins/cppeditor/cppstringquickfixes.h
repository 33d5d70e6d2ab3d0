#pragma once

#include "cppquickfix.h"

#include <QByteArray>
#include <QString>

namespace CppEditor::Internal {

// The wrapper name for a set of WrapStringLiteralOp actions: the one of the
// lowest wrapping bit set, empty when there is none.
QString stringLiteralReplacement(unsigned actions);

// "Enclose in QLatin1Char(...)"; with a Qt version "Enclose in X(...) (Qt 5)".
QString msgQtStringLiteralDescription(const QString &replacement);
QString msgQtStringLiteralDescription(const QString &replacement, int qtVersion);

// The content of a one-character string literal written for a character
// literal, and the reverse; empty when it cannot be converted.
QByteArray stringToCharEscapeSequences(const QByteArray &content);
QByteArray charToStringEscapeSequences(const QByteArray &content);

// Literal content with non-ASCII and non-printable bytes as \xHH escapes,
// and back. A hex digit right after a \xHH escape is escaped too, since the
// compiler would read it as part of that escape.
QByteArray escapeString(const QByteArray &contents);
QByteArray unescapeString(const QByteArray &contents);

class ConvertCStringToNSString : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class TranslateStringLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class WrapStringLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    enum ActionFlags {
        EncloseInQLatin1Char = 0x1,
        EncloseInQLatin1String = 0x2,
        EncloseInQStringLiteral = 0x4,
        TranslateWithTr = 0x8,
        TranslateWithQCoreApplication = 0x10,
        TranslateWithNoop = 0x20,
        RemoveObjCAt = 0x40,
        EscapesToChar = 0x100,
        EscapesToString = 0x200,
        UseSingleQuotes = 0x400,
        UseDoubleQuotes = 0x800,
        EncloseActionMask = EncloseInQLatin1Char | EncloseInQLatin1String
            | EncloseInQStringLiteral | TranslateWithTr | TranslateWithQCoreApplication
            | TranslateWithNoop,
        TranslationContextActions = TranslateWithQCoreApplication | TranslateWithNoop
    };

    enum Type { TypeString, TypeObjCString, TypeChar, TypeNone };

    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class EscapeStringLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
