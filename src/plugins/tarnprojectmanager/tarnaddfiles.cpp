#include "tarnaddfiles.h"

#include "tarnbuildconfiguration.h"
#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"
#include "tarnprojectnodes.h"

#include <TARN/tnlex.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/icore.h>
#include <core/iversioncontrol.h>
#include <core/messagemanager.h>
#include <core/vcsmanager.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/target.h>
#include <utils/filereader.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <tarntools/lexer.h>
#include <utils/savefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QVector>

#include <fcntl.h>
#include <unistd.h>

namespace tarn {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tarn::addFiles", text);
}

bool isOnePath(const QByteArray &text)
{
    Lexer lexer;
    const QList<Token> tokens = lexer.tokens(text, QString());
    return tokens.size() == 1 && tokens.first().type == Tok_Path && tokens.first().val == text;
}

// The path as the Tarn lexer reads it back: plain when it can, quoted when
// it holds blanks; empty when no Tarn path can hold it.
QByteArray pathLiteral(const QString &path)
{
    const QByteArray plain = path.toUtf8();
    if (isOnePath(plain))
        return plain;
    const QByteArray quoted = '\'' + plain + '\'';
    if (isOnePath(quoted))
        return quoted;
    return {};
}

bool isContinuationByte(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

// The byte offset of the character that starts at `column` characters into
// line `row` (counted from 1); the end of a shorter line.
int byteOffset(const QByteArray &data, int row, int column)
{
    int pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (int r = 1; r < row; ++r) {
        const int lineFeed = data.indexOf('\n', pos);
        if (lineFeed < 0)
            return data.size();
        pos = lineFeed + 1;
    }
    for (int c = 0; c < column && pos < data.size(); ++c) {
        if (data.at(pos) == '\n' || data.at(pos) == '\r')
            break;
        ++pos;
        while (pos < data.size() && isContinuationByte(data.at(pos)))
            ++pos;
    }
    return pos;
}

struct LexedToken
{
    int tok = Tok_Invalid;
    int start = 0;
    int end = 0;
};

// The tokens of the text with their byte ranges; comments are left out.
QVector<LexedToken> lexTokens(const QByteArray &data)
{
    QVector<LexedToken> tokens;
    TNLexer *lexer = tn_createLexerFromString(data.constData(), data.size(), "");
    if (!lexer)
        return tokens;
    for (;;) {
        const TNToken token = tn_nextToken(lexer);
        if (token.tok == Tok_Eof || token.tok == Tok_Invalid)
            break;
        // The lexer reads the text in place.
        const qptrdiff start = token.val ? token.val - data.constData() : -1;
        if (start < 0 || start + token.len > data.size())
            continue;
        tokens.append({int(token.tok), int(start), int(start + token.len)});
    }
    tn_freeLexer(lexer);
    return tokens;
}

bool isOpening(int tok)
{
    return tok == Tok_Lbrace || tok == Tok_Lbrack || tok == Tok_Lpar;
}

bool isClosing(int tok)
{
    return tok == Tok_Rbrace || tok == Tok_Rbrack || tok == Tok_Rpar;
}

// The index of the bracket that matches the one at `index`, searching in
// the given direction; -1 when there is none.
int matchingBracket(const QVector<LexedToken> &tokens, int index, int step)
{
    int depth = 0;
    for (int i = index; i >= 0 && i < tokens.size(); i += step) {
        const int tok = tokens.at(i).tok;
        if (step > 0 ? isOpening(tok) : isClosing(tok))
            ++depth;
        else if ((step > 0 ? isClosing(tok) : isOpening(tok)) && --depth == 0)
            return i;
    }
    return -1;
}

// Where the product's ".sources" statement can take more files.
struct SourcesList
{
    int listClose = -1;  // token index of the list's "]"
    int singlePath = -1; // token index of a lone path value
};

// The last ".sources +=" or ".sources =" directly in the block between the
// token indexes, when its value is a list literal or a single path.
SourcesList findSourcesList(const QByteArray &data, const QVector<LexedToken> &tokens,
                            int open, int close)
{
    SourcesList result;
    int depth = 0;
    for (int i = open + 1; i < close; ++i) {
        const int tok = tokens.at(i).tok;
        if (isOpening(tok))
            ++depth;
        else if (isClosing(tok))
            --depth;
        if (depth != 0 || tok != Tok_Dot || i + 3 >= close
                || tokens.at(i - 1).tok == Tok_Ident) {
            continue;
        }
        const LexedToken &name = tokens.at(i + 1);
        const int op = tokens.at(i + 2).tok;
        if (name.tok != Tok_Ident || data.mid(name.start, name.end - name.start) != "sources"
                || (op != Tok_PlusEqual && op != Tok_Assign)) {
            continue;
        }
        const LexedToken &value = tokens.at(i + 3);
        if (value.tok == Tok_Lbrack) {
            const int listClose = matchingBracket(tokens, i + 3, 1);
            if (listClose > 0 && listClose < close)
                result = {listClose, -1};
        } else if (value.tok == Tok_Path || value.tok == Tok_String) {
            // Only when nothing is added to the path.
            const int next = tokens.at(i + 4).tok;
            if (i + 4 == close || next == Tok_Dot || next == Tok_Semicolon)
                result = {-1, i + 3};
        }
    }
    return result;
}

int lineStartOf(const QByteArray &data, int pos)
{
    return data.lastIndexOf('\n', pos - 1) + 1;
}

bool onlyBlanks(const QByteArray &data, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (data.at(i) != ' ' && data.at(i) != '\t')
            return false;
    }
    return true;
}

