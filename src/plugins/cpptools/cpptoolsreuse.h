#pragma once

#include <cplusplus/document.h>
#include <texteditor/texteditorwidget.h>
#include <utils/fileutils.h>

#include <QList>

QT_BEGIN_NAMESPACE
class QChar;
class QFileInfo;
class QString;
class QStringRef;
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus {
class LookupContext;
class Macro;
class Name;
class Symbol;
} // namespace CPlusPlus

namespace CppTools {

// The code model's file-size limit in megabytes from ORB_CPP_FILE_SIZE_LIMIT_MB,
// read once per process; 0 means no limit.
int fileSizeLimitInMb();

// True when the file is larger than the limit (decimal megabytes, rounded
// down); a skipped file is logged.
bool skipFileDueToSizeLimit(const QFileInfo &fileInfo, int limitInMB);

// Moves the cursor past the identifier characters that follow it.
void moveCursorToEndOfIdentifier(QTextCursor *tc);
// The word under the cursor, which is left selecting it.
QString identifierUnderCursor(QTextCursor *cursor);

bool isLetterNumberOrUnderscore(const QChar &ch);
// Surrogate halves pass, so characters outside the basic plane stay whole.
bool isValidFirstIdentifierChar(const QChar &ch);
bool isValidIdentifierChar(const QChar &ch);
bool isValidIdentifier(const QString &s);

// The Qt words the highlighter marks: signals, slots, emit, SIGNAL, SLOT,
// foreach, forever.
bool isQtKeyword(const QStringRef &text);

// Whether a declaration's class owns something for its scope's lifetime
// (QMutexLocker, unique_ptr, ...), judged by the class's own name.
bool isOwnershipRAIIName(const QString &name);
bool isOwnershipRAIIType(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context);

// The macro defined on the cursor's line under the cursor, else the macro
// whose use covers it; points into the document.
const CPlusPlus::Macro *macroAtCursor(const QTextCursor &cursor, CPlusPlus::Document::Ptr document);

// Whether the unqualified part of the name is an operator's.
bool isOperatorName(const CPlusPlus::Name *name);

TextEditor::TextEditorWidget::Link linkToSymbol(CPlusPlus::Symbol *symbol);

// Opens the header or source of the current document in the current split.
void switchHeaderSource();

// The files of the modified documents, each once.
QList<Utils::FileName> modifiedFiles();

} // namespace CppTools
