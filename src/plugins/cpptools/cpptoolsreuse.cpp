#include "cpptoolsreuse.h"

#include "cpptoolsplugin.h"

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/types.h>
#include <texteditor/convenience.h>
#include <utils/orbassert.h>

#include <QFileInfo>
#include <QSet>
#include <QStringRef>
#include <QTextCursor>
#include <QTextDocument>
#include <QtDebug>

using namespace CPlusPlus;

namespace CppTools {

int fileSizeLimitInMb()
{
    // Computed at most once, however many workers ask first.
    static const int limit = [] {
        bool ok = false;
        const int value = qgetenv("ORB_CPP_FILE_SIZE_LIMIT_MB").toInt(&ok);
        return ok && value >= 0 ? value : 0;
    }();
    return limit;
}

static qint64 maxFileSizeInBytes()
{
    return fileSizeLimitInBytes(MaxFileSizeInMb);
}

void logSkippedFile(const QString &absoluteFilePath, int limitInMB)
{
    if (limitInMB > 0) {
        qWarning() << "Files to process limited by ORB_CPP_FILE_SIZE_LIMIT_MB, skipping"
                   << absoluteFilePath;
    } else if (QFileInfo(absoluteFilePath).size() > maxFileSizeInBytes()) {
        qWarning().nospace() << "Files larger than " << int(MaxFileSizeInMb)
                             << " MB are left out of the code model, skipping "
                             << absoluteFilePath;
    } else {
        qWarning() << "File reads on past its size on disk, skipping" << absoluteFilePath;
    }
}

bool skipFileDueToSizeLimit(const QFileInfo &fileInfo, int limitInMB)
{
    return skipFileDueToSizeLimit(fileInfo.absoluteFilePath(), fileInfo.size(), limitInMB);
}

bool skipFileDueToSizeLimit(const QString &absoluteFilePath, qint64 size, int limitInMB)
{
    // Without a limit, a sparse or generated file the parse could never hold
    // is refused before a byte of it is read.
    const int limit = limitInMB > 0 ? limitInMB : int(MaxFileSizeInMb);
    const qint64 fileSizeInMB = size / (1000 * 1000);
    if (fileSizeInMB > limit) {
        logSkippedFile(absoluteFilePath, limitInMB);
        return true;
    }
    return false;
}

qint64 fileSizeLimitInBytes(int limitInMB)
{
    // Whole megabytes count, as in skipFileDueToSizeLimit.
    return limitInMB > 0 ? (qint64(limitInMB) + 1) * 1000 * 1000 - 1 : -1;
}

qint64 readLimitInBytes(const QString &fileName, int limitInMB)
{
    // The size on disk is asked only when there is no limit.
    const qint64 limit = fileSizeLimitInBytes(limitInMB);
    return limit >= 0 ? limit : readLimitForSize(QFileInfo(fileName).size(), limitInMB);
}

qint64 readLimitForSize(qint64 sizeOnDisk, int limitInMB)
{
    const qint64 limit = fileSizeLimitInBytes(limitInMB);
    if (limit >= 0)
        return limit;
    // Without a limit a file is read as far as its size on disk says, with
    // room for one that grows meanwhile: a /proc file says 0 and never ends.
    return qMin(sizeOnDisk + ReadSlackBytes, maxFileSizeInBytes());
}

static Utils::TextFileFormat::ReadResult readWithin(const QString &fileName,
                                                    const QTextCodec *defaultCodec,
                                                    QByteArray *contents, QString *errorString,
                                                    qint64 readLimit, int limitInMB)
{
    const Utils::TextFileFormat::ReadResult result = Utils::TextFileFormat::readFileUTF8(
            fileName, defaultCodec, contents, errorString, readLimit);
    if (result == Utils::TextFileFormat::ReadTooLargeError)
        logSkippedFile(QFileInfo(fileName).absoluteFilePath(), limitInMB);
    return result;
}

Utils::TextFileFormat::ReadResult readFileWithinSizeLimit(const QString &fileName,
                                                          const QTextCodec *defaultCodec,
                                                          QByteArray *contents,
                                                          QString *errorString, int limitInMB)
{
    return readWithin(fileName, defaultCodec, contents, errorString,
                      readLimitInBytes(fileName, limitInMB), limitInMB);
}

Utils::TextFileFormat::ReadResult readFileWithinSizeLimit(const QString &fileName,
                                                          qint64 sizeOnDisk,
                                                          const QTextCodec *defaultCodec,
                                                          QByteArray *contents,
                                                          QString *errorString, int limitInMB)
{
    return readWithin(fileName, defaultCodec, contents, errorString,
                      readLimitForSize(sizeOnDisk, limitInMB), limitInMB);
}

static void moveCursorToStartOrEndOfIdentifier(QTextCursor *tc,
                                               QTextCursor::MoveOperation op,
                                               int posDiff = 0)
{
    const QTextDocument *doc = tc->document();
    if (!doc)
        return;
    QChar ch = doc->characterAt(tc->position() - posDiff);
    while (isValidIdentifierChar(ch)) {
        tc->movePosition(op);
        ch = doc->characterAt(tc->position() - posDiff);
    }
}

void moveCursorToEndOfIdentifier(QTextCursor *tc)
{
    moveCursorToStartOrEndOfIdentifier(tc, QTextCursor::NextCharacter);
}

QString identifierUnderCursor(QTextCursor *cursor)
{
    cursor->movePosition(QTextCursor::StartOfWord);
    cursor->movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    return cursor->selectedText();
}

static bool isLetter(const QChar &ch)
{
    const ushort u = ch.unicode();
    if (u < 128)
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return ch.isLetter();
}

static bool isNumber(const QChar &ch)
{
    const ushort u = ch.unicode();
    if (u < 128)
        return u >= '0' && u <= '9';
    return ch.isNumber();
}

bool isLetterNumberOrUnderscore(const QChar &ch)
{
    return isLetter(ch) || isNumber(ch) || ch == QLatin1Char('_');
}

bool isValidFirstIdentifierChar(const QChar &ch)
{
    return isLetter(ch) || ch == QLatin1Char('_') || ch.isSurrogate();
}

bool isValidIdentifierChar(const QChar &ch)
{
    return isValidFirstIdentifierChar(ch) || isNumber(ch);
}

bool isValidIdentifier(const QString &s)
{
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (i == 0 ? !isValidFirstIdentifierChar(ch) : !isValidIdentifierChar(ch))
            return false;
    }
    return true;
}

