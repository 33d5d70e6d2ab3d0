#include "findtoolbar.h"

#include "findplugin.h"
#include "findtoolbarplaceholder.h"
#include "findwidget.h"
#include "ifindfilter.h"
#include "optionspopup.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>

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
#include <QSettings>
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

FindToolBar::FindToolBar(FindPlugin *plugin, CurrentDocumentFind *currentDocumentFind)
    : m_plugin(plugin)
    , m_currentDocumentFind(currentDocumentFind)
    , m_ui(new FindWidget)
    , m_findCompleter(new QCompleter(this))
    , m_replaceCompleter(new QCompleter(this))
{
    m_findIncrementalTimer.setParent(this);
    m_findStepTimer.setParent(this);
    m_ui->setupUi(this);
    m_ui->replaceLabel->setMinimumHeight(m_ui->replaceEdit->sizeHint().height());
    m_ui->mainLayout->setColumnStretch(1, 10);
    setFocusProxy(m_ui->findEdit);
    setProperty("topBorder", true);
    setSingleRow(false);
    m_ui->findEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->replaceEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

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

    connect(m_currentDocumentFind, &CurrentDocumentFind::candidateChanged,
            this, &FindToolBar::adaptToCandidate);
    connect(m_currentDocumentFind, &CurrentDocumentFind::changed,
            this, &FindToolBar::updateGlobalActions);
    connect(m_currentDocumentFind, &CurrentDocumentFind::changed,
            this, &FindToolBar::updateToolBar);
    updateGlobalActions();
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

// Registers `action` for `id` in the global context and puts it into the
// find menu.
static Command *registerGlobal(QAction *action, Id id, Id group,
                               const QKeySequence &key = QKeySequence())
{
    Command *cmd = ActionManager::registerAction(action, id, Context("Global Context"));
    if (!key.isEmpty())
        cmd->setDefaultKeySequence(key);
    if (ActionContainer *mfind = ActionManager::actionContainer("Find.FindMenu"))
        mfind->addAction(cmd, group);
    return cmd;
}

// The same command inside the bar, where it wins over the global action.
static QAction *registerLocal(QObject *parent, QAction *global, Id id, QToolButton *button)
{
    auto local = new QAction(global->text(), parent);
    Command *cmd = ActionManager::registerAction(local, id, Context("Find.ToolBar"));
    cmd->augmentActionWithShortcutToolTip(local);
    if (button)
        button->setDefaultAction(local);
    return local;
}

static QAction *createFlagAction(QObject *parent, const QString &text, const char *icon,
                                 Id id)
{
    auto action = new QAction(Utils::ImageCache::icon(QLatin1String(icon)), text, parent);
    action->setCheckable(true);
    action->setChecked(false);
    registerGlobal(action, id, "Find.FindMenu.Flags");
    return action;
}

void FindToolBar::createActions()
{
    const Id currentDocumentGroup = "Find.FindMenu.CurrentDocument";
    const Id actionsGroup = "Find.FindMenu.Actions";

    m_goToCurrentFindAction = new QAction(this);
    ActionManager::registerAction(m_goToCurrentFindAction, "Vortane.ReturnToEditor",
                                  Context("Find.ToolBar"));
    connect(m_goToCurrentFindAction, &QAction::triggered,
            this, &FindToolBar::setFocusToCurrentFindSupport);

    m_findInDocumentAction = new QAction(Utils::ImageCache::themeIcon("edit-find-replace",
                                                                      QString()),
                                         tr("Find/Replace"), this);
    registerGlobal(m_findInDocumentAction, "Find.FindInCurrentDocument", currentDocumentGroup,
                   QKeySequence::Find);
    connect(m_findInDocumentAction, &QAction::triggered, this, [this] { openFind(); });
    // Inside the bar the command keeps the find text.
    auto localFindInDocument = new QAction(m_findInDocumentAction->text(), this);
    ActionManager::registerAction(localFindInDocument, "Find.FindInCurrentDocument",
                                  Context("Find.ToolBar"));
    connect(localFindInDocument, &QAction::triggered, this, [this] {
        openToolBar(FocusAndSelect | DefineScope | Highlight);
    });

    // Only a clipboard with a find buffer has a use for this command.
    if (QApplication::clipboard()->supportsFindBuffer()) {
        m_enterFindStringAction = new QAction(tr("Enter Find String"), this);
        registerGlobal(m_enterFindStringAction, "Find.EnterFindString", actionsGroup,
                       QKeySequence(tr("Ctrl+E")));
        connect(m_enterFindStringAction, &QAction::triggered,
                this, &FindToolBar::putSelectionToFindClipboard);
        connect(QApplication::clipboard(), &QClipboard::findBufferChanged,
                this, &FindToolBar::updateFromFindClipboard);
    }

    m_findNextAction = new QAction(tr("Find Next"), this);
    registerGlobal(m_findNextAction, "Find.FindNext", actionsGroup, QKeySequence::FindNext);
    connect(m_findNextAction, &QAction::triggered, this, &FindToolBar::invokeGlobalFindNext);
    m_localFindNextAction = registerLocal(this, m_findNextAction, "Find.FindNext",
                                          m_ui->findNextButton);
    connect(m_localFindNextAction, &QAction::triggered, this, &FindToolBar::invokeFindNext);

    m_findPreviousAction = new QAction(tr("Find Previous"), this);
    registerGlobal(m_findPreviousAction, "Find.FindPrevious", actionsGroup,
                   QKeySequence::FindPrevious);
    connect(m_findPreviousAction, &QAction::triggered,
            this, &FindToolBar::invokeGlobalFindPrevious);
    m_localFindPreviousAction = registerLocal(this, m_findPreviousAction, "Find.FindPrevious",
                                              m_ui->findPreviousButton);
    connect(m_localFindPreviousAction, &QAction::triggered,
            this, &FindToolBar::invokeFindPrevious);

    m_findNextSelectedAction = new QAction(tr("Find Next (Selected)"), this);
    registerGlobal(m_findNextSelectedAction, "Find.FindNextSelected", actionsGroup,
                   QKeySequence(tr("Ctrl+F3")));
    connect(m_findNextSelectedAction, &QAction::triggered,
            this, &FindToolBar::findNextSelected);

    m_findPreviousSelectedAction = new QAction(tr("Find Previous (Selected)"), this);
    registerGlobal(m_findPreviousSelectedAction, "Find.FindPreviousSelected", actionsGroup,
                   QKeySequence(tr("Ctrl+Shift+F3")));
    connect(m_findPreviousSelectedAction, &QAction::triggered,
            this, &FindToolBar::findPreviousSelected);

    m_replaceAction = new QAction(tr("Replace"), this);
    registerGlobal(m_replaceAction, "Find.Replace", actionsGroup);
    connect(m_replaceAction, &QAction::triggered, this, &FindToolBar::invokeGlobalReplace);
    m_localReplaceAction = registerLocal(this, m_replaceAction, "Find.Replace",
                                         m_ui->replaceButton);
    connect(m_localReplaceAction, &QAction::triggered, this, &FindToolBar::invokeReplace);

    m_replaceNextAction = new QAction(tr("Replace && Find"), this);
    registerGlobal(m_replaceNextAction, "Find.ReplaceNext", actionsGroup,
                   QKeySequence(tr("Ctrl+=")));
    connect(m_replaceNextAction, &QAction::triggered,
            this, &FindToolBar::invokeGlobalReplaceNext);
    m_localReplaceNextAction = registerLocal(this, m_replaceNextAction, "Find.ReplaceNext",
                                             m_ui->replaceNextButton);
    m_localReplaceNextAction->setIconText(m_replaceNextAction->text());
    connect(m_localReplaceNextAction, &QAction::triggered,
            this, &FindToolBar::invokeReplaceNext);

    m_replacePreviousAction = new QAction(tr("Replace && Find Previous"), this);
    registerGlobal(m_replacePreviousAction, "Find.ReplacePrevious", actionsGroup);
    connect(m_replacePreviousAction, &QAction::triggered,
            this, &FindToolBar::invokeGlobalReplacePrevious);
    m_localReplacePreviousAction = registerLocal(this, m_replacePreviousAction,
                                                 "Find.ReplacePrevious", nullptr);
    connect(m_localReplacePreviousAction, &QAction::triggered,
            this, &FindToolBar::invokeReplacePrevious);

    m_replaceAllAction = new QAction(tr("Replace All"), this);
    registerGlobal(m_replaceAllAction, "Find.ReplaceAll", actionsGroup);
    connect(m_replaceAllAction, &QAction::triggered, this, &FindToolBar::invokeGlobalReplaceAll);
    m_localReplaceAllAction = registerLocal(this, m_replaceAllAction, "Find.ReplaceAll",
                                            m_ui->replaceAllButton);
    connect(m_localReplaceAllAction, &QAction::triggered, this, &FindToolBar::invokeReplaceAll);

    m_caseSensitiveAction = createFlagAction(this, tr("Case Sensitive"),
                                             ":/find/images/casesensitively.png",
                                             "Find.CaseSensitive");
    connect(m_caseSensitiveAction, &QAction::toggled, this, &FindToolBar::setCaseSensitive);
    m_wholeWordAction = createFlagAction(this, tr("Whole Words Only"),
                                         ":/find/images/wholewords.png", "Find.WholeWords");
    connect(m_wholeWordAction, &QAction::toggled, this, &FindToolBar::setWholeWord);
    m_regularExpressionAction = createFlagAction(this, tr("Use Regular Expressions"),
                                                 ":/find/images/regexp.png",
                                                 "Find.RegularExpressions");
    connect(m_regularExpressionAction, &QAction::toggled,
            this, &FindToolBar::setRegularExpressions);
    m_preserveCaseAction = createFlagAction(this, tr("Preserve Case when Replacing"),
                                            ":/find/images/preservecase.png",
                                            "Find.PreserveCase");
    connect(m_preserveCaseAction, &QAction::toggled, this, &FindToolBar::setPreserveCase);

    if (Command *dialog = ActionManager::command("Find.Dialog"))
        m_ui->advancedButton->setDefaultAction(dialog->action());
}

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
    installEventFilter(this);
}

