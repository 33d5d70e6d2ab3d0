/*
 * Shows a tab for each registered project and, beneath, the panel chosen by its sub-tab.
 * ProjectPanelCache keeps the projects sorted, and a project's index there is also the index of
 * its tab, so both have to change together: the cache goes first, or m_ignoreChange holds back
 * showProperties while they differ. A sub-tab number counts just the panels that apply, so
 * factoryIndex translates it to a slot in the factory list. Project changes arrive as session
 * manager signals; a tab change arrives in showProperties, which swaps the panel and makes the
 * project the startup project.
 */
#include "projectwindow.h"

#include "doubletabwidget.h"
#include "panelfactory.h"
#include "project.h"
#include "sessionmanager.h"
#include "target.h"

#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

namespace ProjectExplorer {
namespace Internal {

// Per open project, in tab order: which panels apply to it and the panel
// widgets made so far, one slot per factory. Owns those widgets.
class ProjectPanelCache
{
public:
    int count() const { return int(m_entries.size()); }
    // at() throws past the end, so showProperties checks the index against count() first.
    Project *project(int index) const { return m_entries.at(size_t(index)).project; }

    bool isRegistered(Project *project) const { return projectIndex(project) >= 0; }
    void registerProject(Project *project);
    QVector<QWidget *> deregisterProject(Project *project);
    int projectIndex(Project *project) const;
    void sortProjects();
    QStringList panelNames(Project *project) const;
    QWidget *panelWidget(Project *project, int subIndex);
    int refreshSupport(Project *project, int oldSubIndex);
    int factoryIndex(int projectIndex, int subIndex) const;

private:
    // supports[i] and widgets[i] belong to factory i of PanelFactory::factories(). A null widget
    // has not been asked for yet, or its panel does not apply.
    struct Entry
    {
        Project *project = nullptr;
        QVector<bool> supports;
        QVector<QWidget *> widgets;
    };

    // Kept in the order of projectLessThan, which the binary search in registerProject relies on.
    std::vector<Entry> m_entries;
};

// By display name, then by file path, then by address, so that the order is
// total and equal names still sort the same way every time.
static bool projectLessThan(Project *a, Project *b)
{
    const QString nameA = a->displayName();
    const QString nameB = b->displayName();
    if (nameA != nameB)
        return nameA < nameB;
    // Compared by the host's case rule, so paths that differ just in case can come out equal; the
    // address then decides.
    const int byPath = QString::compare(a->projectFilePath().toString(),
                                        b->projectFilePath().toString(),
                                        Utils::HostOsInfo::fileNameCaseSensitivity());
    if (byPath != 0)
        return byPath < 0;
    // std::less orders unrelated pointers consistently, which a bare < does not promise.
    return std::less<Project *>()(a, b);
}

void ProjectPanelCache::registerProject(Project *project)
{
    ORB_ASSERT(!isRegistered(project), return);
    Entry entry;
    entry.project = project;
    const QList<PanelFactory *> factories = PanelFactory::factories();
    for (PanelFactory *factory : factories)
        entry.supports.append(factory->supports(project));
    entry.widgets.fill(nullptr, factories.size());
    // The list is sorted already: the order is total, so this is where a
    // sort after appending would put it.
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), project,
                                     [](Project *p, const Entry &e) {
                                         return projectLessThan(p, e.project);
                                     });
    m_entries.insert(it, entry);
}

// The returned pointers are already deleted. They are good for comparing addresses, as the window
// does with its current panel, and must not be dereferenced.
QVector<QWidget *> ProjectPanelCache::deregisterProject(Project *project)
{
    const int index = projectIndex(project);
    ORB_ASSERT(isRegistered(project), return {});
    const QVector<QWidget *> widgets = m_entries.at(size_t(index)).widgets;
    qDeleteAll(widgets);
    m_entries.erase(m_entries.begin() + index);
    return widgets;
}

// Returns -1 for a project that is not registered; isRegistered and the window's slots use that as
// their test.
int ProjectPanelCache::projectIndex(Project *project) const
{
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                 [project](const Entry &entry) { return entry.project == project; });
    return it == m_entries.cend() ? -1 : int(it - m_entries.cbegin());
}

void ProjectPanelCache::sortProjects()
{
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return projectLessThan(a.project, b.project);
    });
}

QStringList ProjectPanelCache::panelNames(Project *project) const
{
    const int index = projectIndex(project);
    if (index < 0)
        return {};
    const QVector<bool> &supports = m_entries.at(size_t(index)).supports;
    const QList<PanelFactory *> factories = PanelFactory::factories();
    QStringList names;
    // Stopping at the shorter list keeps the index valid if the number of factories has changed
    // since the project was registered.
    for (int i = 0; i < supports.size() && i < factories.size(); ++i) {
        if (supports.at(i))
            names.append(factories.at(i)->displayName());
    }
    return names;
}

