#pragma once

#include <cplusplus/astfwd.h>
#include <cplusplus/cplusplusfwd.h>
#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMetaType>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QTextCursor>

namespace CppEditor::Internal {

class CppEditorWidget;

// A pending link between a function signature being edited and its
// matching declaration or definition elsewhere.
class FunctionDeclDefLink
{
    Q_DECLARE_TR_FUNCTIONS(CppEditor::Internal::FunctionDeclDefLink)
    Q_DISABLE_COPY(FunctionDeclDefLink)

public:
    // The data of the link's refactor marker, so the marker can be told apart.
    class Marker {};

    FunctionDeclDefLink() = default;

    bool isMarkerShown() const { return markerShown; }

    // The edits that make the target match the edited signature; empty when
    // it already does. With a target offset, they apply where the target's
    // declaration now starts.
    Utils::ChangeSet computeChanges(const CPlusPlus::Snapshot &snapshot, int targetOffset = -1);
    Utils::ChangeSet changes(const CPlusPlus::Snapshot &snapshot, int targetOffset = -1)
    { return computeChanges(snapshot, targetOffset); }
    void apply(CppEditorWidget *editor, bool jumpToMatch);
    void showMarker(CppEditorWidget *editor);
    void hideMarker(CppEditorWidget *editor);

    QTextCursor sourceRange;
    QTextCursor nameRange;
    QString initialName;

    CPlusPlus::Document::Ptr sourceDocument;
    CPlusPlus::Function *sourceFunction = nullptr;
    CPlusPlus::DeclarationAST *sourceDeclaration = nullptr;
    CPlusPlus::FunctionDeclaratorAST *sourceFunctionDeclarator = nullptr;

    int targetStartLine = 0;
    int targetStartColumn = 0;
    // From the start of the declaration to the end of what a change may
    // rewrite, a definition's body included; apply() refuses when it differs.
    QString targetInitialText;

    // Read without an editor; its parsed document keeps the target nodes alive.
    CppTools::CppRefactoringFileConstPtr targetFile;
    CPlusPlus::Function *targetFunction = nullptr;
    CPlusPlus::DeclarationAST *targetDeclaration = nullptr;
    CPlusPlus::FunctionDeclaratorAST *targetFunctionDeclarator = nullptr;

    bool markerShown = false;
};

// Looks, in the background, for the counterpart of the function signature
// at a cursor. One per C++ editor widget.
class FunctionDeclDefLinkFinder : public QObject
{
    Q_OBJECT

public:
    explicit FunctionDeclDefLinkFinder(QObject *parent = nullptr);
    ~FunctionDeclDefLinkFinder() override;

    // A new search replaces a running one.
    void findLinkAt(const QTextCursor &cursor, const CPlusPlus::Document::Ptr &document,
                    const CPlusPlus::Snapshot &snapshot);

    // The declaration being searched; null while idle.
    QTextCursor scannedSelection() const;

signals:
    // Delivered on the GUI thread.
    void foundLink(QSharedPointer<FunctionDeclDefLink> link);

public slots:
    void onFutureDone();

private:
    QTextCursor m_scannedSelection;
    QTextCursor m_scannedNameSelection;
    QScopedPointer<QFutureWatcher<QSharedPointer<FunctionDeclDefLink>>> m_watcher;
};

// The body of the search task; null when there is no counterpart.
QSharedPointer<FunctionDeclDefLink> findDeclDefLinkTask(QSharedPointer<FunctionDeclDefLink> link,
                                                        CppTools::CppRefactoringChanges changes);

bool locateFunctionDeclarator(const CPlusPlus::Document::Ptr &document, int line, int column,
                              CPlusPlus::DeclarationAST **declaration,
                              CPlusPlus::DeclaratorAST **declarator,
                              CPlusPlus::FunctionDeclaratorAST **functionDeclarator);
CPlusPlus::DeclaratorIdAST *innermostDeclaratorId(CPlusPlus::DeclaratorAST *declarator);

} // namespace CppEditor::Internal

Q_DECLARE_METATYPE(CppEditor::Internal::FunctionDeclDefLink::Marker)
Q_DECLARE_METATYPE(QSharedPointer<CppEditor::Internal::FunctionDeclDefLink>)
