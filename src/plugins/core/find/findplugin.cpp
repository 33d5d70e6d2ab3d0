/*
 * Keeps the state that find and replace share and connects it to menus, settings and filters.
 * initialize() builds the menus and helper objects, then extensionsInitialized() turns each
 * registered filter into a menu action and loads the settings, so the two must run in that order.
 * A triggered action leads through openFindFilter() to openAdvancedFind(), which fills the lazily
 * made find window and shows a new search page. Histories live twice, as a string list for the
 * settings and as a model for completers, and updateCompletion() changes both together. The free
 * functions at the end translate and store the flags.
 */
#include "findplugin.h"

#include "currentdocumentfind.h"
#include "findtoolbar.h"
#include "findtoolbaractions.h"
#include "findtoolwindow.h"
#include "ifindfilter.h"
#include "searchresultwindow.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/orbassert.h>

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QSettings>
#include <QStringListModel>

namespace Core {

using namespace Internal;

// Applies to the find and the replace history separately.
static const int MaxHistoryEntries = 50;

struct FindPluginPrivate
{
    // The models are children of the plugin, not of this struct. They outlive "delete d" and go
    // when the QObject base of the plugin is destroyed.
    explicit FindPluginPrivate(FindPlugin *q)
        : findCompletionModel(new QStringListModel(q))
        , replaceCompletionModel(new QStringListModel(q))
    {
    }

    static FindPlugin *m_instance;

