#pragma once

#include <cplusplus/document.h>
#include <texteditor/texteditorwidget.h>
#include <utils/fileutils.h>
#include <utils/textfileformat.h>

#include <QList>

QT_BEGIN_NAMESPACE
class QChar;
class QFileInfo;
class QString;
class QStringRef;
class QTextCodec;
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

// The largest file the code model takes without a limit, counted as the limit
// is: generated register headers reach a few tens of megabytes, and the tokens
// and syntax tree of a file take many times its size.
enum { MaxFileSizeInMb = 64 };

// True when the file is larger than the limit (decimal megabytes, rounded
// down), or without one larger than MaxFileSizeInMb; a skipped file is logged.
bool skipFileDueToSizeLimit(const QFileInfo &fileInfo, int limitInMB);
// The same for a file whose size on disk the caller asked already.
bool skipFileDueToSizeLimit(const QString &absoluteFilePath, qint64 size, int limitInMB);
// The most bytes of a file within the limit; -1 without a limit.
qint64 fileSizeLimitInBytes(int limitInMB = fileSizeLimitInMb());
// How far past its size on disk a file is read when there is no limit.
enum { ReadSlackBytes = 1024 * 1024 };
// The most bytes the code model reads of the file: the limit, or without one
// the file's size on disk and ReadSlackBytes, and never past MaxFileSizeInMb.
qint64 readLimitInBytes(const QString &fileName, int limitInMB = fileSizeLimitInMb());
// The same for a file of the given size on disk.
qint64 readLimitForSize(qint64 sizeOnDisk, int limitInMB = fileSizeLimitInMb());
// Logs a file the code model leaves out for its size.
void logSkippedFile(const QString &absoluteFilePath, int limitInMB = fileSizeLimitInMb());

// How the code model reads a file, as UTF-8: no further than the limit, which
// counts what is read, not the size on disk (a /proc file says 0 and never
// ends). Past it, ReadTooLargeError, and the file is logged as skipped the way
// skipFileDueToSizeLimit logs one.
Utils::TextFileFormat::ReadResult readFileWithinSizeLimit(const QString &fileName,
                                                          const QTextCodec *defaultCodec,
                                                          QByteArray *contents,
                                                          QString *errorString,
                                                          int limitInMB = fileSizeLimitInMb());
// The same for a file whose size on disk the caller asked already.
Utils::TextFileFormat::ReadResult readFileWithinSizeLimit(const QString &fileName,
                                                          qint64 sizeOnDisk,
                                                          const QTextCodec *defaultCodec,
                                                          QByteArray *contents,
                                                          QString *errorString,
                                                          int limitInMB = fileSizeLimitInMb());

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
