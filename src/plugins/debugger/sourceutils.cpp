/*
 * Translates between places in an editor and what the debugger works with: addresses, file lines,
 * expressions, functions and local variables. getLocationContext() needs the document alone, while
 * the other entry points consult a snapshot of the C++ code model, looked up by file name.
 * expressionAtCursor() can still find an expression when the code model does not know the file,
 * but then reports no enclosing function. Failure shows as a default or empty result, and for
 * collectUninitializedVariables() as false.
 */
#include "sourceutils.h"

#include "disassemblerlines.h"
#include "watchdata.h"

#include <cplusplus/document.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cpptools/cppmodelmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/orbassert.h>

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Debugger::Internal {

// A source line of a mixed listing reads "27 [3]": the number before the
// bracketed index. A line without "[" is read whole.
static int mixedListingLineNumber(const QString &line)
{
    const int bracket = line.indexOf(QLatin1Char('['));
    // In "27 [3]" the bracket is at 3, and left(2) drops the blank before it too, leaving "27".
    const QString number = bracket < 0 ? line : line.left(bracket - 1);
    bool ok = false;
    const int result = number.toInt(&ok);
    // 0 stands for no line number, and getLocationContext() accepts only results above it.
    return ok ? result : 0;
}

ContextData getLocationContext(TextEditor::TextDocument *document, int lineNumber)
{
    ContextData data;
    ORB_ASSERT(document, return data);
    if (lineNumber < 1)
        return data;
    // A line of a disassembler view never falls through to the document's own file path below: it
    // yields an address, a line of the separate source file, or the default data.
    if (document->property("DisassemblerView").toBool()) {
        const QTextBlock block = document->document()->findBlockByNumber(lineNumber - 1);
        if (!block.isValid())
            return data;
        const DisassemblerLine line = DisassemblerLine::fromString(block.text());
        if (line.address != 0) {
            data.type = LocationByAddress;
            data.address = line.address;
            data.lineNumber = lineNumber;
            return data;
        }
        const QString sourceFile = document->property("DisassemblerSourceFile").toString();
        if (sourceFile.isEmpty())
            return data;
        const int sourceLine = mixedListingLineNumber(block.text());
        if (sourceLine > 0) {
            data.type = LocationByFile;
            data.fileName = sourceFile;
            data.lineNumber = sourceLine;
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

// The UTF-16 units of the identifier character at `position`: 2 for a
// letter or digit outside the first plane, 0 for no identifier character.
static int identifierCharSize(const QTextDocument *document, int position, int end)
{
    const QChar c = document->characterAt(position);
    // The low half is read only when it lies before end. A high surrogate without its partner
    // reaches the last test and counts as no identifier character.
    if (c.isHighSurrogate() && position + 1 < end) {
        const QChar low = document->characterAt(position + 1);
        if (low.isLowSurrogate())
            return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, low)) ? 2 : 0;
    }
    return c.isLetterOrNumber() || c == QLatin1Char('_') ? 1 : 0;
}

QString expressionAtCursor(const TextEditor::TextEditorWidget *widget, int position,
                           int *line, int *column, QString *function,
                           int *scopeFromLine, int *scopeToLine)
{
    // Cleared before the early returns, so that the caller never sees a name left from an earlier
    // call.
    if (function)
        function->clear();
    if (!widget)
        return QString();
    QTextDocument *textDocument = widget->document();

    CPlusPlus::Document::Ptr cppDocument;
    if (CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance()) {
        const QString fileName = widget->textDocument()
                ? widget->textDocument()->filePath().toString() : QString();
        if (!fileName.isEmpty())
            cppDocument = modelManager->snapshot().document(fileName);
    }

    QTextCursor cursor = widget->textCursor();
    QString expression = cursor.selectedText();
    if (expression.isEmpty()) {
        // characterCount() includes the closing paragraph separator: a document "foo" has 4, so
        // positions 0 to 3 are accepted. Returning here leaves line and column as the caller set
        // them.
        if (position < 0 || position > textDocument->characterCount() - 1)
            return QString();
        // Inside an identifier the scan starts at its end, "_" included.
        const int last = textDocument->characterCount() - 1;
        int end = position;
        // In "int foo_1;" position 5 moves on to 9, the ";". The expression is read backwards from
        // the cursor, so starting at 5 would cut the name short.
        while (end < last) {
            const int size = identifierCharSize(textDocument, end, last);
            if (size == 0)
                break;
            end += size;
        }
        cursor = QTextCursor(textDocument);
        cursor.setPosition(end);
        // Without a document the language variant is unknown, so every feature flag is switched
        // on.
        CPlusPlus::LanguageFeatures features;
        if (cppDocument)
            features = cppDocument->languageFeatures();
        else
            features.flags = ~quint32(0);
        CPlusPlus::ExpressionUnderCursor expressionUnderCursor(features);
        expression = expressionUnderCursor(cursor);
    }

    const int cursorColumn = cursor.positionInBlock();
    const int cursorLine = cursor.blockNumber() + 1;
    if (column)
        *column = cursorColumn;
    if (line)
        *line = cursorLine;

    // The scope lines are set through functionAt() or not at all: without an expression or a
    // document they keep the caller's values.
    if (!expression.isEmpty() && cppDocument) {
        // The code model counts columns from 1.
        const QString name = cppDocument->functionAt(cursorLine, cursorColumn + 1,
                                                     scopeFromLine, scopeToLine);
        if (function)
            *function = name;
    }
    return expression;
}

QString expressionAtCursor(const TextEditor::TextEditorWidget *widget, int position)
{
    int line = 0;
    int column = 0;
    return expressionAtCursor(widget, position, &line, &column);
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

// "ns::foo" and the CDB form "module!foo" name a function foo; "barfoo" does not.
static bool namesFunction(const QString &qualified, const QString &name)
{
    if (name.isEmpty() || !qualified.endsWith(name))
        return false;
    // Equal names must leave here, as the index below would be -1 for them. For "module!foo" and
    // "foo" it is 10 - 3 - 1 = 6, the "!".
    if (qualified.size() == name.size())
        return true;
    const QChar before = qualified.at(qualified.size() - name.size() - 1);
    return before == QLatin1Char(':') || before == QLatin1Char('!');
}

// Why the analysis stopped: 0 when the list is filled. The numbers help
// when following a report from the CDB engine's logs.
static int collectUninitialized(const CPlusPlus::Snapshot &snapshot, const QString &functionName,
                                const QString &file, int line, QStringList *names)
{
    if (snapshot.isEmpty() || functionName.isEmpty() || file.isEmpty() || line < 1)
        return 1;
    const CPlusPlus::Document::Ptr document = snapshot.document(file);
    if (!document)
        return 2;
    CPlusPlus::Symbol *symbol = document->lastVisibleSymbolAt(line, 0);
    if (!symbol)
        return 4;

    // Arguments live in the function's own scope beside its body block; before
    // the first local the body is where the scan starts.
    CPlusPlus::Function *function = symbol->asFunction();
    if (!function && symbol->enclosingScope())
        function = symbol->enclosingScope()->asFunction();
    CPlusPlus::Scope *innermost = nullptr;
    if (function) {
        // The search runs from the last member backwards and stops at the first block. A function
        // without one leaves innermost null, which ends the analysis below.
        for (int i = function->memberCount() - 1; i >= 0 && !innermost; --i)
            innermost = function->memberAt(i)->asBlock();
    } else {
        // Here the symbol lies within the body: it is a block itself, or the nearest block around
        // it is taken.
        function = symbol->enclosingFunction();
        innermost = symbol->asBlock();
        if (!innermost)
            innermost = symbol->enclosingBlock();
    }
    if (!function || !innermost)
        return 7;

    const QString name = CPlusPlus::Overview().prettyName(function->name());
    // The debugger and the code model must mean the same function; otherwise the locals of a
    // different one would be reported.
    if (!namesFunction(functionName, name))
        return 11;

    // Counts how often a name was met again: 0 after the first declaration, 1 after the second.
    QHash<QString, int> seen;
    // Going from the innermost block outwards meets a hiding declaration before the one it hides.
    // The walk ends at the first scope that is no block, so the arguments, which sit in the
    // function's own scope, are not listed.
    for (CPlusPlus::Scope *scope = innermost; scope && scope->asBlock();
         scope = scope->enclosingScope()) {
        for (int i = scope->memberCount() - 1; i >= 0; --i) {
            CPlusPlus::Symbol *member = scope->memberAt(i);
            if (!member || !member->asDeclaration())
                continue;
            const QString memberName = CPlusPlus::Overview().prettyName(member->name());
            auto it = seen.find(memberName);
            const int count = it == seen.end() ? 0 : ++it.value();
            if (it == seen.end())
                seen.insert(memberName, 0);
            if (int(member->line()) >= line)
                names->append(WatchData::shadowedDisplayName(memberName, count));
        }
    }
    return 0;
}

bool collectUninitializedVariables(const CPlusPlus::Snapshot &snapshot, const QString &function,
                                   const QString &file, int line, QStringList *names)
{
    QStringList collected;
    const bool ok = collectUninitialized(snapshot, function, file, line, &collected) == 0;
    // The list is replaced on failure too, so old entries do not survive. A caller that needs only
    // the result may pass null. True with an empty list means that no local is waiting for its
    // declaration.
    if (names)
        *names = ok ? collected : QStringList();
    return ok;
}

} // namespace Debugger::Internal
