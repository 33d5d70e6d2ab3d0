#pragma once

#include <cplusplus/snapshot.h>
#include <cpptools/cppsemanticinfo.h>
#include <cpptools/projectpart.h>
#include <texteditor/texteditorwidget.h>

#include <QList>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QTextEdit>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace CppTools { class CppEditorOutline; }
namespace TextEditor { struct RefactorMarker; }

namespace CppEditor::Internal {

class CppEditorDocument;
class CppEditorWidgetPrivate;
class FunctionDeclDefLink;

// The editing surface of a C++ editor. It keeps the semantic information
// of the current text revision only: every result of the document's
// processor carries the revision it was computed for, and older ones are
// dropped.
class CppEditorWidget : public TextEditor::TextEditorWidget
{
    Q_OBJECT

public:
    CppEditorWidget();
    ~CppEditorWidget() override;

    CppEditorDocument *cppEditorDocument() const;
    CppTools::CppEditorOutline *outline() const;

    CppTools::SemanticInfo semanticInfo() const;
    // With a document and a snapshot, for the current text revision.
    bool isSemanticInfoValidExceptLocalUses() const;
    // The same, and the local uses were updated.
    bool isSemanticInfoValid() const;

    QSharedPointer<FunctionDeclDefLink> declDefLink() const;
    void applyDeclDefLinkChanges(bool jumpToMatch);

    TextEditor::AssistInterface *createAssistInterface(TextEditor::AssistKind kind,
                                                       TextEditor::AssistReason reason) const override;

    void encourageApply() override;

    void finalizeInitialization() override;
    void finalizeInitializationAfterDuplication(TextEditor::TextEditorWidget *other) override;

    Link linkAt(const QTextCursor &cursor, bool resolveTarget = true,
                bool inNextSplit = false) override;

    void refactorMarkerClicked(const TextEditor::RefactorMarker &marker) override;

    // The whole context menu, not run: the container's commands with
    // "&Refactor" after the refactoring place, then the standard actions.
    // Its quick-fix entries index the widget's list, which it refills.
    QMenu *createRefactorMenu(QWidget *parent);

    // What the preprocessor dialog offers for a file: its own parts, else
    // those of the files including it, else the fallback part alone.
    static QList<CppTools::ProjectPart::Ptr> projectPartsForPreprocessor(const QString &filePath);

    // Comment continuation on Return; true when it handled the key.
    static bool trySplitComment(TextEditor::TextEditorWidget *editorWidget,
                                const CPlusPlus::Snapshot &snapshot);

public slots:
    void paste() override;
    void cut() override;
    void selectAll() override;

    void switchDeclarationDefinition(bool inNextSplit);
    void showPreProcessorWidget();
    void findUsages();
    void renameSymbolUnderCursor();
    void renameUsages(const QString &replacement);
    void renameUsages();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

protected slots:
    void slotCodeStyleSettingsChanged(const QVariant &) override;

private slots:
    void updateFunctionDeclDefLink();
    void updateFunctionDeclDefLinkNow();
    void abortDeclDefLink();
    void onFunctionDeclDefLinkFound(QSharedPointer<FunctionDeclDefLink> link);

    void onCppDocumentUpdated();
    void onCodeWarningsUpdated(unsigned revision,
                               const QList<QTextEdit::ExtraSelection> &selections);
    void onIfdefedOutBlocksUpdated(unsigned revision,
                                   const QList<TextEditor::BlockRange> &ifdefedOutBlocks);

    void updateSemanticInfo(const CppTools::SemanticInfo &semanticInfo,
                            bool updateUseSelectionSynchronously);
    void updateSemanticInfo(const CppTools::SemanticInfo &semanticInfo);

    void updatePreprocessorButtonTooltip();
    void performQuickFix(int index);
    void processKeyNormally(QKeyEvent *e);

private:
    bool trySplitString(QKeyEvent *e);
    void onLocalUsesFound(const CppTools::SemanticInfo::LocalUseMap &localUses);
    unsigned documentRevision() const;
    void searchUsages(bool rename, const QString &replacement);

    QScopedPointer<CppEditorWidgetPrivate> d;
};

} // namespace CppEditor::Internal