bool FindToolBar::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Down) {
            if (obj == m_ui->findEdit) {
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
            if (!completedText.isEmpty()) {
                setFindEditText(completedText);
                ke->accept();
                return true;
            }
        }
    } else if (obj == this && event->type() == QEvent::ShortcutOverride) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Space && (ke->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return Utils::StyledBar::eventFilter(obj, event);
}

void FindToolBar::hideEvent(QHideEvent *event)
{
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->clearHighlights();
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->clearFindScope();
    Utils::StyledBar::hideEvent(event);
}

void FindToolBar::adaptToCandidate()
{
    updateGlobalActions();
    if (placeHolderForFocus() != FindToolBarPlaceHolder::current())
        return;
    m_currentDocumentFind->acceptCandidate();
    if (isVisible() && m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->highlightAll(getFindText(), effectiveFindFlags());
}

void FindToolBar::updateGlobalActions()
{
    IFindSupport *candidate = m_currentDocumentFind->candidate();
    const bool enabled = candidate != nullptr;
    const bool replaceEnabled = enabled && candidate->supportsReplace();
    const bool barHasFocus = focusWidget() && QApplication::focusWidget() == focusWidget();
    m_findInDocumentAction->setEnabled(enabled || (barHasFocus && isEnabled()));
    m_findNextSelectedAction->setEnabled(enabled);
    m_findPreviousSelectedAction->setEnabled(enabled);
    if (m_enterFindStringAction)
        m_enterFindStringAction->setEnabled(enabled);
    m_findNextAction->setEnabled(enabled);
    m_findPreviousAction->setEnabled(enabled);
    m_replaceAction->setEnabled(replaceEnabled);
    m_replaceNextAction->setEnabled(replaceEnabled);
    m_replacePreviousAction->setEnabled(replaceEnabled);
    m_replaceAllAction->setEnabled(replaceEnabled);
}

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
    m_caseSensitiveAction->setEnabled(enabled);
    m_wholeWordAction->setEnabled(enabled);
    m_regularExpressionAction->setEnabled(enabled);
    m_preserveCaseAction->setEnabled(replaceEnabled && !hasFindFlag(FindRegularExpression));
    // Until the bar first opens nobody sees it; changing the state of its
    // widgets would only make the start-up look up their accessibility.
    if (!m_eventFiltersInstalled) {
        updateFlagActions();
        return;
    }
    const bool replaceFocus = m_ui->replaceEdit->hasFocus();

    m_ui->findLabel->setEnabled(enabled);
    m_ui->findLabel->setVisible(showAllControls);
    m_ui->findEdit->setEnabled(enabled);
    m_ui->findEdit->setPlaceholderText(showAllControls ? QString() : tr("Search for..."));
    m_ui->findPreviousButton->setVisible(showAllControls);
    m_ui->findNextButton->setVisible(showAllControls);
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

    if (!replaceEnabled && enabled && replaceFocus)
        m_ui->findEdit->setFocus(Qt::OtherFocusReason);
    updateOptionsIcon();
    updateFlagActions();
}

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