// Adds the paths to the list or lone path the product already gives, as
// written there: one per line in a list of lines, else on the same line.
void extendSources(QByteArray &data, const QVector<LexedToken> &tokens, const SourcesList &list,
                   const QList<QByteArray> &literals, const QByteArray &newLine)
{
    // A path reads on up to a blank: each one is followed by one.
    QByteArray joined;
    for (const QByteArray &literal : literals)
        joined += literal + ' ';
    if (list.singlePath >= 0) {
        const LexedToken &path = tokens.at(list.singlePath);
        data.insert(path.end, ' ' + joined + ']');
        data.insert(path.start, "[ ");
        return;
    }
    const int close = tokens.at(list.listClose).start;
    const int closeLine = lineStartOf(data, close);
    if (!onlyBlanks(data, closeLine, close)) {
        const char before = data.at(close - 1);
        data.insert(close, before == ' ' || before == '\t' ? joined : ' ' + joined);
        return;
    }
    // The last element's indentation where it starts its line.
    int indent = close - closeLine + 4;
    const LexedToken &last = tokens.at(list.listClose - 1);
    const int lastLine = lineStartOf(data, last.start);
    if (last.tok != Tok_Lbrack && onlyBlanks(data, lastLine, last.start))
        indent = last.start - lastLine;
    QByteArray lines;
    for (const QByteArray &literal : literals)
        lines += QByteArray(indent, ' ') + literal + newLine;
    data.insert(closeLine, lines);
}

// Every entry of `dir` but `except`, as a link in `mirror`.
bool linkEntries(const QDir &dir, const QString &mirror, const QString &except)
{
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System
                                 | QDir::NoDotAndDotDot;
    for (const QString &entry : dir.entryList(filter)) {
        if (entry != except && !QFile::link(dir.filePath(entry), mirror + '/' + entry))
            return false;
    }
    return true;
}

} // namespace

