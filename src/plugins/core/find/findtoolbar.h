/*
 * Declares the bar that FindToolBarActions builds on first need and then drives. A triggered
 * command or changed flag arrives through the public methods, while the private slots serve the
 * bar's own controls and timers. Both work on the one CurrentDocumentFind handed to the
 * constructor. The header is included by the actions and by the placeholder, which hosts the bar
 * as a child widget.
 */
#pragma once

#include <core/find/currentdocumentfind.h>

#include <utils/styledbar.h>

#include <QTimer>

QT_BEGIN_NAMESPACE
class QCompleter;
QT_END_NAMESPACE

namespace Core {

class FindPlugin;
class FindToolBarPlaceHolder;

namespace Internal {

class FindToolBarActions;
struct FindWidget;

// The one find-and-replace bar. It moves into the placeholder of the focused
// widget when opened and works on that widget's find support through the
// current document find; its flags, kept by its actions, are its own, not
// the find plugin's.
class FindToolBar : public Utils::StyledBar
{
    Q_OBJECT

public:
    // Each option has its own bit, so options can be combined. OpenAll is the union of the four:
    // 0x01 + 0x02 + 0x04 + 0x08 = 0x0F. A further option needs a new bit, and OpenAll has to be
    // widened to include it.
    enum OpenFlag {
        FocusAndSelect = 0x01,
        DefineScope = 0x02,
        TakeFindText = 0x04,
        Highlight = 0x08,
        OpenAll = 0x0F
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    FindToolBar(FindToolBarActions *actions, FindPlugin *plugin,
                CurrentDocumentFind *currentDocumentFind);
    ~FindToolBar() override;

    void openToolBar(OpenFlags flags);
    void useLightCloseIcon(bool lightColored);

    bool eventFilter(QObject *obj, QEvent *event) override;

    // What the global commands do once the bar exists.
    void invokeGlobalFindNext();
    void invokeGlobalFindPrevious();
    void invokeGlobalReplace();
    void invokeGlobalReplaceNext();
    void invokeGlobalReplacePrevious();
    void invokeGlobalReplaceAll();
    void putSelectionToFindClipboard();
    // The parameter, defaulted or not, is part of the method's type, so this one cannot be passed
    // as a plain void() member pointer like the parameterless commands around it.
    void openFind(bool focus = true);
    void findNextSelected();
    void findPreviousSelected();
    void findFlagsChanged();
    void highlightAll();
    // Keeps Find/Replace enabled in FindToolBarActions::updateGlobalActions() when there is no
    // candidate to search.
    bool hasFocusedEdit() const;

    // Static, because FindToolBarActions::adaptToCandidate() asks for it even when no bar has been
    // made.
    static FindToolBarPlaceHolder *placeHolderForFocus();

public slots:
    void setBackward(bool backward);

private slots:
    void invokeFindNext();
    void invokeFindPrevious();
    void invokeFindStep();
    void invokeReplace();
    void invokeReplaceNext();
    void invokeReplacePrevious();
    void invokeReplaceStep();
    void invokeReplaceAll();
    void invokeResetIncrementalSearch();

    void invokeFindIncremental();
    void invokeFindEnter();
    void invokeReplaceEnter();
    void updateFromFindClipboard();

    void hideAndResetFocus();
    void updateToolBar();
    void findEditButtonClicked();

    void setFocusToCurrentFindSupport();

protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void installEventFilters();
    void createActions();
    void invokeClearResults();
    void setFindFlag(FindFlag flag, bool enabled);
    bool hasFindFlag(FindFlag flag) const;
    FindFlags effectiveFindFlags() const;
    void updateOptionsIcon();
    bool fitsAllControls(bool replaceVisible) const;
    void takeCandidate();
    void selectFindText();
    void setFindEditText(const QString &text);
    QString getFindText() const;
    QString getReplaceText() const;

    // These six pointers have no initializer, unlike the actions below, so the constructor has to
    // set them.
    FindToolBarActions *m_actions;
    FindPlugin *m_plugin;
    CurrentDocumentFind *m_currentDocumentFind;
    FindWidget *m_ui;
    QCompleter *m_findCompleter;
    QCompleter *m_replaceCompleter;
    QAction *m_goToCurrentFindAction = nullptr;
    QAction *m_localFindNextAction = nullptr;
    QAction *m_localFindPreviousAction = nullptr;
    QAction *m_localReplaceAction = nullptr;
    QAction *m_localReplaceNextAction = nullptr;
    QAction *m_localReplacePreviousAction = nullptr;
    QAction *m_localReplaceAllAction = nullptr;

    QTimer m_findIncrementalTimer;
    QTimer m_findStepTimer;
    IFindSupport::Result m_lastResult = IFindSupport::NotYetFound;
    bool m_eventFiltersInstalled = false;
};

} // namespace Internal
} // namespace Core

// Has to stand at global scope, after the namespaces. It makes FocusAndSelect | Highlight an
// OpenFlags value (0x09) and not a plain int.
Q_DECLARE_OPERATORS_FOR_FLAGS(Core::Internal::FindToolBar::OpenFlags)
