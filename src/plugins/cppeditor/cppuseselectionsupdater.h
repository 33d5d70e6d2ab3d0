/*
 * Finds the uses of the symbol under the cursor, synchronously or through a future watcher, and
 * turns them into extra selections for the editor. One result record carries the local uses, the
 * selected and unused variables and the token indexes of references from the search to the
 * conversion. A second timer and the pending members hold a conversion that is spread over several
 * event-loop turns.
 */
#pragma once

#include <cplusplus/symbol.h>
#include <cpptools/cppsemanticinfo.h>
#include <texteditor/textstyles.h>

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTimer>

namespace TextEditor { class TextEditorWidget; }

namespace CppEditor::Internal {

// What one search for the uses under the cursor found.
struct UseSelectionsResult
{
    CppTools::SemanticInfo::LocalUseMap localUses;
    QList<CppTools::SemanticInfo::Use> selectionsForLocalVariableUnderCursor;
    QList<CppTools::SemanticInfo::Use> selectionsForLocalUnusedVariables;
    // Token indexes rather than text positions, so they have a meaning only together with the
    // document whose tokens they count.
    QList<int> references;
};

// Marks the uses of the symbol under the cursor of one C++ editor widget,
// which owns and drives it.
class CppUseSelectionsUpdater : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CppUseSelectionsUpdater)

public:
    enum CallType {
        Synchronous,
        Asynchronous
    };

    explicit CppUseSelectionsUpdater(TextEditor::TextEditorWidget *editorWidget);
    ~CppUseSelectionsUpdater() override;

signals:
    void finished(CppTools::SemanticInfo::LocalUseMap localUses);
    void selectionsForVariableUnderCursorUpdated(const QList<QTextEdit::ExtraSelection> &);

public slots:
    void scheduleUpdate();
    void abortSchedule();
    void update(CallType callType = Asynchronous);

private slots:
    void onFindUsesFinished();

private:
    bool handleMacroCase(const CPlusPlus::Document::Ptr &document);
    void handleSymbolCaseAsynchronously(const CPlusPlus::Document::Ptr &document,
                                        const CPlusPlus::Snapshot &snapshot);
    void handleSymbolCaseSynchronously(const CPlusPlus::Document::Ptr &document,
                                       const CPlusPlus::Snapshot &snapshot);
    // A pointer, so that null, for no list given, differs from a list that is empty.
    void processSymbolCaseResults(const UseSelectionsResult &result,
                                  const QList<QTextEdit::ExtraSelection> *referenceSelections
                                  = nullptr);
    void convertNextReferenceSlice();
    void dropPendingReferences();

    QList<QTextEdit::ExtraSelection> toExtraSelections(
            const QList<CppTools::SemanticInfo::Use> &uses, TextEditor::TextStyle style) const;
    QList<QTextEdit::ExtraSelection> toExtraSelections(const QList<int> &tokenIndexes,
                                                       TextEditor::TextStyle style) const;
    QTextCharFormat textCharFormat(TextEditor::TextStyle style) const;

    QList<QTextEdit::ExtraSelection> currentUseSelections() const;
    void updateUseSelections(const QList<QTextEdit::ExtraSelection> &selections);
    void updateUnusedSelections(const QList<QTextEdit::ExtraSelection> &selections);

    TextEditor::TextEditorWidget *m_editorWidget;
    QTimer m_timer;
    CPlusPlus::Document::Ptr m_document;
    // Resetting the pointer deletes the watcher and ends its signals, but a QFutureWatcher neither
    // cancels nor waits for its computation when it is destroyed.
    QScopedPointer<QFutureWatcher<UseSelectionsResult>> m_findUsesWatcher;
    int m_findUsesRevision = -1;
    // Starts at -1, which is no position in a text, since 0 is a real one.
    int m_findUsesCursorPosition = -1;

    // Many references are turned into selections a slice per event-loop turn:
    // each new cursor lays out its line, which would stall typing.
    QTimer m_sliceTimer;
    // These three describe one conversion and belong together: an index kept beyond its lists
    // would point into another result.
    UseSelectionsResult m_pendingResult;
    QList<QTextEdit::ExtraSelection> m_pendingSelections;
    int m_pendingIndex = -1;
};

} // namespace CppEditor::Internal
