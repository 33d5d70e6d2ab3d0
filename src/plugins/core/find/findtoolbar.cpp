/*
 * Runs the find bar: it turns typing, buttons and shortcuts into calls on the current document
 * find and shows the outcome in the find edit. Most commands set the direction flag first and then
 * go through invokeFindStep(), invokeReplaceStep() or a similar method that checks whether a find
 * support is enabled. The "Global" variants first call takeCandidate() and then their local
 * counterpart. Flags are read and changed through m_actions, while the plugin supplies the
 * completion histories. openToolBar() moves the single bar to the placeholder that belongs to the
 * focused widget, and the first call also completes the set-up that the constructor leaves out.
 */
#include "findtoolbar.h"

#include "findplugin.h"
#include "findtoolbaractions.h"
#include "findtoolbarplaceholder.h"
#include "findwidget.h"
#include "ifindfilter.h"
#include "optionspopup.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fancylineedit.h>
#include <utils/imagecache.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QStringListModel>
#include <QToolButton>

namespace Core::Internal {

using Utils::FancyLineEdit;

static void setThemeColor(FancyLineEdit *edit, Utils::Theme::Color ok, Utils::Theme::Color error)
{
    // Without a theme (as in tests) the edit keeps its own colours.
    if (!Utils::globalTheme())
        return;
    edit->setOkColor(Utils::globalThemeColor(ok));
    edit->setErrorColor(Utils::globalThemeColor(error));
}

FindToolBar::FindToolBar(FindToolBarActions *actions, FindPlugin *plugin,
                         CurrentDocumentFind *currentDocumentFind)
    : m_actions(actions)
    , m_plugin(plugin)
    , m_currentDocumentFind(currentDocumentFind)
    , m_ui(new FindWidget)
    , m_findCompleter(new QCompleter(this))
    , m_replaceCompleter(new QCompleter(this))
{
    // The timers are members and also children of the bar. That is no double deletion: members are
    // destroyed before the QObject base deletes its children, and each timer removes itself from
    // that list.
    m_findIncrementalTimer.setParent(this);
    m_findStepTimer.setParent(this);
    m_ui->setupUi(this);
    m_ui->replaceLabel->setMinimumHeight(m_ui->replaceEdit->sizeHint().height());
    m_ui->mainLayout->setColumnStretch(1, 10);
    // Focus given to the bar lands in the find edit; openToolBar() relies on this.
    setFocusProxy(m_ui->findEdit);
    setProperty("topBorder", true);
    setSingleRow(false);
    m_ui->findEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->replaceEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

    // Leaving the edit or pressing Enter ends the incremental search, including any retry that is
    // still waiting.
    connect(m_ui->findEdit, &FancyLineEdit::editingFinished,
            this, &FindToolBar::invokeResetIncrementalSearch);
    connect(m_ui->close, &QToolButton::clicked, this, &FindToolBar::hideAndResetFocus);
    useLightCloseIcon(false);

    m_findCompleter->setModel(m_plugin->findCompletionModel());
    m_replaceCompleter->setModel(m_plugin->replaceCompletionModel());
    m_ui->findEdit->setSpecialCompleter(m_findCompleter);
    m_ui->replaceEdit->setSpecialCompleter(m_replaceCompleter);

    m_ui->findEdit->setButtonVisible(FancyLineEdit::Left, true);
    m_ui->findEdit->setButtonFocusPolicy(FancyLineEdit::Left, Qt::TabFocus);
    m_ui->findEdit->setPlaceholderText(QString());
    setThemeColor(m_ui->findEdit, Utils::Theme::TextColorNormal, Utils::Theme::TextColorError);
    // The edit's error state reflects the last search result, not the syntax of the text. That is
    // why the search methods store m_lastResult first and call validate() afterwards.
    m_ui->findEdit->setValidationFunction([this](FancyLineEdit *, QString *) {
        return m_lastResult != IFindSupport::NotFound;
    });
    m_ui->replaceEdit->setPlaceholderText(QString());

    connect(m_ui->findEdit, &FancyLineEdit::textChanged,
            this, &FindToolBar::invokeFindIncremental);
    connect(m_ui->findEdit, &FancyLineEdit::leftButtonClicked,
            this, &FindToolBar::findEditButtonClicked);
    // Queued, so that a completer popup closes before the search runs.
    connect(m_ui->findEdit, &FancyLineEdit::returnPressed,
            this, &FindToolBar::invokeFindEnter, Qt::QueuedConnection);
    connect(m_ui->replaceEdit, &FancyLineEdit::returnPressed,
            this, &FindToolBar::invokeReplaceEnter, Qt::QueuedConnection);

    // Qt treats Enter on the keypad and Return as different keys, so both are bound. The widget
    // context limits each action to its own edit: the same keys search backward in one and replace
    // backward in the other.
    for (const char *key : {"Shift+Enter", "Shift+Return"}) {
        auto findPrevious = new QAction(m_ui->findEdit);
        findPrevious->setShortcut(QKeySequence(QLatin1String(key)));
        findPrevious->setShortcutContext(Qt::WidgetShortcut);
        m_ui->findEdit->addAction(findPrevious);
        connect(findPrevious, &QAction::triggered, this, &FindToolBar::invokeFindPrevious);
        auto replacePrevious = new QAction(m_ui->replaceEdit);
        replacePrevious->setShortcut(QKeySequence(QLatin1String(key)));
        replacePrevious->setShortcutContext(Qt::WidgetShortcut);
        m_ui->replaceEdit->addAction(replacePrevious);
        connect(replacePrevious, &QAction::triggered, this, &FindToolBar::invokeReplacePrevious);
    }

    qRegisterMetaType<QStringList>();
    createActions();
    // Just some platforms, such as macOS, have a find buffer that applications share.
    if (QApplication::clipboard()->supportsFindBuffer()) {
        connect(QApplication::clipboard(), &QClipboard::findBufferChanged,
                this, &FindToolBar::updateFromFindClipboard);
    }

    connect(m_currentDocumentFind, &CurrentDocumentFind::changed,
            this, &FindToolBar::updateToolBar);
    // Needs the actions from createActions(), which it enables or disables. It also calls
    // m_actions->updateFlagActions() while this constructor is still running.
    updateToolBar();

    m_findIncrementalTimer.setSingleShot(true);
    m_findStepTimer.setSingleShot(true);
    connect(&m_findIncrementalTimer, &QTimer::timeout,
            this, &FindToolBar::invokeFindIncremental);
    connect(&m_findStepTimer, &QTimer::timeout, this, &FindToolBar::invokeFindStep);
}

FindToolBar::~FindToolBar()
{
    delete m_ui;
}

// The command `id` inside the bar, where it wins over the global action.
static QAction *registerLocal(QObject *parent, Id id, QToolButton *button)
{
    // The global command must be registered by now, since its text is copied here.
    auto local = new QAction(ActionManager::command(id)->action()->text(), parent);
    Command *cmd = ActionManager::registerAction(local, id, Context("Find.ToolBar"));
    cmd->augmentActionWithShortcutToolTip(local);
    // The button takes its text, tool tip and enabled state from the action, so updateToolBar()
    // has to switch the action alone.
    if (button)
        button->setDefaultAction(local);
    return local;
}

void FindToolBar::createActions()
{
    m_goToCurrentFindAction = new QAction(this);
    ActionManager::registerAction(m_goToCurrentFindAction, "Vortane.ReturnToEditor",
                                  Context("Find.ToolBar"));
    connect(m_goToCurrentFindAction, &QAction::triggered,
            this, &FindToolBar::setFocusToCurrentFindSupport);

    // Inside the bar the command keeps the find text.
    auto localFindInDocument = new QAction(
        ActionManager::command("Find.FindInCurrentDocument")->action()->text(), this);
    ActionManager::registerAction(localFindInDocument, "Find.FindInCurrentDocument",
                                  Context("Find.ToolBar"));
    connect(localFindInDocument, &QAction::triggered, this, [this] {
        openToolBar(FocusAndSelect | DefineScope | Highlight);
    });

    m_localFindNextAction = registerLocal(this, "Find.FindNext", m_ui->findNextButton);
    connect(m_localFindNextAction, &QAction::triggered, this, &FindToolBar::invokeFindNext);
    m_localFindPreviousAction = registerLocal(this, "Find.FindPrevious",
                                              m_ui->findPreviousButton);
    connect(m_localFindPreviousAction, &QAction::triggered,
            this, &FindToolBar::invokeFindPrevious);
    m_localReplaceAction = registerLocal(this, "Find.Replace", m_ui->replaceButton);
    connect(m_localReplaceAction, &QAction::triggered, this, &FindToolBar::invokeReplace);
    m_localReplaceNextAction = registerLocal(this, "Find.ReplaceNext", m_ui->replaceNextButton);
    // Without an explicit icon text Qt derives one from the text and strips the mnemonic; setting
    // it keeps the text on the button as it is.
    m_localReplaceNextAction->setIconText(m_localReplaceNextAction->text());
    connect(m_localReplaceNextAction, &QAction::triggered,
            this, &FindToolBar::invokeReplaceNext);
    // There is no button for this command, so it is reached by its shortcut or the replace edit's
    // Shift+Enter.
    m_localReplacePreviousAction = registerLocal(this, "Find.ReplacePrevious", nullptr);
    connect(m_localReplacePreviousAction, &QAction::triggered,
            this, &FindToolBar::invokeReplacePrevious);
    m_localReplaceAllAction = registerLocal(this, "Find.ReplaceAll", m_ui->replaceAllButton);
    connect(m_localReplaceAllAction, &QAction::triggered, this, &FindToolBar::invokeReplaceAll);

    if (Command *dialog = ActionManager::command("Find.Dialog"))
        m_ui->advancedButton->setDefaultAction(dialog->action());
}

// Completes the set-up at the first opening and returns at once on later calls. The flag must be
// set before updateToolBar(), which otherwise takes its early exit and leaves the widgets and the
// options icon untouched.
void FindToolBar::installEventFilters()
{
    if (m_eventFiltersInstalled)
        return;
    // The clear buttons and the options icon read images; the start-up,
    // which only builds the hidden bar, reads none.
    m_ui->findEdit->setFiltering(true);
    m_ui->replaceEdit->setFiltering(true);
    m_eventFiltersInstalled = true;
    updateToolBar();
    m_findCompleter->popup()->installEventFilter(this);
    m_ui->findEdit->installEventFilter(this);
    m_ui->replaceEdit->installEventFilter(this);
    // The bar filters its own events too, because a ShortcutOverride that a child ignores is
    // passed on to its parent.
    installEventFilter(this);
}

// Adds two things to the edits: Down opens the history, and Ctrl+Space extends the find text from
// the document. The Down branch doesn't consume the key, so the event still goes on to the base
// class.
bool FindToolBar::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Down) {
            if (obj == m_ui->findEdit) {
                // Clears a prefix left over from earlier typing, so that an empty edit offers the
                // whole history.
                if (m_ui->findEdit->text().isEmpty())
                    m_findCompleter->setCompletionPrefix(QString());
                m_findCompleter->complete();
            } else if (obj == m_ui->replaceEdit) {
                if (m_ui->replaceEdit->text().isEmpty())
                    m_replaceCompleter->setCompletionPrefix(QString());
                m_replaceCompleter->complete();
            }
        }
    }

    if ((obj == m_ui->findEdit || obj == m_findCompleter->popup())
            && event->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Space && (ke->modifiers() & Qt::ControlModifier)
                && m_currentDocumentFind->isEnabled()) {
            const QString completedText = m_currentDocumentFind->completedFindString();
            // With nothing to complete, the key is handled like any other.
            if (!completedText.isEmpty()) {
                setFindEditText(completedText);
                ke->accept();
                return true;
            }
        }
    } else if (obj == this && event->type() == QEvent::ShortcutOverride) {
        // Accepting the override tells Qt to deliver Ctrl+Space as a normal key press instead of
        // triggering a shortcut bound to it. The branch above then gets to see it.
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Space && (ke->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return Utils::StyledBar::eventFilter(obj, event);
}

// Highlights and the find scope belong to an open bar, so they are removed whichever way it is
// hidden.
void FindToolBar::hideEvent(QHideEvent *event)
{
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->clearHighlights();
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->clearFindScope();
    Utils::StyledBar::hideEvent(event);
}

void FindToolBar::highlightAll()
{
    if (isVisible() && m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->highlightAll(getFindText(), effectiveFindFlags());
}

// focusWidget() remembers which child last had the focus, even when the focus is now elsewhere.
// Comparing it with the application's focus widget tells whether it is there at this moment.
bool FindToolBar::hasFocusedEdit() const
{
    return focusWidget() && QApplication::focusWidget() == focusWidget() && isEnabled();
}

// Brings actions and widgets in line with the current find support and the width of the bar. The
// actions are set before the early exit, as their shortcuts matter even while the bar has not been
// opened. When space is short, labels and buttons disappear and placeholder texts take over from
// the labels.
void FindToolBar::updateToolBar()
{
    const bool enabled = m_currentDocumentFind->isEnabled();
    const bool replaceEnabled = enabled && m_currentDocumentFind->supportsReplace();
    const bool showAllControls = fitsAllControls(replaceEnabled);

    m_localFindNextAction->setEnabled(enabled);
    m_localFindPreviousAction->setEnabled(enabled);
    m_localReplaceAction->setEnabled(replaceEnabled);
    m_localReplacePreviousAction->setEnabled(replaceEnabled);
    m_localReplaceNextAction->setEnabled(replaceEnabled);
    m_localReplaceAllAction->setEnabled(replaceEnabled);
    // Until the bar first opens nobody sees it; changing the state of its
    // widgets would only make the start-up look up their accessibility.
    if (!m_eventFiltersInstalled) {
        m_actions->updateFlagActions();
        return;
    }
    // Read before the widgets change, because disabling or hiding the replace edit takes its focus
    // away.
    const bool replaceFocus = m_ui->replaceEdit->hasFocus();

    m_ui->findLabel->setEnabled(enabled);
    m_ui->findLabel->setVisible(showAllControls);
    m_ui->findEdit->setEnabled(enabled);
    m_ui->findEdit->setPlaceholderText(showAllControls ? QString() : tr("Search for..."));
    m_ui->findPreviousButton->setVisible(showAllControls);
    m_ui->findNextButton->setVisible(showAllControls);
    // A spacer that is already in a layout takes effect with its new size only after the layout is
    // invalidated.
    m_ui->horizontalSpacer->changeSize(showAllControls ? 20 : 0, 0,
                                       QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_ui->findButtonLayout->invalidate();

    m_ui->replaceLabel->setEnabled(replaceEnabled);
    m_ui->replaceLabel->setVisible(replaceEnabled && showAllControls);
    m_ui->replaceEdit->setEnabled(replaceEnabled);
    m_ui->replaceEdit->setPlaceholderText(showAllControls ? QString() : tr("Replace with..."));
    m_ui->replaceEdit->setVisible(replaceEnabled);
    m_ui->replaceButtonsWidget->setVisible(replaceEnabled && showAllControls);
    m_ui->advancedButton->setVisible(replaceEnabled && showAllControls);

    layout()->invalidate();

    // The replace edit has just been hidden, so the focus goes to the find edit instead of leaving
    // the bar.
    if (!replaceEnabled && enabled && replaceFocus)
        m_ui->findEdit->setFocus(Qt::OtherFocusReason);
    updateOptionsIcon();
    m_actions->updateFlagActions();
}

// Checks whether each edit would keep at least 150 pixels beside its labels and buttons. Take a
// width of 500: if the find row's parts need 130, 500 - 130 - 20 = 350 is enough. If the replace
// row's parts need 430, 70 remain and the answer is false, though it would be true without
// replace. It uses size hints, which don't depend on what is currently shown, so hiding the
// controls can't flip the result.
bool FindToolBar::fitsAllControls(bool replaceVisible) const
{
    const int barWidth = width();
    const int findWidth = barWidth - m_ui->findLabel->sizeHint().width()
            - m_ui->findNextButton->sizeHint().width()
            - m_ui->findPreviousButton->sizeHint().width()
            - m_ui->close->sizeHint().width() - 20;
    if (findWidth < 150)
        return false;
    if (!replaceVisible)
        return true;
    const int replaceWidth = barWidth - m_ui->replaceLabel->sizeHint().width()
            - m_ui->replaceButton->sizeHint().width()
            - m_ui->replaceNextButton->sizeHint().width()
            - m_ui->replaceAllButton->sizeHint().width()
            - m_ui->advancedButton->sizeHint().width();
    return replaceWidth >= 150;
}

// Checks for a find support before it touches the direction, unlike invokeFindNext(), so Enter
// without one leaves the flag alone.
void FindToolBar::invokeFindEnter()
{
    if (!m_currentDocumentFind->isEnabled())
        return;
    setFindFlag(FindBackward, false);
    invokeFindStep();
}

void FindToolBar::invokeReplaceEnter()
{
    if (!m_currentDocumentFind->isEnabled() || !m_currentDocumentFind->supportsReplace())
        return;
    invokeReplaceNext();
}

void FindToolBar::invokeClearResults()
{
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->clearHighlights();
}

void FindToolBar::invokeFindNext()
{
    setFindFlag(FindBackward, false);
    invokeFindStep();
}

// With no text to search for, the bar opens so that the user can enter one. Otherwise the
// candidate is taken first, so that the step runs in the find support that it leads to.
void FindToolBar::invokeGlobalFindNext()
{
    if (getFindText().isEmpty()) {
        openFind();
        return;
    }
    takeCandidate();
    invokeFindNext();
}

void FindToolBar::invokeFindPrevious()
{
    setFindFlag(FindBackward, true);
    invokeFindStep();
}

void FindToolBar::invokeGlobalFindPrevious()
{
    if (getFindText().isEmpty()) {
        openFind();
        return;
    }
    takeCandidate();
    invokeFindPrevious();
}

QString FindToolBar::getFindText() const
{
    return m_ui->findEdit->text();
}

QString FindToolBar::getReplaceText() const
{
    return m_ui->replaceEdit->text();
}

// Sets the text without starting an incremental search: the connection is cut while the text
// changes and made again afterwards. In regular expression mode special characters are escaped so
// that the text matches literally, for example "a.b" becomes "a\.b". Pass plain text, because an
// expression that is already escaped would be escaped again.
void FindToolBar::setFindEditText(const QString &text)
{
    disconnect(m_ui->findEdit, &FancyLineEdit::textChanged,
               this, &FindToolBar::invokeFindIncremental);
    QString newText = text;
    if (hasFindFlag(FindRegularExpression)) {
        static const QString special = QStringLiteral("$()*+.?[\\]^{|}");
        newText.clear();
        for (const QChar c : text) {
            if (special.contains(c))
                newText += QLatin1Char('\\');
            newText += c;
        }
    }
    m_ui->findEdit->setText(newText);
    connect(m_ui->findEdit, &FancyLineEdit::textChanged,
            this, &FindToolBar::invokeFindIncremental);
}

void FindToolBar::selectFindText()
{
    m_ui->findEdit->selectAll();
}

// Searches for the next match and records the text in the history. If the support answers
// NotYetFound, the step is repeated after 50 ms with the text and flags of that time, until
// another result arrives. Repeating adds no history entries, since the plugin moves a known text
// to the front.
void FindToolBar::invokeFindStep()
{
    m_findStepTimer.stop();
    // A waiting incremental search would otherwise run after this step.
    m_findIncrementalTimer.stop();
    if (!m_currentDocumentFind->isEnabled())
        return;
    const FindFlags flags = effectiveFindFlags();
    m_plugin->updateFindCompletion(getFindText());
    const IFindSupport::Result result = m_currentDocumentFind->findStep(getFindText(), flags);
    m_lastResult = result;
    m_ui->findEdit->validate();
    if (result == IFindSupport::NotYetFound)
        m_findStepTimer.start(50);
}

// Runs on every edit of the text and as its own retry while the result is NotYetFound. It doesn't
// add to the history, which would otherwise fill up with half-typed words.
void FindToolBar::invokeFindIncremental()
{
    m_findIncrementalTimer.stop();
    m_findStepTimer.stop();
    if (!m_currentDocumentFind->isEnabled())
        return;
    const FindFlags flags = effectiveFindFlags();
    const QString text = getFindText();
    const IFindSupport::Result result = m_currentDocumentFind->findIncremental(text, flags);
    m_lastResult = result;
    m_ui->findEdit->validate();
    if (result == IFindSupport::NotYetFound)
        m_findIncrementalTimer.start(50);
    // Empty text matches nothing worth marking, so the marks of the previous text are removed.
    if (text.isEmpty())
        m_currentDocumentFind->clearHighlights();
}

// Replaces without going on to the next match; invokeReplaceStep() does the replacing for the next
// and previous commands.
void FindToolBar::invokeReplace()
{
    setFindFlag(FindBackward, false);
    if (!m_currentDocumentFind->isEnabled() || !m_currentDocumentFind->supportsReplace())
        return;
    m_plugin->updateFindCompletion(getFindText());
    m_plugin->updateReplaceCompletion(getReplaceText());
    m_currentDocumentFind->replace(getFindText(), getReplaceText(), effectiveFindFlags());
}

void FindToolBar::invokeGlobalReplace()
{
    takeCandidate();
    invokeReplace();
}

void FindToolBar::invokeReplaceNext()
{
    setFindFlag(FindBackward, false);
    invokeReplaceStep();
}

void FindToolBar::invokeGlobalReplaceNext()
{
    takeCandidate();
    invokeReplaceNext();
}

void FindToolBar::invokeReplacePrevious()
{
    setFindFlag(FindBackward, true);
    invokeReplaceStep();
}

void FindToolBar::invokeGlobalReplacePrevious()
{
    takeCandidate();
    invokeReplacePrevious();
}

// The direction comes from the flags, so callers must set FindBackward first, as
// invokeReplaceNext() and invokeReplacePrevious() do.
void FindToolBar::invokeReplaceStep()
{
    if (!m_currentDocumentFind->isEnabled() || !m_currentDocumentFind->supportsReplace())
        return;
    m_plugin->updateFindCompletion(getFindText());
    m_plugin->updateReplaceCompletion(getReplaceText());
    m_currentDocumentFind->replaceStep(getFindText(), getReplaceText(), effectiveFindFlags());
}

void FindToolBar::invokeReplaceAll()
{
    m_plugin->updateFindCompletion(getFindText());
    m_plugin->updateReplaceCompletion(getReplaceText());
    if (m_currentDocumentFind->isEnabled() && m_currentDocumentFind->supportsReplace())
        m_currentDocumentFind->replaceAll(getFindText(), getReplaceText(), effectiveFindFlags());
}

void FindToolBar::invokeGlobalReplaceAll()
{
    takeCandidate();
    invokeReplaceAll();
}

// Stopping the timers comes first, or a waiting retry could start the search again after the
// reset.
void FindToolBar::invokeResetIncrementalSearch()
{
    m_findIncrementalTimer.stop();
    m_findStepTimer.stop();
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->resetIncrementalSearch();
}

// Opens the bar without moving the focus to it. Whether a find support exists is checked after the
// opening, because openToolBar() may accept a new candidate.
void FindToolBar::putSelectionToFindClipboard()
{
    setFindFlag(FindBackward, false);
    openToolBar(DefineScope | TakeFindText | Highlight);
    if (!m_currentDocumentFind->isEnabled())
        return;
    QApplication::clipboard()->setText(m_currentDocumentFind->currentFindString(),
                                       QClipboard::FindBuffer);
}

void FindToolBar::updateFromFindClipboard()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsFindBuffer())
        return;
    // Blocks all signals of the edit, not just the one that setFindEditText() disconnects. The
    // earlier blocking state is put back, so this also works if signals were blocked already.
    const bool blocks = m_ui->findEdit->blockSignals(true);
    setFindEditText(clipboard->text(QClipboard::FindBuffer));
    m_ui->findEdit->blockSignals(blocks);
}

// Old highlights are removed before new ones are made, since they may no longer match under the
// changed flags. On a hidden bar highlightAll() does nothing and the marks are just cleared.
void FindToolBar::findFlagsChanged()
{
    updateOptionsIcon();
    invokeClearResults();
    highlightAll();
}

void FindToolBar::findEditButtonClicked()
{
    auto popup = new OptionsPopup(m_ui->findEdit);
    popup->show();
}

// Direction isn't among the shown flags, so searching backward alone keeps the magnifier: 0x01 &
// 0x1e is 0. Backward with whole words gives 0x05 & 0x1e = 0x04, and the flags' pixmap is drawn.
// Until the bar first opens nothing is done, which avoids reading images.
void FindToolBar::updateOptionsIcon()
{
    if (!m_eventFiltersInstalled)
        return;
    const FindFlags effectiveFlags = effectiveFindFlags();
    const FindFlags shownFlags = FindCaseSensitive | FindWholeWords | FindRegularExpression
            | FindPreserveCase;
    if (effectiveFlags & shownFlags) {
        m_ui->findEdit->setButtonPixmap(FancyLineEdit::Left,
                                        IFindFilter::pixmapForFindFlags(effectiveFlags));
        return;
    }
    m_ui->findEdit->setButtonPixmap(
        FancyLineEdit::Left,
        Utils::ImageCache::pixmap(
            Utils::StyleHelper::dpiSpecificImageFile(":/core/images/magnifier.png")));
}

void FindToolBar::setFocusToCurrentFindSupport()
{
    if (!m_currentDocumentFind->setFocusToCurrentFindSupport()) {
        // No find support took the focus, so the bar at least gives up its own.
        if (QWidget *w = focusWidget())
            w->clearFocus();
    }
}

void FindToolBar::hideAndResetFocus()
{
    // The focus moves before the bar disappears; hiding a focused widget first would make Qt
    // choose another one by itself.
    m_currentDocumentFind->setFocusToCurrentFindSupport();
    hide();
}

// Walks up from the focused widget through its parents and returns the placeholder of the nearest
// one that owns one. Returns null if nothing has the focus or no parent is an owner.
FindToolBarPlaceHolder *FindToolBar::placeHolderForFocus()
{
    const QList<FindToolBarPlaceHolder *> placeholders
        = ExtensionSystem::PluginManager::objectsOfType<FindToolBarPlaceHolder>();
    for (QWidget *candidate = QApplication::focusWidget(); candidate;
         candidate = candidate->parentWidget()) {
        for (FindToolBarPlaceHolder *ph : placeholders) {
            if (ph->owner() == candidate)
                return ph;
        }
    }
    return nullptr;
}

void FindToolBar::openFind(bool focus)
{
    setBackward(false);
    OpenFlags flags = TakeFindText | DefineScope | Highlight;
    if (focus)
        flags |= FocusAndSelect;
    openToolBar(flags);
}

// Shows the bar at the placeholder for the current focus and then carries out the requested flags.
// If there is no such placeholder, it returns without accepting the candidate, and no flag has an
// effect. The placeholder has to be found before setFocus() below, as the search starts from the
// focused widget.
void FindToolBar::openToolBar(OpenFlags flags)
{
    installEventFilters();
    FindToolBarPlaceHolder *holder = placeHolderForFocus();
    if (!holder)
        return;
    FindToolBarPlaceHolder *previousHolder = FindToolBarPlaceHolder::current();
    if (previousHolder != holder) {
        // The old placeholder lets go of the bar before the new one receives it, so that two of
        // them don't hold it at once.
        if (previousHolder)
            previousHolder->setToolBar(nullptr);
        holder->setToolBar(this);
    }
    FindToolBarPlaceHolder::setCurrent(holder);
    m_currentDocumentFind->acceptCandidate();
    holder->setVisible(true);
    setVisible(true);
    // A placeholder's owner need not offer a find support.
    const bool enabled = m_currentDocumentFind->isEnabled();
    if (enabled && (flags & TakeFindText)) {
        const QString text = m_currentDocumentFind->currentFindString();
        // Without a word or selection to take, the previous search text stays. The text is set
        // before highlightAll() below, which reads it from the edit.
        if (!text.isEmpty())
            setFindEditText(text);
    }
    if (flags & FocusAndSelect)
        setFocus(Qt::OtherFocusReason);
    if (enabled && (flags & DefineScope))
        m_currentDocumentFind->defineFindScope();
    if (enabled && (flags & Highlight))
        m_currentDocumentFind->highlightAll(getFindText(), effectiveFindFlags());
    // Selected last, so that the final text is covered and typing replaces it.
    if (flags & FocusAndSelect)
        selectFindText();
}

// Makes the candidate current before a global command acts on it. A visible bar moves to it
// through openToolBar(), keeping its search text because TakeFindText isn't passed. Without a
// candidate nothing changes.
void FindToolBar::takeCandidate()
{
    if (!m_currentDocumentFind->candidate())
        return;
    if (isVisible()) {
        openToolBar(Highlight);
        return;
    }
    // isVisible() is also false when just a parent is hidden. The explicit hide() keeps the bar
    // from showing up again together with that parent.
    hide();
    m_currentDocumentFind->acceptCandidate();
}

// Takes the search text from the document and then steps from there, without giving the bar the
// focus.
void FindToolBar::findNextSelected()
{
    openToolBar(DefineScope | TakeFindText | Highlight);
    invokeFindNext();
}

void FindToolBar::findPreviousSelected()
{
    openToolBar(DefineScope | TakeFindText | Highlight);
    invokeFindPrevious();
}

// Fits the options button, which sits inside the find edit, into the tab order. Tab goes from the
// advanced button to the options button and on to the find edit, and Shift+Tab takes the same way
// back. Other moves are left to the base class.
bool FindToolBar::focusNextPrevChild(bool next)
{
    QAbstractButton *optionsButton = m_ui->findEdit->button(FancyLineEdit::Left);
    if (next && m_ui->advancedButton->hasFocus())
        optionsButton->setFocus(Qt::TabFocusReason);
    else if (next && optionsButton->hasFocus())
        m_ui->findEdit->setFocus(Qt::TabFocusReason);
    else if (!next && optionsButton->hasFocus())
        m_ui->advancedButton->setFocus(Qt::TabFocusReason);
    else if (!next && m_ui->findEdit->hasFocus())
        optionsButton->setFocus(Qt::TabFocusReason);
    else
        return Utils::StyledBar::focusNextPrevChild(next);
    return true;
}

void FindToolBar::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event)
    // Laid out from the event loop, not inside the resize.
    QMetaObject::invokeMethod(this, &FindToolBar::updateToolBar, Qt::QueuedConnection);
}

void FindToolBar::setBackward(bool backward)
{
    m_actions->setFindFlag(FindBackward, backward);
}

void FindToolBar::setFindFlag(FindFlag flag, bool enabled)
{
    m_actions->setFindFlag(flag, enabled);
}

bool FindToolBar::hasFindFlag(FindFlag flag) const
{
    return m_actions->hasFindFlag(flag);
}

// The flags to search with, as opposed to hasFindFlag(), which asks for a single stored one. The
// find, replace and highlight calls in the bar use these.
FindFlags FindToolBar::effectiveFindFlags() const
{
    return m_actions->effectiveFindFlags();
}

void FindToolBar::useLightCloseIcon(bool lightColored)
{
    m_ui->close->setIcon(Utils::ImageCache::icon(
        lightColored ? QLatin1String(":/core/images/darkclose.png")
                     : QLatin1String(":/core/images/button_close.png")));
}

} // namespace Core::Internal