QWidget *ProjectPanelCache::panelWidget(Project *project, int subIndex)
{
    // An unknown project gives -1 here and again from factoryIndex, so the at() below is not
    // reached with it.
    const int index = projectIndex(project);
    const int factory = factoryIndex(index, subIndex);
    if (factory < 0)
        return nullptr;
    QVector<QWidget *> &widgets = m_entries.at(size_t(index)).widgets;
    const QList<PanelFactory *> factories = PanelFactory::factories();
    if (factory >= widgets.size() || factory >= factories.size())
        return nullptr;
    // Made on first request and kept, so a panel holds its state while other tabs are shown.
    if (!widgets.at(factory))
        widgets[factory] = factories.at(factory)->createWidget(project);
    return widgets.at(factory);
}

// Returns the sub-tab where the panel of oldSubIndex is now, or -1 if it no longer applies. Panels
// that stopped applying are deleted, so the caller must take a shown one off the stack first.
int ProjectPanelCache::refreshSupport(Project *project, int oldSubIndex)
{
    const int index = projectIndex(project);
    if (index < 0)
        return -1;
    // Translated before the flags are rewritten, because the old sub-tab number has meaning just
    // under the old flags.
    const int oldFactory = factoryIndex(index, oldSubIndex);
    Entry &entry = m_entries.at(size_t(index));
    const QList<PanelFactory *> factories = PanelFactory::factories();
    for (int i = 0; i < entry.supports.size() && i < factories.size(); ++i) {
        entry.supports[i] = factories.at(i)->supports(project);
        if (!entry.supports.at(i)) {
            delete entry.widgets.at(i);
            entry.widgets[i] = nullptr;
        }
    }
    if (oldFactory < 0 || !entry.supports.at(oldFactory))
        return -1;
    // The new number is the count of applying panels before this one. With flags true, false,
    // true, sub-tab 1 is factory 2; if factory 1 now applies as well, two come before it and it
    // moves to sub-tab 2.
    return int(std::count(entry.supports.cbegin(), entry.supports.cbegin() + oldFactory, true));
}

// With flags true, false, true, sub-tab 0 is factory 0, sub-tab 1 is factory 2 and sub-tab 2 gives
// -1.
int ProjectPanelCache::factoryIndex(int projectIndex, int subIndex) const
{
    if (projectIndex < 0 || projectIndex >= count() || subIndex < 0)
        return -1;
    const QVector<bool> &supports = m_entries.at(size_t(projectIndex)).supports;
    int applying = 0;
    for (int i = 0; i < supports.size(); ++i) {
        if (supports.at(i) && ++applying == subIndex + 1)
            return i;
    }
    return -1;
}

ProjectWindow::ProjectWindow(QWidget *parent)
    : QWidget(parent),
      m_tabWidget(new DoubleTabWidget(this)),
      m_panelStack(new QStackedWidget(this)),
      m_cache(new ProjectPanelCache)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_panelStack);

    connect(m_tabWidget, &DoubleTabWidget::currentIndexChanged,
            this, &ProjectWindow::showProperties);
    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::projectAdded, this, &ProjectWindow::registerProject);
    connect(session, &SessionManager::aboutToRemoveProject,
            this, &ProjectWindow::deregisterProject);
    connect(session, &SessionManager::startupProjectChanged,
            this, &ProjectWindow::startupProjectChanged);
    connect(session, &SessionManager::projectDisplayNameChanged,
            this, &ProjectWindow::projectDisplayNameChanged);

    showProperties(-1, -1);
}

// The panels still alive go with the stack, whose children they are.
ProjectWindow::~ProjectWindow() = default;

void ProjectWindow::aboutToShutdown()
{
    // Index -1 hides the panel and returns before the startup project is touched.
    showProperties(-1, -1);
}

void ProjectWindow::projectUpdated(Project *project)
{
    const int current = m_tabWidget->currentIndex();
    const int index = m_cache->projectIndex(project);
    if (index < 0)
        return;
    if (index != current) {
        updateOtherProjectTab(index, project);
        return;
    }

    const int subIndex = m_tabWidget->currentSubIndex();
    // Comes before refreshSupport, which may delete this very panel and would leave m_currentPanel
    // dangling.
    hideCurrentPanel();
    const int shownSubIndex = m_cache->refreshSupport(project, subIndex);
    const QStringList names = m_cache->panelNames(project);
    m_tabWidget->setSubTabs(current, names);
    // Like a new tab: no sub-tab when no panel is left.
    int newSubIndex = shownSubIndex;
    if (newSubIndex < 0)
        newSubIndex = names.isEmpty() ? -1 : 0;
    // showProperties would also set the startup project, so its call is held back and the panel is
    // shown directly below.
    m_ignoreChange = true;
    m_tabWidget->setCurrentIndex(current, newSubIndex);
    m_ignoreChange = false;
    if (QWidget *panel = m_cache->panelWidget(project, newSubIndex))
        showPanel(panel);
}

