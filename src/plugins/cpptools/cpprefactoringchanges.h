#pragma once

#include "workingcopy.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <texteditor/refactoringchanges.h>
#include <texteditor/refactoringchangesdata.h>
#include <texteditor/refactoringfile.h>

#include <QSharedPointer>
#include <QString>

namespace CPlusPlus {
class AST;
class Scope;
struct Token;
} // namespace CPlusPlus

namespace TextEditor { class TextEditorWidget; }

namespace CppTools {

class CppModelManager;
class CppRefactoringChanges;
class CppRefactoringChangesData;
class CppRefactoringFile;

using CppRefactoringFilePtr = QSharedPointer<CppRefactoringFile>;
using CppRefactoringFileConstPtr = QSharedPointer<const CppRefactoringFile>;

// A file of a C++ refactoring: its C++ document is parsed from the file's
// current text when needed, and tokens and nodes map to document positions.
class CppRefactoringFile : public TextEditor::RefactoringFile
{
public:
    ~CppRefactoringFile() override;

    // Parses the file's current text against the snapshot when the cached
    // document has no syntax tree.
    CPlusPlus::Document::Ptr cppDocument() const;
    void setCppDocument(CPlusPlus::Document::Ptr document);

    CPlusPlus::Scope *scopeAt(unsigned index) const;

    bool isCursorOn(unsigned tokenIndex) const;
    bool isCursorOn(const CPlusPlus::AST *ast) const;

    Range range(unsigned tokenIndex) const;
    Range range(const CPlusPlus::AST *ast) const;

    const CPlusPlus::Token &tokenAt(unsigned index) const;

    int startOf(unsigned index) const;
    int startOf(const CPlusPlus::AST *ast) const;
    int endOf(unsigned index) const;
    int endOf(const CPlusPlus::AST *ast) const;

    void startAndEndOf(unsigned index, int *start, int *end) const;

    using TextEditor::RefactoringFile::textOf;
    QString textOf(const CPlusPlus::AST *ast) const;

protected:
    CppRefactoringFile(const QString &fileName, const TextEditor::RefactoringChangesDataPtr &data);
    CppRefactoringFile(QTextDocument *document, const QString &fileName);
    explicit CppRefactoringFile(TextEditor::TextEditorWidget *editor);

    CppRefactoringChangesData *data() const;
    // Drops the cached document, so that the next read parses the new text.
    void fileChanged() override;
    // No more than the code model reads of the file.
    qint64 maxReadSize() const override;

    mutable CPlusPlus::Document::Ptr m_cppDocument;

    friend class CppRefactoringChanges;
};

// The snapshot and the unsaved editor contents a refactoring works on,
// shared by every file opened from one CppRefactoringChanges and its copies.
class CppRefactoringChangesData : public TextEditor::RefactoringChangesData
{
public:
    explicit CppRefactoringChangesData(const CPlusPlus::Snapshot &snapshot);
    ~CppRefactoringChangesData() override;

    void indentSelection(const QTextCursor &selection, const QString &fileName,
                         const TextEditor::TextDocument *textDocument) const override;
    void reindentSelection(const QTextCursor &selection, const QString &fileName,
                           const TextEditor::TextDocument *textDocument) const override;
    // Has the code model re-parse the file; does not wait for it.
    void fileChanged(const QString &fileName) override;

    CPlusPlus::Snapshot m_snapshot;
    CppModelManager *m_modelManager;
    WorkingCopy m_workingCopy;
};

class CppRefactoringChanges : public TextEditor::RefactoringChanges
{
public:
    explicit CppRefactoringChanges(const CPlusPlus::Snapshot &snapshot);
    ~CppRefactoringChanges() override;

    // The open editor of the file, else its text from disk when first read.
    CppRefactoringFilePtr file(const QString &fileName) const;
    // Over an open editor, for reading only: applying it tells no code model.
    static CppRefactoringFilePtr file(TextEditor::TextEditorWidget *editor,
                                      const CPlusPlus::Document::Ptr &document);
    // Never uses an editor, so safe off the GUI thread: the working-copy
    // text when the file has unsaved contents, else the file on disk.
    CppRefactoringFileConstPtr fileNoEditor(const QString &fileName) const;

    const CPlusPlus::Snapshot &snapshot() const;

private:
    CppRefactoringChangesData *data() const;
};

} // namespace CppTools