    // Finds the menu action for the filter that sent a signal; filled by registerFilterActions().
    QMap<IFindFilter *, QAction *> filterActions;
    CurrentDocumentFind *currentDocumentFind = nullptr;
    // The find bar's commands; the bar is made when one first needs it.
    FindToolBarActions *findToolBarActions = nullptr;
    // Made when the advanced find is first opened.
    FindToolWindow *findDialog = nullptr;
    // Also registered with the PluginManager from initialize() until the destructor.
    SearchResultWindow *searchResultWindow = nullptr;
    QList<IFindFilter *> findFilters;
    // The scope the advanced find shows first, kept while it is not made.
    QString currentFilterId;
    FindFlags findFlags;
    QStringListModel *findCompletionModel;
    QStringListModel *replaceCompletionModel;
    // Newest entry first, without duplicates once updateCompletion() has handled the text.
    QStringList findHistory;
    QStringList replaceHistory;
    QAction *openFindDialogAction = nullptr;
};

FindPlugin *FindPluginPrivate::m_instance = nullptr;

FindPlugin::FindPlugin()
    : d(new FindPluginPrivate(this))
{
    // A second object leaves the first one in place as the instance, and the destructor clears the
    // pointer only for the object that set it.
    ORB_ASSERT(!FindPluginPrivate::m_instance, return);
    FindPluginPrivate::m_instance = this;
}

FindPlugin::~FindPlugin()
{
    if (FindPluginPrivate::m_instance == this)
        FindPluginPrivate::m_instance = nullptr;
    delete d->currentDocumentFind;
    delete d->findToolBarActions;
    delete d->findDialog;
    if (d->searchResultWindow) {
        // Taken out of the PluginManager before it is deleted, so that no lookup there can return
        // a dangling pointer.
        ExtensionSystem::PluginManager::removeObject(d->searchResultWindow);
        delete d->searchResultWindow;
    }
    delete d;
}

FindPlugin *FindPlugin::instance()
{
    return FindPluginPrivate::m_instance;
}

// The order counts: the find bar's actions receive currentDocumentFind, so it has to exist before
// them. createMenus() also makes openFindDialogAction, which registerFilterActions() later uses
// without a null check.
void FindPlugin::initialize()
{
    createMenus();
    d->currentDocumentFind = new CurrentDocumentFind;
    d->findToolBarActions = new FindToolBarActions(this, d->currentDocumentFind);
    // Passes a way to get the find window instead of the window itself, so it isn't created at
    // start-up.
    d->searchResultWindow = new SearchResultWindow([this] { return findDialog(); });
    ExtensionSystem::PluginManager::addObject(d->searchResultWindow);
    connect(ICore::instance(), &ICore::saveSettingsRequested, this, &FindPlugin::writeSettings);
}

// Filters come before settings, because readSettings() hands the settings to the filters collected
// in findFilters. With the order reversed that list would still be empty and no filter would get
// its stored values.
void FindPlugin::extensionsInitialized()
{
    registerFilterActions();
    readSettings();
}

// Asks for the existing bar, so that shutting down doesn't create one. The bar is hidden and
// detached from its parent, and thus isn't destroyed along with the window that shows it.
void FindPlugin::aboutToShutdown()
{
    if (FindToolBar *bar = d->findToolBarActions ? d->findToolBarActions->existingToolBar()
                                                 : nullptr) {
        bar->setVisible(false);
        bar->setParent(nullptr);
    }
    if (d->currentDocumentFind)
        d->currentDocumentFind->removeConnections();
}

// Depends on sender(), so it works as a slot of a filter's signal and not as a plain call. Besides
// the filter's own action it updates the general "Open Advanced Find..." action, which stays
// enabled as long as at least one filter is. With two filters, disabling one leaves it on and
// disabling both turns it off.
void FindPlugin::filterChanged()
{
    auto changedFilter = qobject_cast<IFindFilter *>(sender());
    QAction *action = d->filterActions.value(changedFilter);
    ORB_ASSERT(changedFilter, return);
    ORB_ASSERT(action, return);
    action->setEnabled(changedFilter->isEnabled());
    bool haveEnabledFilters = false;
    for (const IFindFilter *filter : d->filterActions.keys()) {
        if (filter->isEnabled()) {
            haveEnabledFilters = true;
            break;
        }
    }
    d->openFindDialogAction->setEnabled(haveEnabledFilters);
}

void FindPlugin::displayNameChanged()
{
    auto changedFilter = qobject_cast<IFindFilter *>(sender());
    QAction *action = d->filterActions.value(changedFilter);
    ORB_ASSERT(changedFilter, return);
    ORB_ASSERT(action, return);
    // The same indent as in registerFilterActions(), so a renamed filter stays aligned with the
    // others.
    action->setText(QLatin1String("    ") + changedFilter->displayName());
    if (d->findDialog)
        d->findDialog->updateFindFilterNames();
}

// Serves the filter actions and the general one. The general action carries no data, so value()
// yields a null filter, and openAdvancedFind() gets null for "no particular scope".
void FindPlugin::openFindFilter()
{
    auto action = qobject_cast<QAction *>(sender());
    ORB_ASSERT(action, return);
    openAdvancedFind(action->data().value<IFindFilter *>());
}

void FindPlugin::openAdvancedFind(IFindFilter *filter)
{
    // Before initialize() has run there is neither a document find nor a result window to use.
    if (!d->currentDocumentFind)
        return;
    // The candidate is accepted before the text is read, so that the text comes from the find
    // support that is current afterwards.
    d->currentDocumentFind->acceptCandidate();
    const QString currentFindString = d->currentDocumentFind->isEnabled()
            ? d->currentDocumentFind->currentFindString() : QString();
    // An empty string leaves the search text of the window as it is.
    if (!currentFindString.isEmpty())
        findDialog()->setFindText(currentFindString);
    findDialog()->setCurrentFilter(filter);
    d->searchResultWindow->popupNewSearchPage();
}

// Creates the window on first use and catches up on what happened before: it gets the filters
// already collected and the scope read from the settings. Filters must be set before
// selectFilter(), which looks for one of them by id. Later changes reach an existing window
// directly from registerFilterActions() and readSettings().
FindToolWindow *FindPlugin::findDialog()
{
    if (!d->findDialog) {
        d->findDialog = new FindToolWindow(this);
        d->findDialog->setFindFilters(d->findFilters);
        d->findDialog->selectFilter(d->currentFilterId);
    }
    return d->findDialog;
}

void FindPlugin::showFindToolBar(FindDirection direction)
{
    if (!d->findToolBarActions)
        return;
    FindToolBar *bar = d->findToolBarActions->toolBar();
    bar->setBackward(direction == BackwardDirection);
    bar->openToolBar(FindToolBar::OpenAll);
}

// The groups are appended first because the separators and the submenu are placed into them by id.
// If there is no Edit menu, the find menu is still created and its commands registered, but it
// isn't attached there.
void FindPlugin::createMenus()
{
    ActionContainer *medit = ActionManager::actionContainer("Vortane.Menu.Edit");
    ActionContainer *mfind = ActionManager::createMenu("Find.FindMenu");
    if (medit)
        medit->addMenu(mfind, "Vortane.Group.Edit.Find");
    mfind->menu()->setTitle(tr("&Find/Replace"));
    const Context globalContext("Global Context");
    mfind->appendGroup("Find.FindMenu.CurrentDocument");
    mfind->appendGroup("Find.FindMenu.Filters");
    mfind->appendGroup("Find.FindMenu.Flags");
    mfind->appendGroup("Find.FindMenu.Actions");
    mfind->addSeparator(globalContext, "Find.FindMenu.Flags");
    mfind->addSeparator(globalContext, "Find.FindMenu.Actions");

    ActionContainer *mfindadvanced = ActionManager::createMenu("Find.FindAdvancedMenu");
    mfindadvanced->menu()->setTitle(tr("Advanced Find"));
    mfind->addMenu(mfindadvanced, "Find.FindMenu.Filters");
    d->openFindDialogAction = new QAction(tr("Open Advanced Find..."), this);
    d->openFindDialogAction->setIconText(tr("Advanced..."));
    Command *cmd = ActionManager::registerAction(d->openFindDialogAction, "Find.Dialog",
                                                 globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+Shift+F")));
    mfindadvanced->addAction(cmd);
    connect(d->openFindDialogAction, &QAction::triggered, this, &FindPlugin::openFindFilter);
}

// Takes the filters registered at this moment; one that is added later gets no action, since this
// runs once from extensionsInitialized(). Each filter gets an action that carries the filter's
// pointer as data, which openFindFilter() reads back, and a command whose id ends in the filter's
// id, so those ids must be unique.
void FindPlugin::registerFilterActions()
{
    const QList<IFindFilter *> findInterfaces
        = ExtensionSystem::PluginManager::objectsOfType<IFindFilter>();
    ActionContainer *mfindadvanced = ActionManager::actionContainer("Find.FindAdvancedMenu");
    const Context globalContext("Global Context");
    d->filterActions.clear();
    bool haveEnabledFilters = false;
    for (IFindFilter *filter : findInterfaces) {
        auto action = new QAction(QLatin1String("    ") + filter->displayName(), this);
        const bool isEnabled = filter->isEnabled();
        if (isEnabled)
            haveEnabledFilters = true;
        action->setEnabled(isEnabled);
        action->setData(QVariant::fromValue(filter));
        Command *cmd = ActionManager::registerAction(
            action, Id("FindFilter.").withSuffix(filter->id()), globalContext);
        cmd->setDefaultKeySequence(filter->defaultShortcut());
        cmd->setAttribute(Command::CA_UpdateText);
        if (mfindadvanced)
            mfindadvanced->addAction(cmd);
        d->filterActions.insert(filter, action);
        connect(action, &QAction::triggered, this, &FindPlugin::openFindFilter);
        connect(filter, &IFindFilter::enabledChanged, this, &FindPlugin::filterChanged);
        connect(filter, &IFindFilter::displayNameChanged, this, &FindPlugin::displayNameChanged);
    }
    d->findFilters = findInterfaces;
    if (d->findDialog)
        d->findDialog->setFindFilters(findInterfaces);
    d->openFindDialogAction->setEnabled(haveEnabledFilters);
}

FindFlags FindPlugin::findFlags() const
{
    return d->findFlags;
}

bool FindPlugin::hasFindFlag(FindFlag flag) const
{
    return d->findFlags & flag;
}

// Does nothing if the flag already has the wanted value, so listeners hear of real changes only. A
// change of FindBackward is stored without a signal.
void FindPlugin::setFindFlag(FindFlag flag, bool enabled)
{
    const bool hasFlag = hasFindFlag(flag);
    if ((hasFlag && enabled) || (!hasFlag && !enabled))
        return;
    d->findFlags.setFlag(flag, enabled);
    if (flag != FindBackward)
        emit findFlagsChanged();
}

void FindPlugin::setCaseSensitive(bool sensitive)
{
    setFindFlag(FindCaseSensitive, sensitive);
}

void FindPlugin::setWholeWord(bool wholeOnly)
{
    setFindFlag(FindWholeWords, wholeOnly);
}

void FindPlugin::setBackward(bool backward)
{
    setFindFlag(FindBackward, backward);
}

void FindPlugin::setRegularExpression(bool regExp)
{
    setFindFlag(FindRegularExpression, regExp);
}

void FindPlugin::setPreserveCase(bool preserveCase)
{
    setFindFlag(FindPreserveCase, preserveCase);
}

// Filters write inside the "Find" group, so their keys share it with the ones here. The group is
// closed before the find bar's actions and the result window save, and these start from the group
// that was current before.
void FindPlugin::writeSettings()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup("Find");
    writeFindFlags(settings, d->findFlags);
    settings->setValue("FindStrings", d->findHistory);
    settings->setValue("ReplaceStrings", d->replaceHistory);
    // The window knows the user's latest choice; if it was never opened, the id that was read at
    // start-up is written back unchanged.
    settings->setValue("CurrentFilter",
                       d->findDialog ? d->findDialog->currentFilterId() : d->currentFilterId);
    for (IFindFilter *filter : qAsConst(d->findFilters))
        filter->writeSettings(settings);
    settings->endGroup();
    if (d->findToolBarActions)
        d->findToolBarActions->writeSettings();
    if (d->searchResultWindow)
        d->searchResultWindow->saveExpandSetting();
}

// Mirrors writeSettings(), including the point where the group ends. The stored scope goes into
// currentFilterId as well as to an existing window, because findDialog() needs it when the window
// is made later.
void FindPlugin::readSettings()
{
    QSettings *settings = ICore::settings();
    settings->beginGroup("Find");
    // Set without a signal per flag; one follows at the end.
    d->findFlags = readFindFlags(settings);
    d->findHistory = settings->value("FindStrings").toStringList();
    d->replaceHistory = settings->value("ReplaceStrings").toStringList();
    d->findCompletionModel->setStringList(d->findHistory);
    d->replaceCompletionModel->setStringList(d->replaceHistory);
    d->currentFilterId = settings->value("CurrentFilter").toString();
    for (IFindFilter *filter : qAsConst(d->findFilters))
        filter->readSettings(settings);
    settings->endGroup();
    if (d->findDialog)
        d->findDialog->selectFilter(d->currentFilterId);
    if (d->findToolBarActions)
        d->findToolBarActions->readSettings();
    emit findFlagsChanged();
}

// Moves the text to the front instead of adding it twice, then trims the oldest entries. With 50
// entries stored, a new text makes 51 and the last is dropped, while a known text is removed first
// and the count stays at 50. The comparison is case sensitive, so "Foo" and "foo" are separate
// entries. Empty text is ignored.
static void updateCompletion(const QString &text, QStringList &completions,
                             QStringListModel *model)
{
    if (text.isEmpty())
        return;
    completions.removeAll(text);
    completions.prepend(text);
    while (completions.size() > MaxHistoryEntries)
        completions.removeLast();
    model->setStringList(completions);
}

void FindPlugin::updateFindCompletion(const QString &text)
{
    updateCompletion(text, d->findHistory, d->findCompletionModel);
}

void FindPlugin::updateReplaceCompletion(const QString &text)
{
    updateCompletion(text, d->replaceHistory, d->replaceCompletionModel);
}

QStringListModel *FindPlugin::findCompletionModel() const
{
    return d->findCompletionModel;
}

QStringListModel *FindPlugin::replaceCompletionModel() const
{
    return d->replaceCompletionModel;
}

// Regular expression and preserve case have no counterpart and are dropped without notice, so
// callers must handle them on their own. For example, FindBackward | FindRegularExpression returns
// just QTextDocument::FindBackward.
QTextDocument::FindFlags textDocumentFlagsForFindFlags(FindFlags flags)
{
    QTextDocument::FindFlags textDocFlags;
    if (flags & FindBackward)
        textDocFlags |= QTextDocument::FindBackward;
    if (flags & FindCaseSensitive)
        textDocFlags |= QTextDocument::FindCaseSensitively;
    if (flags & FindWholeWords)
        textDocFlags |= QTextDocument::FindWholeWords;
    return textDocFlags;
}

// The one table for reading and writing, which keeps both in step. The strings are keys in stored
// settings: renaming one makes its saved value read as false. A new FindFlag needs an entry here
// to be remembered.
static const QList<QPair<FindFlag, const char *>> &flagKeys()
{
    static const QList<QPair<FindFlag, const char *>> keys = {
        {FindBackward, "Backward"},
        {FindCaseSensitive, "CaseSensitively"},
        {FindWholeWords, "WholeWords"},
        {FindRegularExpression, "RegularExpression"},
        {FindPreserveCase, "PreserveCase"}};
    return keys;
}

FindFlags readFindFlags(QSettings *settings)
{
    FindFlags flags;
    for (const auto &key : flagKeys())
        flags.setFlag(key.first, settings->value(QLatin1String(key.second), false).toBool());
    return flags;
}

void writeFindFlags(QSettings *settings, FindFlags flags)
{
    for (const auto &key : flagKeys())
        settings->setValue(QLatin1String(key.second), bool(flags & key.first));
}

} // namespace Core
