#include "locator.h"

#include "directoryfilter.h"
#include "executefilter.h"
#include "externaltoolsfilter.h"
#include "filesystemfilter.h"
#include "locatorfiltersfilter.h"
#include "locatormanager.h"
#include "locatorsettingspage.h"
#include "locatorwidget.h"
#include "opendocumentsfilter.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager_p.h>
#include <core/icore.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <core/settingsdatabase.h>
#include <core/statusbarwidget.h>

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>

#include <utils/multitask.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <limits>

namespace Core {
namespace Internal {

namespace {

const char settingsGroup[] = "QuickOpen";
const char refreshIntervalKey[] = "RefreshInterval";
const char customFiltersGroup[] = "CustomFilters";
const char locateCommandId[] = "Vortane.Locate";
const char openCommandId[] = "Vortane.Open";

// "directory10" comes after "directory9"; the keys' text order would put it
// after "directory1" and shuffle the filters of a long list.
QStringList customFilterKeysInOrder(QStringList keys)
{
    const auto number = [](const QString &key) {
        bool ok = false;
        const qlonglong n = key.midRef(int(sizeof("directory")) - 1).toLongLong(&ok);
        return key.startsWith(QLatin1String("directory")) && ok ? n : -1;
    };
    std::stable_sort(keys.begin(), keys.end(), [&number](const QString &a, const QString &b) {
        const qlonglong na = number(a);
        const qlonglong nb = number(b);
        if ((na < 0) != (nb < 0))
            return nb < 0;
        if (na != nb)
            return na < nb;
        return a < b;
    });
    return keys;
}

// The refresh period in the timer's milliseconds; 0, off, for a count below 1.
// A damaged stored count past what an int of milliseconds holds keeps the largest.
static int refreshMilliseconds(int minutes)
{
    return minutes < 1 ? 0 : qMin(minutes, std::numeric_limits<int>::max() / 60000) * 60000;
}

// Reads the same way from the user settings and from the settings database;
// returns the custom filters it created.
template <typename Store>
QList<ILocatorFilter *> readFilterStates(Store *store, QTimer *refreshTimer,
                                         QList<ILocatorFilter *> *filters)
{
    store->beginGroup(QLatin1String(settingsGroup));
    refreshTimer->setInterval(
        refreshMilliseconds(store->value(QLatin1String(refreshIntervalKey), 60).toInt()));
    for (ILocatorFilter *filter : qAsConst(*filters)) {
        const QString key = filter->id().toString();
        if (store->contains(key)) {
            const QByteArray state = store->value(key).toByteArray();
            if (!state.isEmpty())
                filter->restoreState(state);
        }
    }
    QList<ILocatorFilter *> customFilters;
    store->beginGroup(QLatin1String(customFiltersGroup));
    int count = 0;
    for (const QString &key : customFilterKeysInOrder(store->childKeys())) {
        ++count;
        auto filter = new DirectoryFilter(Id("Locator.CustomFilter").withSuffix(count));
        filter->restoreState(store->value(key).toByteArray());
        filters->append(filter);
        customFilters.append(filter);
    }
    store->endGroup();
    store->endGroup();
    return customFilters;
}

QString nativeKeySequence(const char *commandId)
{
    Command *command = ActionManager::command(commandId);
    return command ? command->keySequence().toString(QKeySequence::NativeText) : QString();
}

} // namespace

void waitDeliveringQueuedCalls(const std::function<bool()> &running)
{
    while (running()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QThread::msleep(1);
    }
}

Locator::Locator()
{
    m_refreshTimer.setSingleShot(false);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { refresh(); });
}

Locator::~Locator()
{
    // Running refreshes and the widget's running search read the filters
    // deleted below.
    endRunningWork();
    delete m_locatorWidget;
    if (m_corePlugin) {
        const QList<QObject *> owned = {m_openDocumentsFilter, m_fileSystemFilter, m_executeFilter,
                                        m_externalToolsFilter, m_settingsPage};
        for (QObject *object : owned)
            m_corePlugin->removeObject(object);
        qDeleteAll(owned);
    }
    qDeleteAll(m_customFilters);
}

void Locator::endRunningWork()
{
    for (QFuture<void> &task : m_refreshTasks)
        task.cancel();
    waitDeliveringQueuedCalls([this] {
        return std::any_of(m_refreshTasks.cbegin(), m_refreshTasks.cend(),
                           [](const QFuture<void> &task) { return !task.isFinished(); });
    });
    m_refreshTasks.clear();
    if (m_locatorWidget)
        m_locatorWidget->endRunningSearch();
}

void Locator::initialize(ExtensionSystem::IPlugin *corePlugin)
{
    m_corePlugin = corePlugin;

    m_settingsPage = new LocatorSettingsPage(this);
    m_corePlugin->addObject(m_settingsPage);

    // Starts out disabled.
    m_locatorWidget = new LocatorWidget(this);

    auto view = new StatusBarWidget;
    view->setWidget(m_locatorWidget);
    view->setContext(Context("LocatorWidget"));
    view->setPosition(0);
    m_corePlugin->addAutoReleasedObject(view);

    auto action = new QAction(m_locatorWidget->windowIcon(), m_locatorWidget->windowTitle(), this);
    Command *cmd = ActionManager::registerAction(action, locateCommandId,
                                                 Context("Global Context"));
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+K")));
    connect(action, &QAction::triggered, this, &Locator::openLocator);
    connect(cmd, &Command::keySequenceChanged, this,
            QOverload<>::of(&Locator::updatePlaceholderText));
    updatePlaceholderText(cmd);
    if (ActionContainer *tools = ActionManager::actionContainer("Vortane.Menu.Tools"))
        tools->addAction(cmd);

    auto locatorManager = new LocatorManager(m_locatorWidget);
    ExtensionSystem::PluginManager::addObject(locatorManager);

    m_openDocumentsFilter = new OpenDocumentsFilter;
    m_corePlugin->addObject(m_openDocumentsFilter);
    m_fileSystemFilter = new FileSystemFilter(m_locatorWidget);
    m_corePlugin->addObject(m_fileSystemFilter);
    m_executeFilter = new ExecuteFilter;
    m_corePlugin->addObject(m_executeFilter);
    m_externalToolsFilter = new ExternalToolsFilter;
    m_corePlugin->addObject(m_externalToolsFilter);

    m_corePlugin->addAutoReleasedObject(new LocatorFiltersFilter(this, m_locatorWidget));

    connect(ICore::instance(), &ICore::saveSettingsRequested, this, &Locator::saveSettings);
}

void Locator::extensionsInitialized()
{
    QList<ILocatorFilter *> filters = ExtensionSystem::PluginManager::objectsOfType<ILocatorFilter>();
    std::sort(filters.begin(), filters.end(), [](ILocatorFilter *first, ILocatorFilter *second) {
        if (first->priority() != second->priority())
            return first->priority() < second->priority();
        return first->id().precedesByName(second->id());
    });
    setFilters(filters);

    for (const char *id : {openCommandId, locateCommandId}) {
        if (Command *command = ActionManager::command(id))
            connect(command, &Command::keySequenceChanged, this, &Locator::updateWelcomeText);
    }
    updateWelcomeText();
}

bool Locator::delayedInitialize()
{
    loadSettings();
    return true;
}

void Locator::loadSettings()
{
    QSettings *userSettings = ICore::settings();
    // Older installations kept the group in the user settings file.
    if (userSettings->contains(QLatin1String("QuickOpen/FiltersFilter")))
        setCustomFilters(readFilterStates(userSettings, &m_refreshTimer, &m_filters));
    else
        setCustomFilters(readFilterStates(ICore::settingsDatabase(), &m_refreshTimer, &m_filters));
    userSettings->remove(QLatin1String(settingsGroup));

    m_locatorWidget->rebuildFilterMenu();
    m_locatorWidget->setEnabled(true);
    setRefreshInterval(refreshInterval());
    m_settingsInitialized = true;
}

void Locator::saveSettings()
{
    if (!m_settingsInitialized)
        return;
    SettingsDatabase *settings = ICore::settingsDatabase();
    settings->beginGroup(QLatin1String(settingsGroup));
    settings->remove(QString());
    settings->setValue(QLatin1String(refreshIntervalKey), refreshInterval());
    for (ILocatorFilter *filter : qAsConst(m_filters)) {
        if (!m_customFilters.contains(filter))
            settings->setValue(filter->id().toString(), filter->saveState());
    }
    settings->beginGroup(QLatin1String(customFiltersGroup));
    int i = 0;
    for (ILocatorFilter *filter : qAsConst(m_customFilters)) {
        settings->setValue(QLatin1String("directory") + QString::number(i), filter->saveState());
        ++i;
    }
    settings->endGroup();
    settings->endGroup();
}

LocatorWidget *Locator::locatorWidget() const
{
    return m_locatorWidget;
}

void Locator::openLocator()
{
    m_locatorWidget->show(QString());
}

void Locator::updatePlaceholderText(Command *command)
{
    if (!command)
        command = qobject_cast<Command *>(sender());
    ORB_ASSERT(command, return);
    if (command->keySequence().isEmpty()) {
        m_locatorWidget->setPlaceholderText(tr("Type to locate"));
        return;
    }
    m_locatorWidget->setPlaceholderText(
        tr("Type to locate (%1)").arg(command->keySequence().toString(QKeySequence::NativeText)));
}

QList<ILocatorFilter *> Locator::filters()
{
    return m_filters;
}

QList<ILocatorFilter *> Locator::customFilters()
{
    return m_customFilters;
}

void Locator::setFilters(QList<ILocatorFilter *> f)
{
    m_filters = f;
    updateWelcomeText();
    m_locatorWidget->rebuildFilterMenu();
}

void Locator::setCustomFilters(QList<ILocatorFilter *> filters)
{
    m_customFilters = filters;
}

int Locator::refreshInterval()
{
    return m_refreshTimer.interval() / 60000;
}

void Locator::setRefreshInterval(int interval)
{
    m_refreshTimer.setInterval(refreshMilliseconds(interval));
    if (m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
    else
        m_refreshTimer.stop();
}

void Locator::refresh(QList<ILocatorFilter *> filters)
{
    if (filters.isEmpty())
        filters = m_filters;
    QFuture<void> task = QtConcurrent::run(&ILocatorFilter::refresh, filters);
    m_refreshTasks.erase(std::remove_if(m_refreshTasks.begin(), m_refreshTasks.end(),
                                        [](const QFuture<void> &done) { return done.isFinished(); }),
                         m_refreshTasks.end());
    m_refreshTasks.append(task);
    FutureProgress *progress = ProgressManager::addTask(task, tr("Updating Locator Caches"),
                                                        "Locator.Task.Index");
    connect(progress, &FutureProgress::finished, this, &Locator::saveSettings);
}

void Locator::updateWelcomeText()
{
    const QString classesHint = tr("- type <code>%1&lt;space&gt;&lt;pattern&gt;</code> to jump to a "
                                   "class definition");
    const QString methodsHint = tr("- type <code>%1&lt;space&gt;&lt;pattern&gt;</code> to jump to a "
                                   "function definition");
    QString classesLine;
    QString methodsLine;
    QString fileSystemPrefix;
    const QString subItem = QLatin1String("<div style=\"margin-left: 1em\">%1</div>");
    for (ILocatorFilter *filter : qAsConst(m_filters)) {
        const QString id = filter->id().toString();
        // A prefix is the user's text, shown inside the page's markup.
        const QString prefix = filter->shortcutString().toHtmlEscaped();
        if (id == QLatin1String("Classes"))
            classesLine = subItem.arg(classesHint.arg(prefix));
        else if (id == QLatin1String("Methods"))
            methodsLine = subItem.arg(methodsHint.arg(prefix));
        else if (id == QLatin1String("Files in file system"))
            fileSystemPrefix = prefix;
    }

    const QString text = tr(
        "<html><body style=\"color:#909090; font-size:14px\">"
        "<div align='center'>"
        "<div style=\"font-size:20px\">Open a document</div>"
        "<table><tr><td>"
        "<hr/>"
        "<div style=\"margin-top: 5px\">&bull; File > Open File or Project (%1)</div>"
        "<div style=\"margin-top: 5px\">&bull; File > Recent Files</div>"
        "<div style=\"margin-top: 5px\">&bull; Tools > Locate (%2) and</div>"
        "<div style=\"margin-left: 1em\">- type to open file from any open project</div>"
        "%4"
        "%5"
        "<div style=\"margin-left: 1em\">- type <code>%3&lt;space&gt;&lt;filename&gt;</code> to open "
        "file from file system</div>"
        "<div style=\"margin-left: 1em\">- select one of the other filters for jumping to a "
        "location</div>"
        "<div style=\"margin-top: 5px\">&bull; Drag and drop files here</div>"
        "</td></tr></table>"
        "</div>"
        "</body></html>")
            .arg(nativeKeySequence(openCommandId), nativeKeySequence(locateCommandId),
                 fileSystemPrefix, classesLine, methodsLine);
    EditorManagerPrivate::setPlaceholderText(text);
}

} // namespace Internal
} // namespace Core
