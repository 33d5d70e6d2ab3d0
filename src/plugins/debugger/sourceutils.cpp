#include "sourceutils.h"

#include <cplusplus/document.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/snapshot.h>
#include <cpptools/cppmodelmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Debugger::Internal {

// A disassembler line begins with the instruction's address, "0x..." in hex.
static quint64 addressOfDisassemblerLine(const QString &line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1String("0x")))
        return 0;
    int end = 2;
    while (end < text.size() && isxdigit(text.at(end).toLatin1()))
        ++end;
    bool ok = false;
    const quint64 address = text.mid(2, end - 2).toULongLong(&ok, 16);
    return ok ? address : 0;
}

ContextData getLocationContext(TextEditor::TextDocument *document, int lineNumber)
{
    ContextData data;
    if (!document || lineNumber < 1)
        return data;
    if (document->property("DisassemblerView").toBool()) {
        const QTextBlock block = document->document()->findBlockByNumber(lineNumber - 1);
        if (!block.isValid())
            return data;
        const quint64 address = addressOfDisassemblerLine(block.text());
        if (address != 0) {
            data.type = LocationByAddress;
            data.address = address;
            data.lineNumber = lineNumber;
        }
        return data;
    }
    const QString fileName = document->filePath().toString();
    if (fileName.isEmpty())
        return data;
    data.type = LocationByFile;
    data.fileName = fileName;
    data.lineNumber = lineNumber;
    return data;
}

static bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString expressionAtCursor(const TextEditor::TextEditorWidget *widget, int position)
{
    if (!widget)
        return QString();
    QTextDocument *document = widget->document();
    if (position < 0 || position > document->characterCount() - 1)
        return QString();
    // Take the whole identifier the position is in, not just its front part.
    int end = position;
    while (end < document->characterCount() - 1 && isIdentifierChar(document->characterAt(end)))
        ++end;
    QTextCursor cursor(document);
    cursor.setPosition(end);
    CPlusPlus::LanguageFeatures features;
    features.flags = ~quint32(0);
    CPlusPlus::ExpressionUnderCursor expressionUnderCursor(features);
    return expressionUnderCursor(cursor);
}

QString cppFunctionAt(const QString &fileName, int line, int column)
{
    CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance();
    if (!modelManager)
        return QString();
    const CPlusPlus::Snapshot snapshot = modelManager->snapshot();
    const CPlusPlus::Document::Ptr document = snapshot.document(fileName);
    if (!document)
        return QString();
    return document->functionAt(line, column);
}

} // namespace Debugger::Internal