QList<Message> parseWithText(const QString &projectFile, const Project::ParseParams &params,
                             const QString &file, const QByteArray &text)
{
    const QFileInfo projectInfo(projectFile);
    const QString root = QDir::cleanPath(projectInfo.isDir() ? projectInfo.absoluteFilePath()
                                                             : projectInfo.absolutePath());
    const QString relative = QDir(root).relativeFilePath(QFileInfo(file).absoluteFilePath());
    const auto failure = [&file](const QString &text) {
        return QList<Message>{{text, file, 0, 0}};
    };
    if (relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
        return failure(tr("cannot check a TARN file outside the project's folder"));

    // The project's folder again, of links, but for the folders down to the
    // file and the file itself: the rest reads the real files.
    QTemporaryDir temporary;
    if (!temporary.isValid())
        return failure(tr("cannot create a temporary folder to check the TARN file"));
    const QString mirrorRoot = temporary.filePath(QStringLiteral("src"));
    QString mirror = mirrorRoot;
    QDir dir(root);
    const QStringList parts = relative.split('/');
    for (int i = 0; i < parts.size(); ++i) {
        if (!QDir().mkpath(mirror) || !linkEntries(dir, mirror, parts.at(i)))
            return failure(tr("cannot create a temporary folder to check the TARN file"));
        if (i + 1 < parts.size()) {
            dir.setPath(dir.filePath(parts.at(i)));
            mirror += '/' + parts.at(i);
        }
    }
    QFile out(mirror + '/' + parts.last());
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return failure(tr("cannot create a temporary folder to check the TARN file"));
    out.close();

    Project::ParseParams checkParams = params;
    checkParams.buildDir = temporary.filePath(QStringLiteral("build"));
    Project project(projectInfo.isDir() ? mirrorRoot
                                        : mirrorRoot + '/' + projectInfo.fileName());
    if (project.parse(checkParams, nullptr))
        return {};
    // Named as the real files.
    QList<Message> errors = project.getErrors();
    for (Message &error : errors) {
        const QString path = QDir::cleanPath(error.file);
        if (path == mirrorRoot || path.startsWith(mirrorRoot + '/'))
            error.file = root + path.mid(mirrorRoot.size());
    }
    if (errors.isEmpty())
        return failure(tr("the TARN file does not parse"));
    return errors;
}

QString relativePath(const QDir &dir, const QString &file)
{
    const QFileInfo info(file);
    // The engine joins the path to the Tarn file's folder as text: relative
    // to the folder as named, it comes back as the path the user gave.
    QString result = QDir(QDir::cleanPath(dir.absolutePath()))
                             .relativeFilePath(QDir::cleanPath(info.absoluteFilePath()));
    if (result.startsWith(QLatin1String("../"))) {
        // Outside the folder as named, but perhaps inside it through a link.
        const QString canonicalFile = info.canonicalFilePath();
        const QString canonicalDir = dir.canonicalPath();
        if (!canonicalFile.isEmpty() && !canonicalDir.isEmpty()) {
            const QString inside = QDir(canonicalDir).relativeFilePath(canonicalFile);
            if (!inside.startsWith(QLatin1String("../")) && !QDir::isAbsolutePath(inside))
                result = inside;
        }
    }
    // A name like ".hidden.cpp" needs the "./" too.
    if (!result.startsWith(QLatin1String("./")) && !result.startsWith(QLatin1String("../")))
        result.prepend(QLatin1String("./"));
    return result;
}

QList<Message> addFiles(const Product &product, const QStringList &files, const TextCheck &check)
{
    if (files.isEmpty())
        return {};
    const SourceLoc loc = product.getSourcesLoc();
    const auto failure = [&loc](const QString &text) {
        return QList<Message>{{text, loc.file, loc.row, loc.col}};
    };

    // Regular files only: a FIFO there would keep the GUI waiting.
    const qint64 maxSize = TarnProjectManager::Constants::MAX_PROJECT_FILE_SIZE;
    Utils::FileReader in;
    if (loc.file.isEmpty() || !in.fetch(loc.file, QIODevice::NotOpen, maxSize, nullptr)) {
        return failure(in.tooLarge()
                           ? tr("cannot read TARN file: it is larger than %1 bytes").arg(maxSize)
                           : tr("cannot open TARN file for reading"));
    }
    QByteArray data = in.data();

    const QDir dir = QFileInfo(loc.file).absoluteDir();
    QList<QByteArray> literals;
    for (const QString &file : files) {
        const QString path = relativePath(dir, file);
        const QByteArray literal = pathLiteral(path);
        if (literal.isEmpty())
            return failure(tr("cannot write %1 as a TARN path").arg(path));
        literals.append(literal);
    }

    // The engine counts the first line's columns from 0, the others' from 1.
    const auto column = [](const SourceLoc &place) {
        return place.row == 1 ? place.col : qMax(place.col - 1, 0);
    };
    const int newLinePos = data.indexOf('\n');
    const QByteArray newLine = newLinePos > 0 && data.at(newLinePos - 1) == '\r' ? "\r\n" : "\n";

    // The places come from the last parse. The block must still open where
    // it did, or the file now holds something else there; its end is taken
    // from the text as it is, so that an edit inside the block since, an
    // earlier addition say, moves it along.
    const QVector<LexedToken> tokens = lexTokens(data);
    const SourceLoc start = product.getSourcesStart();
    const int startPos = byteOffset(data, start.row, column(start));
    int open = -1;
    for (int i = 0; i < tokens.size() && open < 0; ++i) {
        if (tokens.at(i).start == startPos && tokens.at(i).tok == Tok_Lbrace)
            open = i;
    }
    const int close = open >= 0 ? matchingBracket(tokens, open, 1) : -1;
    if (close < 0 || tokens.at(close).tok != Tok_Rbrace)
        return failure(tr("the TARN file has changed since it was parsed; nothing was written"));
    const int insertPos = tokens.at(close).start;
    int lineStart = lineStartOf(data, insertPos);
    if (lineStart == 0 && data.startsWith("\xEF\xBB\xBF"))
        lineStart = 3;
    int indent = 0;
    for (int i = lineStart; i < insertPos; ++i) {
        if (!isContinuationByte(data.at(i)))
            ++indent;
    }
    const QByteArray spaces(indent, ' ');
    const SourcesList list = findSourcesList(data, tokens, open, close);
    if (list.listClose >= 0 || list.singlePath >= 0) {
        extendSources(data, tokens, list, literals, newLine);
    } else {
        // After a name the new statement would read on as a designator
        // ("config.sources"): it goes first in the block instead, indented
        // as the line that opens the block.
        const bool afterName = tokens.at(close - 1).tok == Tok_Ident;
        QByteArray blockIndent = spaces;
        if (afterName) {
            const int lineStart = lineStartOf(data, tokens.at(open).start);
            int blanks = 0;
            while (data.at(lineStart + blanks) == ' ' || data.at(lineStart + blanks) == '\t')
                ++blanks;
            blockIndent = data.mid(lineStart, blanks);
        }
        QByteArray statement = "    .sources += ";
        if (literals.size() == 1) {
            statement += literals.first();
        } else {
            statement += '[' + newLine;
            for (const QByteArray &literal : qAsConst(literals))
                statement += "        " + literal + newLine;
            statement += blockIndent + "    ]";
        }
        if (afterName) {
            const int at = tokens.at(open).end;
            const int lineEnd = data.indexOf('\n', at);
            const bool restOfLineBlank = lineEnd >= 0
                    && onlyBlanks(data, at, data.at(lineEnd - 1) == '\r' ? lineEnd - 1 : lineEnd);
            QByteArray text = newLine + blockIndent + statement;
            if (!restOfLineBlank)
                text += newLine + blockIndent;
            data.insert(at, text);
        } else {
            data.insert(insertPos, statement + newLine + spaces);
        }
    }

    if (check) {
        const QList<Message> errors = check(loc.file, data);
        if (!errors.isEmpty()) {
            return failure(tr("the TARN file would no longer parse; nothing was written"))
                   + errors;
        }
    }

    // Written beside the file and renamed over it, so that a failure leaves
    // the old text in place.
    Utils::SaveFile out(loc.file);
    if (!out.open(QIODevice::WriteOnly))
        return failure(tr("cannot open TARN file for writing"));
    if (out.write(data) != data.size()) {
        out.rollback();
        return failure(tr("cannot write TARN file"));
    }
    if (!out.commit())
        return failure(tr("cannot write TARN file"));
    return {};
}

} // namespace tarn