void FindToolBar::invokeFindStep()
{
    m_findStepTimer.stop();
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
    if (text.isEmpty())
        m_currentDocumentFind->clearHighlights();
}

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

void FindToolBar::invokeResetIncrementalSearch()
{
    m_findIncrementalTimer.stop();
    m_findStepTimer.stop();
    if (m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->resetIncrementalSearch();
}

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
    const bool blocks = m_ui->findEdit->blockSignals(true);
    setFindEditText(clipboard->text(QClipboard::FindBuffer));
    m_ui->findEdit->blockSignals(blocks);
}

void FindToolBar::findFlagsChanged()
{
    updateOptionsIcon();
    updateFlagActions();
    invokeClearResults();
    if (isVisible() && m_currentDocumentFind->isEnabled())
        m_currentDocumentFind->highlightAll(getFindText(), effectiveFindFlags());
}

void FindToolBar::findEditButtonClicked()
{
    auto popup = new OptionsPopup(m_ui->findEdit);
    popup->show();
}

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

void FindToolBar::updateFlagActions()
{
    const bool enabled = m_currentDocumentFind->isEnabled();
    const bool replaceEnabled = enabled && m_currentDocumentFind->supportsReplace();
    const FindFlags supportedFlags = enabled ? m_currentDocumentFind->supportedFindFlags()
                                             : FindFlags();
    const auto show = [this, supportedFlags](QAction *action, FindFlag flag) {
        if (action->isChecked() != hasFindFlag(flag))
            action->setChecked(hasFindFlag(flag));
        action->setEnabled(supportedFlags & flag);
    };
    show(m_wholeWordAction, FindWholeWords);
    show(m_caseSensitiveAction, FindCaseSensitive);
    show(m_regularExpressionAction, FindRegularExpression);
    show(m_preserveCaseAction, FindPreserveCase);
    m_preserveCaseAction->setEnabled(m_preserveCaseAction->isEnabled()
                                     && !hasFindFlag(FindRegularExpression) && replaceEnabled);
}