// The tab of a project that is not shown gets its new sub-tabs and starts
// again at its first; the shown panel stays.
void ProjectWindow::updateOtherProjectTab(int index, Project *project)
{
    // With -1 there is no sub-tab to follow; the call is made for its update of the flags.
    m_cache->refreshSupport(project, -1);
    m_ignoreChange = true;
    m_tabWidget->removeTab(index);
    insertProjectTab(index, project, m_cache->panelNames(project));
    m_ignoreChange = false;
}

void ProjectWindow::projectDisplayNameChanged(Project *project)
{
    const int oldIndex = m_cache->projectIndex(project);
    if (oldIndex < 0)
        return;
    // Between taking the tab out and putting it back, tab and cache indexes don't match, and an
    // index reported then could name another project.
    m_ignoreChange = true;
    // Read before removeTab, which can move the current tab.
    const int current = m_tabWidget->currentIndex();
    const int subIndex = m_tabWidget->currentSubIndex();
    const QStringList subTabs = m_tabWidget->subTabs(oldIndex);
    m_tabWidget->removeTab(oldIndex);
    // With tabs A, B, C and B renamed to D, tab 1 comes out, sorting gives A, C, D, and the tab
    // goes back in at 2.
    m_cache->sortProjects();
    const int newIndex = m_cache->projectIndex(project);
    insertProjectTab(newIndex, project, subTabs);
    if (oldIndex == current)
        m_tabWidget->setCurrentIndex(newIndex, subIndex);
    m_ignoreChange = false;
}

void ProjectWindow::showProperties(int index, int subIndex)
{
    if (m_ignoreChange)
        return;
    hideCurrentPanel();
    if (index < 0 || index >= m_cache->count())
        return;
    Project *project = m_cache->project(index);
    if (!project)
        return;
    if (QWidget *panel = m_cache->panelWidget(project, subIndex)) {
        showPanel(panel);
        // Focus held by the window itself is handed on to the panel, so that keys reach it.
        if (hasFocus())
            panel->setFocus(Qt::OtherFocusReason);
    }
    // Announced only when it changes, so this does not come back here.
    SessionManager::setStartupProject(project);
}

void ProjectWindow::registerProject(Project *project)
{
    if (m_cache->isRegistered(project))
        return;
    // The cache goes first: if the new tab becomes current on insertion, showProperties looks its
    // index up there.
    m_cache->registerProject(project);
    insertProjectTab(m_cache->projectIndex(project), project, m_cache->panelNames(project));
    connect(project, &Project::removedTarget, this, &ProjectWindow::removedTarget);
}

bool ProjectWindow::deregisterProject(Project *project)
{
    const int index = m_cache->projectIndex(project);
    if (index < 0)
        return false;
    disconnect(project, &Project::removedTarget, this, &ProjectWindow::removedTarget);
    const QVector<QWidget *> deleted = m_cache->deregisterProject(project);
    // The panel is gone already, so the pointer is cleared before removeTab can lead to
    // showProperties and from there to hideCurrentPanel.
    if (deleted.contains(m_currentPanel))
        m_currentPanel = nullptr;
    m_tabWidget->removeTab(index);
    return true;
}

void ProjectWindow::startupProjectChanged(Project *project)
{
    const int index = m_cache->projectIndex(project);
    // Left unguarded by m_ignoreChange, because the tab widget's signal is what brings up the
    // panel. A null or unknown project gives -1 and leaves the tab alone.
    if (index >= 0)
        m_tabWidget->setCurrentIndex(index);
}

void ProjectWindow::removedTarget(Target *target)
{
    Q_UNUSED(target)
    auto p = qobject_cast<Project *>(sender());
    // sender() is set while a signal calls the slot, so a direct call ends here.
    ORB_ASSERT(p, return);
    // The panels are asked again when the last target goes, not when one of several does.
    if (p->targets().isEmpty())
        projectUpdated(p);
}

void ProjectWindow::hideCurrentPanel()
{
    if (!m_currentPanel)
        return;
    // removeWidget takes the panel out of the stack's layout but neither deletes nor reparents it,
    // so the cache's pointer stays good for showing it again.
    m_panelStack->removeWidget(m_currentPanel);
    m_currentPanel->hide();
    m_currentPanel = nullptr;
}

// Expects hideCurrentPanel to have run: the previous panel is overwritten here, not taken off the
// stack.
void ProjectWindow::showPanel(QWidget *panel)
{
    m_currentPanel = panel;
    m_panelStack->addWidget(panel);
    m_panelStack->setCurrentWidget(panel);
    panel->show();
}

// index has to be the project's index in the cache, or later tab changes would pick the wrong
// project.
void ProjectWindow::insertProjectTab(int index, Project *project, const QStringList &subTabs)
{
    m_tabWidget->insertTab(index, project->displayName(), project->projectFilePath().toString(),
                           subTabs);
}

} // namespace Internal
} // namespace ProjectExplorer
