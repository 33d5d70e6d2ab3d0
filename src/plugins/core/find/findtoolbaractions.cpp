/*
 * Registers the find commands globally and keeps the find flags, so that both work without a bar.
 * A triggered command goes through toolBar(), which builds the bar on first use, and then calls
 * the matching bar method. Signals from CurrentDocumentFind refresh the enabled states: a new
 * candidate affects the commands, a changed current find affects commands and flags. The stored
 * flags are the single source for the checkable actions, the settings and the effective flags, and
 * a change to them spreads through findFlagsChanged().
 */
#include "findtoolbaractions.h"

#include "currentdocumentfind.h"
#include "findplugin.h"
#include "findtoolbar.h"
#include "findtoolbarplaceholder.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>

#include <utils/imagecache.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSettings>

namespace Core::Internal {

// Registers `action` for `id` in the global context and puts it into the
// find menu.
static Command *registerGlobal(QAction *action, Id id, Id group,
                               const QKeySequence &key = QKeySequence())
{
    Command *cmd = ActionManager::registerAction(action, id, Context("Global Context"));
    // Without a key the command's default is left untouched, as for Replace, Replace All and the
    // flags.
    if (!key.isEmpty())
        cmd->setDefaultKeySequence(key);
    // If the menu does not exist, the command is still registered and only lacks its menu entry.
    if (ActionContainer *mfind = ActionManager::actionContainer("Find.FindMenu"))
        mfind->addAction(cmd, group);
    return cmd;
}

FindToolBarActions::FindToolBarActions(FindPlugin *plugin,
                                       CurrentDocumentFind *currentDocumentFind)
    : m_plugin(plugin)
    , m_currentDocumentFind(currentDocumentFind)
{
    // Has to come first: both update methods below use the action pointers without a null check,
    // apart from the one for Enter Find String.
    createActions();
    connect(m_currentDocumentFind, &CurrentDocumentFind::candidateChanged,
            this, &FindToolBarActions::adaptToCandidate);
    connect(m_currentDocumentFind, &CurrentDocumentFind::changed,
            this, &FindToolBarActions::updateGlobalActions);
    connect(m_currentDocumentFind, &CurrentDocumentFind::changed,
            this, &FindToolBarActions::updateFlagActions);
    // The signals report later changes only, so the initial states are set by hand. No settings
    // have been read yet, so every flag shows as unchecked.
    updateGlobalActions();
    updateFlagActions();
}

FindToolBarActions::~FindToolBarActions()
{
    // The guarded pointer is null if the bar was never made or is already destroyed, and deleting
    // null does nothing.
    delete m_toolBar;
}

FindToolBar *FindToolBarActions::toolBar()
{
    // The pointer also turns null when the bar is destroyed elsewhere, in which case the next
    // command builds a new one. Use existingToolBar() or m_toolBar where a bar should not be
    // created as a side effect.
    if (!m_toolBar) {
        m_toolBar = new FindToolBar(this, m_plugin, m_currentDocumentFind);
        auto context = new IContext(m_toolBar);
        // The context has its widget and id before it is registered with ICore.
        context->setWidget(m_toolBar);
        context->setContext(Context("Find.ToolBar"));
        ICore::addContextObject(context);
    }
    return m_toolBar;
}

void FindToolBarActions::createActions()
{
    const Id currentDocumentGroup = "Find.FindMenu.CurrentDocument";
    const Id actionsGroup = "Find.FindMenu.Actions";
    // Every command but the flags needs the bar; it is made then.
    const auto onTrigger = [this](QAction *action, void (FindToolBar::*slot)()) {
        // toolBar() is called inside the lambda, at trigger time. Calling it while connecting
        // would build the bar during startup.
        connect(action, &QAction::triggered, this, [this, slot] { (toolBar()->*slot)(); });
    };

    m_findInDocumentAction = new QAction(Utils::ImageCache::themeIcon("edit-find-replace",
                                                                      QString()),
                                         tr("Find/Replace"), this);
    registerGlobal(m_findInDocumentAction, "Find.FindInCurrentDocument", currentDocumentGroup,
                   QKeySequence::Find);
    // Connected by hand because openFind() takes a bool and does not fit the pointer type of
    // onTrigger. The call uses its default, so the bar takes the focus.
    connect(m_findInDocumentAction, &QAction::triggered, this, [this] { toolBar()->openFind(); });

    // Only a clipboard with a find buffer has a use for this command.
    if (QApplication::clipboard()->supportsFindBuffer()) {
        // Elsewhere this pointer stays null, which is why updateGlobalActions() tests it first.
        m_enterFindStringAction = new QAction(tr("Enter Find String"), this);
        registerGlobal(m_enterFindStringAction, "Find.EnterFindString", actionsGroup,
                       QKeySequence(tr("Ctrl+E")));
        onTrigger(m_enterFindStringAction, &FindToolBar::putSelectionToFindClipboard);
    }

    m_findNextAction = new QAction(tr("Find Next"), this);
    registerGlobal(m_findNextAction, "Find.FindNext", actionsGroup, QKeySequence::FindNext);
    onTrigger(m_findNextAction, &FindToolBar::invokeGlobalFindNext);

    m_findPreviousAction = new QAction(tr("Find Previous"), this);
    registerGlobal(m_findPreviousAction, "Find.FindPrevious", actionsGroup,
                   QKeySequence::FindPrevious);
    onTrigger(m_findPreviousAction, &FindToolBar::invokeGlobalFindPrevious);

    m_findNextSelectedAction = new QAction(tr("Find Next (Selected)"), this);
    registerGlobal(m_findNextSelectedAction, "Find.FindNextSelected", actionsGroup,
                   QKeySequence(tr("Ctrl+F3")));
    onTrigger(m_findNextSelectedAction, &FindToolBar::findNextSelected);

    m_findPreviousSelectedAction = new QAction(tr("Find Previous (Selected)"), this);
    registerGlobal(m_findPreviousSelectedAction, "Find.FindPreviousSelected", actionsGroup,
                   QKeySequence(tr("Ctrl+Shift+F3")));
    onTrigger(m_findPreviousSelectedAction, &FindToolBar::findPreviousSelected);

    m_replaceAction = new QAction(tr("Replace"), this);
    registerGlobal(m_replaceAction, "Find.Replace", actionsGroup);
    onTrigger(m_replaceAction, &FindToolBar::invokeGlobalReplace);

    // A single ampersand would mark a mnemonic in the menu, so it is doubled to show one.
    m_replaceNextAction = new QAction(tr("Replace && Find"), this);
    registerGlobal(m_replaceNextAction, "Find.ReplaceNext", actionsGroup,
                   QKeySequence(tr("Ctrl+=")));
    onTrigger(m_replaceNextAction, &FindToolBar::invokeGlobalReplaceNext);

    m_replacePreviousAction = new QAction(tr("Replace && Find Previous"), this);
    registerGlobal(m_replacePreviousAction, "Find.ReplacePrevious", actionsGroup);
    onTrigger(m_replacePreviousAction, &FindToolBar::invokeGlobalReplacePrevious);

    m_replaceAllAction = new QAction(tr("Replace All"), this);
    registerGlobal(m_replaceAllAction, "Find.ReplaceAll", actionsGroup);
    onTrigger(m_replaceAllAction, &FindToolBar::invokeGlobalReplaceAll);

    // Makes a checkable action whose state mirrors one bit of m_findFlags. Toggling it stores the
    // bit through setFindFlag(), and updateFlagActions() copies the bit back to the action.
    const auto flagAction = [this](const QString &text, const char *icon, Id id,
                                   FindFlag flag) {
        auto action = new QAction(Utils::ImageCache::icon(QLatin1String(icon)), text, this);
        action->setCheckable(true);
        action->setChecked(false);
        registerGlobal(action, id, "Find.FindMenu.Flags");
        // The signal toggled is also emitted when code calls setChecked(), so this runs during
        // updateFlagActions() too. By then the stored bit already equals the new state, and
        // setFindFlag() returns at once instead of looping.
        connect(action, &QAction::toggled, this,
                [this, flag](bool on) { setFindFlag(flag, on); });
        return action;
    };
    m_caseSensitiveAction = flagAction(tr("Case Sensitive"),
                                       ":/find/images/casesensitively.png",
                                       "Find.CaseSensitive", FindCaseSensitive);
    m_wholeWordAction = flagAction(tr("Whole Words Only"), ":/find/images/wholewords.png",
                                   "Find.WholeWords", FindWholeWords);
    m_regularExpressionAction = flagAction(tr("Use Regular Expressions"),
                                           ":/find/images/regexp.png",
                                           "Find.RegularExpressions", FindRegularExpression);
    m_preserveCaseAction = flagAction(tr("Preserve Case when Replacing"),
                                      ":/find/images/preservecase.png", "Find.PreserveCase",
                                      FindPreserveCase);
}

// The commands follow every new candidate, but the current find follows only if the focus belongs
// to the placeholder that is current. Otherwise the search target stays as it was while the focus
// is elsewhere.
void FindToolBarActions::adaptToCandidate()
{
    updateGlobalActions();
    if (FindToolBar::placeHolderForFocus() != FindToolBarPlaceHolder::current())
        return;
    // Accepted before highlighting, so that the bar highlights in the new target and not in the
    // previous one.
    m_currentDocumentFind->acceptCandidate();
    if (m_toolBar)
        m_toolBar->highlightAll();
}

// Works from the candidate, not from the accepted current find: a command should be available as
// soon as something searchable has the focus. Replace commands also need the candidate to support
// replacing.
void FindToolBarActions::updateGlobalActions()
{
    IFindSupport *candidate = m_currentDocumentFind->candidate();
    const bool enabled = candidate != nullptr;
    const bool replaceEnabled = enabled && candidate->supportsReplace();
    // With the focus in the bar's own edit there may be no candidate, yet the command has to stay
    // usable. The bar is tested for null first, since it may not exist.
    m_findInDocumentAction->setEnabled(enabled || (m_toolBar && m_toolBar->hasFocusedEdit()));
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

// Unlike the commands, the flags follow the current find. With none enabled, the supported set is
// empty and all four actions are disabled.
void FindToolBarActions::updateFlagActions()
{
    const bool enabled = m_currentDocumentFind->isEnabled();
    const bool replaceEnabled = enabled && m_currentDocumentFind->supportsReplace();
    const FindFlags supportedFlags = enabled ? m_currentDocumentFind->supportedFindFlags()
                                             : FindFlags();
    // The check mark shows the stored flag even where the target does not support it. A disabled
    // action can therefore stay checked, and the choice is back in force with the next target that
    // supports it.
    const auto show = [this, supportedFlags](QAction *action, FindFlag flag) {
        if (action->isChecked() != hasFindFlag(flag))
            action->setChecked(hasFindFlag(flag));
        action->setEnabled(supportedFlags & flag);
    };
    show(m_wholeWordAction, FindWholeWords);
    show(m_caseSensitiveAction, FindCaseSensitive);
    show(m_regularExpressionAction, FindRegularExpression);
    show(m_preserveCaseAction, FindPreserveCase);
    // Narrows what show() has just set, so it has to come after it. Preserving case needs replace
    // support and is not offered together with regular expressions.
    m_preserveCaseAction->setEnabled(m_preserveCaseAction->isEnabled()
                                     && !hasFindFlag(FindRegularExpression) && replaceEnabled);
}

void FindToolBarActions::setFindFlag(FindFlag flag, bool enabled)
{
    // Ends the round trip between stored flags and actions: a value that is already set causes no
    // further update.
    if (hasFindFlag(flag) == enabled)
        return;
    m_findFlags.setFlag(flag, enabled);
    // The direction has no action among the flags here, so changing it is stored without
    // refreshing the actions or the bar.
    if (flag != FindBackward)
        findFlagsChanged();
}

// Gives the flags to use for a search now: the stored ones, less those that do not apply. The
// stored set is not altered. With regular expression and preserve case both stored, only the first
// is returned, and preserve case returns once regular expressions are switched off.
FindFlags FindToolBarActions::effectiveFindFlags() const
{
    FindFlags supportedFlags;
    bool supportsReplace = true;
    if (m_currentDocumentFind->isEnabled()) {
        supportedFlags = m_currentDocumentFind->supportedFindFlags();
        supportsReplace = m_currentDocumentFind->supportsReplace();
    } else {
        // With no target to ask, the mask lets the stored flags through, and supportsReplace keeps
        // its initial true.
        supportedFlags = FindFlags(0xFFFFFF);
    }
    if (!supportsReplace || (m_findFlags & FindRegularExpression))
        supportedFlags &= ~FindPreserveCase;
    return supportedFlags & m_findFlags;
}

// The actions are brought in line before the bar is told. A bar that does not exist yet is not
// created for this.
void FindToolBarActions::findFlagsChanged()
{
    updateFlagActions();
    if (m_toolBar)
        m_toolBar->findFlagsChanged();
}

void FindToolBarActions::writeSettings()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup("Find");
    settings->beginGroup("FindToolBar");
    // Writes the stored flags, not the effective ones, so what the current target happens to
    // support does not affect what is remembered.
    writeFindFlags(settings, m_findFlags);
    settings->endGroup();
    settings->endGroup();
}

void FindToolBarActions::readSettings()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup("Find");
    settings->beginGroup("FindToolBar");
    const FindFlags flags = readFindFlags(settings);
    // Both groups are closed before findFlagsChanged() runs, because the settings object is shared
    // and code called from there would otherwise read and write inside them.
    settings->endGroup();
    settings->endGroup();
    // Assigned in one step rather than through setFindFlag(), so the actions and the bar are
    // updated once for the whole set.
    m_findFlags = flags;
    findFlagsChanged();
}

} // namespace Core::Internal