void FindToolBar::setFocusToCurrentFindSupport()
{
    if (!m_currentDocumentFind->setFocusToCurrentFindSupport()) {
        if (QWidget *w = focusWidget())
            w->clearFocus();
    }
}

void FindToolBar::hideAndResetFocus()
{
    m_currentDocumentFind->setFocusToCurrentFindSupport();
    hide();
}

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

void FindToolBar::openToolBar(OpenFlags flags)
{
    installEventFilters();
    FindToolBarPlaceHolder *holder = placeHolderForFocus();
    if (!holder)
        return;
    FindToolBarPlaceHolder *previousHolder = FindToolBarPlaceHolder::current();
    if (previousHolder != holder) {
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
        if (!text.isEmpty())
            setFindEditText(text);
    }
    if (flags & FocusAndSelect)
        setFocus(Qt::OtherFocusReason);
    if (enabled && (flags & DefineScope))
        m_currentDocumentFind->defineFindScope();
    if (enabled && (flags & Highlight))
        m_currentDocumentFind->highlightAll(getFindText(), effectiveFindFlags());
    if (flags & FocusAndSelect)
        selectFindText();
}

void FindToolBar::takeCandidate()
{
    if (!m_currentDocumentFind->candidate())
        return;
    if (isVisible()) {
        openToolBar(Highlight);
        return;
    }
    hide();
    m_currentDocumentFind->acceptCandidate();
}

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

void FindToolBar::writeSettings()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup("Find");
    settings->beginGroup("FindToolBar");
    writeFindFlags(settings, m_findFlags);
    settings->endGroup();
    settings->endGroup();
}

void FindToolBar::readSettings()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup("Find");
    settings->beginGroup("FindToolBar");
    const FindFlags flags = readFindFlags(settings);
    settings->endGroup();
    settings->endGroup();
    m_findFlags = flags;
    findFlagsChanged();
}

void FindToolBar::setBackward(bool backward)
{
    m_findFlags.setFlag(FindBackward, backward);
}

void FindToolBar::setFindFlag(FindFlag flag, bool enabled)
{
    const bool hasFlag = hasFindFlag(flag);
    if ((hasFlag && enabled) || (!hasFlag && !enabled))
        return;
    m_findFlags.setFlag(flag, enabled);
    if (flag != FindBackward)
        findFlagsChanged();
}

bool FindToolBar::hasFindFlag(FindFlag flag) const
{
    return m_findFlags & flag;
}

FindFlags FindToolBar::effectiveFindFlags() const
{
    FindFlags supportedFlags;
    bool supportsReplace = true;
    if (m_currentDocumentFind->isEnabled()) {
        supportedFlags = m_currentDocumentFind->supportedFindFlags();
        supportsReplace = m_currentDocumentFind->supportsReplace();
    } else {
        supportedFlags = FindFlags(0xFFFFFF);
    }
    if (!supportsReplace || (m_findFlags & FindRegularExpression))
        supportedFlags &= ~FindPreserveCase;
    return supportedFlags & m_findFlags;
}

void FindToolBar::setCaseSensitive(bool sensitive)
{
    setFindFlag(FindCaseSensitive, sensitive);
}

void FindToolBar::setWholeWord(bool wholeOnly)
{
    setFindFlag(FindWholeWords, wholeOnly);
}

void FindToolBar::setRegularExpressions(bool regexp)
{
    setFindFlag(FindRegularExpression, regexp);
}

void FindToolBar::setPreserveCase(bool preserveCase)
{
    setFindFlag(FindPreserveCase, preserveCase);
}

void FindToolBar::useLightCloseIcon(bool lightColored)
{
    m_ui->close->setIcon(Utils::ImageCache::icon(
        lightColored ? QLatin1String(":/core/images/darkclose.png")
                     : QLatin1String(":/core/images/button_close.png")));
}

} // namespace Core::Internal
