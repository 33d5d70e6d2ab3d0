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

struct FindWidget;

// The one find-and-replace bar. It moves into the placeholder of the focused
// widget when opened and works on that widget's find support through the
// current document find; its flags are its own, not the find plugin's.
class FindToolBar : public Utils::StyledBar
{
    Q_OBJECT

public:
    enum OpenFlag {
        FocusAndSelect = 0x01,
        DefineScope = 0x02,
        TakeFindText = 0x04,
        Highlight = 0x08,
        OpenAll = 0x0F
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    FindToolBar(FindPlugin *plugin, CurrentDocumentFind *currentDocumentFind);
    ~FindToolBar() override;

    void readSettings();
    void writeSettings();

    void openToolBar(OpenFlags flags);
    void useLightCloseIcon(bool lightColored);

    bool eventFilter(QObject *obj, QEvent *event) override;

public slots:
    void setBackward(bool backward);

private slots:
    void invokeFindNext();
    void invokeGlobalFindNext();
    void invokeFindPrevious();
    void invokeGlobalFindPrevious();
    void invokeFindStep();
    void invokeReplace();
    void invokeGlobalReplace();
    void invokeReplaceNext();
    void invokeGlobalReplaceNext();
    void invokeReplacePrevious();
    void invokeGlobalReplacePrevious();
    void invokeReplaceStep();
    void invokeReplaceAll();
    void invokeGlobalReplaceAll();
    void invokeResetIncrementalSearch();

    void invokeFindIncremental();
    void invokeFindEnter();
    void invokeReplaceEnter();
    void putSelectionToFindClipboard();
    void updateFromFindClipboard();

    void hideAndResetFocus();
    void openFind(bool focus = true);
    void findNextSelected();
    void findPreviousSelected();
    void updateGlobalActions();
    void updateToolBar();
    void findFlagsChanged();
    void findEditButtonClicked();

    void setCaseSensitive(bool sensitive);
    void setWholeWord(bool wholeOnly);
    void setRegularExpressions(bool regexp);
    void setPreserveCase(bool preserveCase);

    void adaptToCandidate();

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
    static FindToolBarPlaceHolder *placeHolderForFocus();
    void updateOptionsIcon();
    void updateFlagActions();
    bool fitsAllControls(bool replaceVisible) const;
    void takeCandidate();
    void selectFindText();
    void setFindEditText(const QString &text);
    QString getFindText() const;
    QString getReplaceText() const;

    FindPlugin *m_plugin;
    CurrentDocumentFind *m_currentDocumentFind;
    FindWidget *m_ui;
    QCompleter *m_findCompleter;
    QCompleter *m_replaceCompleter;
    QAction *m_goToCurrentFindAction = nullptr;
    QAction *m_findInDocumentAction = nullptr;
    QAction *m_findNextSelectedAction = nullptr;
    QAction *m_findPreviousSelectedAction = nullptr;
    QAction *m_enterFindStringAction = nullptr;
    QAction *m_findNextAction = nullptr;
    QAction *m_findPreviousAction = nullptr;
    QAction *m_replaceAction = nullptr;
    QAction *m_replaceNextAction = nullptr;
    QAction *m_replacePreviousAction = nullptr;
    QAction *m_replaceAllAction = nullptr;
    QAction *m_caseSensitiveAction = nullptr;
    QAction *m_wholeWordAction = nullptr;
    QAction *m_regularExpressionAction = nullptr;
    QAction *m_preserveCaseAction = nullptr;
    QAction *m_localFindNextAction = nullptr;
    QAction *m_localFindPreviousAction = nullptr;
    QAction *m_localReplaceAction = nullptr;
    QAction *m_localReplaceNextAction = nullptr;
    QAction *m_localReplacePreviousAction = nullptr;
    QAction *m_localReplaceAllAction = nullptr;

    FindFlags m_findFlags;

    QTimer m_findIncrementalTimer;
    QTimer m_findStepTimer;
    IFindSupport::Result m_lastResult = IFindSupport::NotYetFound;
    bool m_eventFiltersInstalled = false;
};

} // namespace Internal
} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::Internal::FindToolBar::OpenFlags)