namespace TarnProjectManager::Internal {

bool TarnProject::canEditProjectFiles() const
{
    return m_rootModule.isValid() && !isParsing() && !ProjectExplorer::BuildManager::isBuilding();
}

Core::IDocument *TarnProject::findDocumentByPath(const QSet<Core::IDocument *> &documents,
                                                 const QString &path)
{
    for (Core::IDocument *document : documents) {
        if (document->filePath().toString() == path)
            return document;
    }
    return nullptr;
}

bool TarnProject::makeTarnFileWritable(const QString &path)
{
    // Asked for the user the write runs as.
    const QFileInfo info(path);
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return true;
    if (Core::IVersionControl *vcs
        = Core::VcsManager::findVersionControlForDirectory(info.absolutePath())) {
        if (vcs->vcsOpen(path))
            return true;
    }
    // The owner's write bit only: what the group and others may do stays.
    if (QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner))
        return true;
    Utils::showPlainMessageBox(QMessageBox::Warning, Core::ICore::mainWindow(), tr("Failed!"),
                               tr("Could not write project file %1.").arg(path));
    return false;
}

bool TarnProject::addSourceFiles(TarnProductNode *node, const QStringList &filePaths,
                                 const tarn::Product &product, QStringList *notAdded)
{
    QStringList ignored;
    if (!notAdded)
        notAdded = &ignored;
    ORB_ASSERT(m_rootModule.isValid(), return false);
    const QString tarnPath = product.getSourcesLoc().file;
    ORB_ASSERT(!tarnPath.isEmpty(), return false);
    QStringList allPaths = product.getSources(product.isCompiled(), false);

    // Found before anything is touched: without it nothing would reload the file.
    Core::IDocument *tarnDoc = findDocumentByPath(m_projectDocuments, tarnPath);
    ORB_ASSERT(tarnDoc != 0, return false);
    for (Core::IDocument *document : Core::DocumentManager::modifiedDocuments()) {
        if (document != tarnDoc && document->filePath() == tarnDoc->filePath()) {
            Core::MessageManager::write(
                tr("Cannot add files since the TARN file has unsaved changes"));
            *notAdded = filePaths;
            return false;
        }
    }
    makeTarnFileWritable(tarnPath);

    // The new text is parsed as the last parse was, before it is written.
    tarn::TextCheck check;
    if (ProjectExplorer::Target *target = activeTarget()) {
        if (auto bc = qobject_cast<TarnBuildConfiguration *>(target->activeBuildConfiguration())) {
            const tarn::Project::ParseParams params
                    = parseParams(bc->tarnConfiguration(), bc->environment(), QString());
            check = [this, params](const QString &file, const QByteArray &text) {
                return tarn::parseWithText(m_fileName, params, file, text);
            };
        }
    }

    Core::DocumentManager::expectFileChange(tarnPath);
    const bool wasWatched = Core::DocumentManager::removeDocument(tarnDoc);
    const QList<tarn::Message> errors = tarn::addFiles(product, filePaths, check);
    Core::DocumentManager::addDocument(tarnDoc, wasWatched);
    Core::DocumentManager::unexpectFileChange(tarnPath);

    if (errors.isEmpty()) {
        allPaths += filePaths;
    } else {
        Core::MessageManager::write(tarn::formatMessages(errors));
        *notAdded = filePaths;
    }
    if (notAdded->size() != filePaths.size()) {
        // The rest of the tree waits for the reparse that the reload below
        // schedules: refreshed from the engine's model now, the product would
        // lose the files again.
        TarnNodes::setupFiles(node, product, allPaths, QFileInfo(tarnPath).absolutePath(), true);
        emit fileListChanged();
    }
    if (errors.isEmpty()) {
        const auto reload = [](Core::IDocument *document) {
            QString errorString;
            if (!document->reload(&errorString, Core::IDocument::ReloadContents,
                                  Core::IDocument::ContentsChanged)) {
                Core::MessageManager::write(errorString);
            }
        };
        reload(tarnDoc);
        if (Core::EditorManager::instance()) {
            for (Core::IEditor *editor : Core::EditorManager::visibleEditors()) {
                Core::IDocument *document = editor->document();
                if (document && document != tarnDoc && document->filePath() == tarnDoc->filePath())
                    reload(document);
            }
        }
    }
    return notAdded->isEmpty();
}

} // namespace TarnProjectManager::Internal
