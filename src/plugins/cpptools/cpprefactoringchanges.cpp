/*
 * Opens files for a refactoring and converts tokens and syntax nodes to character positions in the
 * text being edited. CppRefactoringChanges creates the files and, except for one made over a given
 * editor, hands them the shared data with the snapshot and the working copy. Position queries go
 * through cppDocument(), which parses the current text if no usable document is cached, and then
 * through positionOf(). A text change drops the cached document, so token indices and nodes must
 * be fetched again afterwards.
 */
#include "cpprefactoringchanges.h"

#include "cppmodelmanager.h"
#include "cppqtstyleindenter.h"
#include "cpptoolsreuse.h"

#include <cplusplus/ast.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/project.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/icodestylepreferences.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <utils/orbassert.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace CPlusPlus;

namespace CppTools {

// CppRefactoringChangesData

// Unlike the project's own values, the current ones follow a project style
// that delegates to the global one, which is what its editors indent with.
static TextEditor::TabSettings tabSettingsFor(const QString &fileName,
                                              const TextEditor::TextDocument *textDocument)
{
    // The first source that exists wins: the open document, the project's style, the global style,
    // then default values.
    if (textDocument)
        return textDocument->tabSettings();
    using namespace ProjectExplorer;
    if (Project *project = SessionManager::projectForFile(Utils::FileName::fromString(fileName))) {
        if (TextEditor::ICodeStylePreferences *style = project->editorConfiguration()->codeStyle())
            return style->currentTabSettings();
    }
    if (TextEditor::ICodeStylePreferences *global = TextEditor::TextEditorSettings::codeStyle())
        return global->currentTabSettings();
    return TextEditor::TabSettings();
}

// The working copy is taken once, here, so contents edited later do not show up in it. Its
// initializer reads m_modelManager, which therefore has to stay declared before m_workingCopy.
CppRefactoringChangesData::CppRefactoringChangesData(const Snapshot &snapshot)
    : m_snapshot(snapshot)
    , m_modelManager(CppModelManager::instance())
    , m_workingCopy(m_modelManager->workingCopy())
{
}

CppRefactoringChangesData::~CppRefactoringChangesData() = default;

void CppRefactoringChangesData::indentSelection(const QTextCursor &selection,
                                                const QString &fileName,
                                                const TextEditor::TextDocument *textDocument) const
{
    CppQtStyleIndenter indenter;
    // The null character is not electric, so a cursor without a selection has its line indented
    // unconditionally.
    indenter.indent(selection.document(), selection, QChar::Null,
                    tabSettingsFor(fileName, textDocument));
}

void CppRefactoringChangesData::reindentSelection(
    const QTextCursor &selection, const QString &fileName,
    const TextEditor::TextDocument *textDocument) const
{
    CppQtStyleIndenter indenter;
    indenter.reindent(selection.document(), selection, tabSettingsFor(fileName, textDocument));
}

void CppRefactoringChangesData::fileChanged(const QString &fileName)
{
    m_modelManager->updateSourceFiles({fileName}, ProgressForSeveralFiles);
}

// CppRefactoringChanges

CppRefactoringChanges::CppRefactoringChanges(const Snapshot &snapshot)
    : TextEditor::RefactoringChanges(
        TextEditor::RefactoringChangesDataPtr(new CppRefactoringChangesData(snapshot)))
{
}

CppRefactoringChanges::~CppRefactoringChanges() = default;

CppRefactoringChangesData *CppRefactoringChanges::data() const
{
    // The cast holds because the constructor puts a CppRefactoringChangesData into m_data.
    return static_cast<CppRefactoringChangesData *>(m_data.data());
}

CppRefactoringFilePtr CppRefactoringChanges::file(const QString &fileName) const
{
    return CppRefactoringFilePtr(new CppRefactoringFile(fileName, m_data));
}

CppRefactoringFilePtr CppRefactoringChanges::file(TextEditor::TextEditorWidget *editor,
                                                  const Document::Ptr &document)
{
    CppRefactoringFilePtr result(new CppRefactoringFile(editor));
    // This file gets no shared data, so cppDocument() would parse it against an empty snapshot.
    // Seeding the cache avoids that as long as the given document has a syntax tree.
    result->setCppDocument(document);
    return result;
}

CppRefactoringFileConstPtr CppRefactoringChanges::fileNoEditor(const QString &fileName) const
{
    QTextDocument *document = nullptr;
    if (data()->m_workingCopy.contains(fileName))
        document = new QTextDocument(
            QString::fromUtf8(data()->m_workingCopy.source(fileName)));
    CppRefactoringFilePtr result(new CppRefactoringFile(document, fileName));
    // The constructor used here takes no shared data. Without this assignment cppDocument() would
    // parse against an empty snapshot instead of the one the refactoring works on.
    result->m_data = m_data;
    return result;
}

const Snapshot &CppRefactoringChanges::snapshot() const
{
    // The reference points into the shared data and stays valid only while this object, a copy or
    // one of its files holds that data.
    return data()->m_snapshot;
}

// CppRefactoringFile

CppRefactoringFile::CppRefactoringFile(const QString &fileName,
                                       const TextEditor::RefactoringChangesDataPtr &data)
    : TextEditor::RefactoringFile(fileName, data)
{
    // The parameter hides the method of the same name, hence the explicit this. The document found
    // here is only a candidate: cppDocument() replaces it if it has no syntax tree.
    m_cppDocument = this->data()->m_snapshot.document(fileName);
}

CppRefactoringFile::CppRefactoringFile(QTextDocument *document, const QString &fileName)
    : TextEditor::RefactoringFile(document, fileName)
{
}

CppRefactoringFile::CppRefactoringFile(TextEditor::TextEditorWidget *editor)
    : TextEditor::RefactoringFile(editor)
{
}

CppRefactoringFile::~CppRefactoringFile() = default;

qint64 CppRefactoringFile::maxReadSize() const
{
    return readLimitInBytes(m_fileName);
}

CppRefactoringChangesData *CppRefactoringFile::data() const
{
    // Gives null for a file made over an editor widget, so callers have to test m_data before
    // using the result.
    return static_cast<CppRefactoringChangesData *>(m_data.data());
}

Document::Ptr CppRefactoringFile::cppDocument() const
{
    if (m_cppDocument && m_cppDocument->translationUnit()
        && m_cppDocument->translationUnit()->ast()) {
        return m_cppDocument;
    }

    // A file over an editor widget has no snapshot: it parses on its own.
    const Snapshot snapshot = m_data ? data()->m_snapshot : Snapshot();
    const QByteArray source = document()->toPlainText().toUtf8();
    m_cppDocument = snapshot.preprocessedDocument(source, fileName());
    // Preprocessing alone yields no syntax tree. This call parses and binds the document, which
    // the node positions and scopeAt() depend on.
    m_cppDocument->check();
    return m_cppDocument;
}

void CppRefactoringFile::setCppDocument(Document::Ptr document)
{
    m_cppDocument = document;
}

Scope *CppRefactoringFile::scopeAt(unsigned index) const
{
    int line = 0;
    int column = 0;
    cppDocument()->translationUnit()->getTokenStartPosition(index, &line, &column);
    return cppDocument()->scopeAt(line, column);
}

bool CppRefactoringFile::isCursorOn(unsigned tokenIndex) const
{
    const int cursorBegin = cursor().selectionStart();
    int start = 0;
    int end = 0;
    startAndEndOf(tokenIndex, &start, &end);
    // Both ends count: for a token from 10 to 13 the cursor may stand at 10 or at 13, so between
    // two adjoining tokens it is on both. Of a selection, only the start is looked at.
    return cursorBegin >= start && cursorBegin <= end;
}

bool CppRefactoringFile::isCursorOn(const AST *ast) const
{
    const int cursorBegin = cursor().selectionStart();
    const int start = startOf(ast);
    const int end = endOf(ast);
    // A node without tokens has the end -1, which no cursor position can satisfy, so the result is
    // false.
    return cursorBegin >= start && cursorBegin <= end;
}

CppRefactoringFile::Range CppRefactoringFile::range(unsigned tokenIndex) const
{
    int start = 0;
    int end = 0;
    startAndEndOf(tokenIndex, &start, &end);
    return Range(start, end);
}

CppRefactoringFile::Range CppRefactoringFile::range(const AST *ast) const
{
    return Range(startOf(ast), endOf(ast));
}

const Token &CppRefactoringFile::tokenAt(unsigned index) const
{
    // The reference points into the cached document's tokens. It must not be kept across
    // fileChanged() or setCppDocument(), which can release that document.
    return cppDocument()->translationUnit()->tokenAt(index);
}

// The document position of a UTF-16 offset in the preprocessed source.
static int positionOf(const CppRefactoringFile &file, unsigned utf16Offset)
{
    int line = 0;
    int column = 0;
    file.cppDocument()->translationUnit()->getPosition(utf16Offset, &line, &column);
    return file.document()->findBlockByNumber(line - 1).position() + column - 1;
}

int CppRefactoringFile::startOf(unsigned index) const
{
    return positionOf(*this, tokenAt(index).utf16Start);
}

int CppRefactoringFile::startOf(const AST *ast) const
{
    return startOf(ast->firstToken());
}

int CppRefactoringFile::endOf(unsigned index) const
{
    return positionOf(*this, tokenAt(index).utf16End());
}

int CppRefactoringFile::endOf(const AST *ast) const
{
    // lastToken() is one past the node's last token: a node made of tokens 5 to 7 reports 8, and
    // the end of token 7 is returned. For 0 the subtraction would wrap around to a huge unsigned
    // index, so that case leaves early.
    const unsigned last = ast->lastToken();
    if (last == 0) {
        Utils::writeAssertLocation("end > 0", "cpptools/cpprefactoringchanges", __LINE__);
        return -1;
    }
    return endOf(last - 1);
}

void CppRefactoringFile::startAndEndOf(unsigned index, int *start, int *end) const
{
    const Token &token = tokenAt(index);
    *start = positionOf(*this, token.utf16Start);
    *end = positionOf(*this, token.utf16End());
}

QString CppRefactoringFile::textOf(const AST *ast) const
{
    return textOf(startOf(ast), endOf(ast));
}

void CppRefactoringFile::fileChanged()
{
    // Nodes and token indices taken from the old document no longer match the text after this.
    m_cppDocument.clear();
    if (m_data)
        TextEditor::RefactoringFile::fileChanged();
}

} // namespace CppTools