bool isQtKeyword(const QStringRef &text)
{
    switch (text.length()) {
    case 4:
        if (text.at(0) == QLatin1Char('S'))
            return text == QLatin1String("SLOT");
        if (text.at(0) == QLatin1Char('e'))
            return text == QLatin1String("emit");
        return false;
    case 5:
        return text.at(0) == QLatin1Char('s') && text == QLatin1String("slots");
    case 6:
        return text.at(0) == QLatin1Char('S') && text == QLatin1String("SIGNAL");
    case 7:
        if (text.at(0) == QLatin1Char('f'))
            return text == QLatin1String("foreach") || text == QLatin1String("forever");
        if (text.at(0) == QLatin1Char('s'))
            return text == QLatin1String("signals");
        return false;
    default:
        return false;
    }
}

bool isOwnershipRAIIName(const QString &name)
{
    static const QSet<QString> knownNames = {
        QStringLiteral("QScopedPointer"), QStringLiteral("QScopedArrayPointer"),
        QStringLiteral("QMutexLocker"), QStringLiteral("QReadLocker"),
        QStringLiteral("QWriteLocker"), QStringLiteral("auto_ptr"),
        QStringLiteral("unique_ptr"), QStringLiteral("scoped_ptr"),
        QStringLiteral("scoped_array")
    };
    return knownNames.contains(name);
}

bool isOwnershipRAIIType(Symbol *symbol, const LookupContext &context)
{
    if (!symbol || !symbol->isDeclaration())
        return false;
    Declaration *declaration = symbol->asDeclaration();
    const NamedType *namedType = declaration->type()->asNamedType();
    if (!namedType)
        return false;
    ClassOrNamespace *clazz = context.lookupType(namedType->name(),
                                                 declaration->enclosingScope());
    if (!clazz || clazz->symbols().isEmpty())
        return false;
    const Overview overview;
    return isOwnershipRAIIName(overview.prettyName(clazz->symbols().first()->name()));
}

const Macro *macroAtCursor(const QTextCursor &cursor, Document::Ptr document)
{
    ORB_ASSERT(document, return nullptr);
    int line = 0;
    int column = 0;
    if (!TextEditor::Convenience::convertPosition(cursor.document(), cursor.position(),
                                                  &line, &column)) {
        return nullptr;
    }
    if (const Macro *macro = document->findMacroDefinitionAt(unsigned(line))) {
        QTextCursor copy = cursor;
        if (identifierUnderCursor(&copy).toUtf8() == macro->name())
            return macro;
        return nullptr;
    }
    if (const Document::MacroUse *use = document->macroUseAt(unsigned(cursor.position())))
        return &use->macro();
    return nullptr;
}

bool isOperatorName(const Name *name)
{
    if (!name)
        return false;
    if (const QualifiedNameId *qualified = name->asQualifiedNameId())
        name = qualified->name();
    return name && name->isOperatorNameId();
}

TextEditor::TextEditorWidget::Link linkToSymbol(Symbol *symbol)
{
    TextEditor::TextEditorWidget::Link link;
    if (!symbol)
        return link;
    link.fileName = QString::fromUtf8(symbol->fileName());
    link.line = int(symbol->line());
    // Symbol columns count from 1, link columns from 0; a macro expansion has
    // no column of its own.
    if (symbol->column() > 0 && !symbol->isGenerated())
        link.column = int(symbol->column()) - 1;
    return link;
}

void switchHeaderSource()
{
    const Core::IDocument *currentDocument = Core::EditorManager::currentDocument();
    ORB_ASSERT(currentDocument, return);
    const QString otherFile = Internal::CppToolsPlugin::correspondingHeaderOrSource(
                currentDocument->filePath().toString());
    if (!otherFile.isEmpty())
        Core::EditorManager::openEditor(otherFile);
}

QList<Utils::FileName> modifiedFiles()
{
    QList<Utils::FileName> files;
    QSet<Utils::FileName> seen;
    for (const Core::IDocument *document : Core::DocumentManager::modifiedDocuments()) {
        const Utils::FileName path = document->filePath();
        if (!seen.contains(path)) {
            seen.insert(path);
            files.append(path);
        }
    }
    return files;
}

} // namespace CppTools
