/*
 * Keeps the factories of the project pages in one process-wide list, sorted by ascending priority.
 * A factory is set up first and registered afterwards: its place is worked out once, on
 * registration, and the next binary search relies on that order, so the priority must not change
 * later.
 */
#include "panelfactory.h"

#include <QWidget>

#include <algorithm>
#include <functional>

namespace ProjectExplorer {

static QList<PanelFactory *> &panelFactories()
{
    static QList<PanelFactory *> list;
    return list;
}

PanelFactory::PanelFactory()
    : m_supportsFunction([](Project *) { return true; })
{
}

int PanelFactory::priority() const
{
    return m_priority;
}

void PanelFactory::setPriority(int priority)
{
    m_priority = priority;
}

QString PanelFactory::displayName() const
{
    return m_displayName;
}

void PanelFactory::setDisplayName(const QString &name)
{
    m_displayName = name;
}

void PanelFactory::setSupportsFunction(const SupportsFunction &function)
{
    m_supportsFunction = function;
}

void PanelFactory::setWidgetFunction(const WidgetFunction &function)
{
    m_widgetFunction = function;
}

bool PanelFactory::supports(Project *project)
{
    // An empty function passed to setSupportsFunction() means no support, although the
    // constructor's default accepts every project.
    return m_supportsFunction ? m_supportsFunction(project) : false;
}

QWidget *PanelFactory::createWidget(Project *project)
{
    return m_widgetFunction ? m_widgetFunction(project) : nullptr;
}

void PanelFactory::registerFactory(PanelFactory *factory)
{
    QList<PanelFactory *> &list = panelFactories();
    // Equal priorities keep a stable order within one run: by address.
    const auto comesBefore = [](const PanelFactory *f, const PanelFactory *n) {
        if (f->priority() != n->priority())
            return f->priority() < n->priority();
        return std::less<const PanelFactory *>()(f, n);
    };
    // With priorities 10 and 30 in the list, a 20 goes in at index 1.
    const auto it = std::lower_bound(list.begin(), list.end(), factory, comesBefore);
    list.insert(it, factory);
}

QList<PanelFactory *> PanelFactory::factories()
{
    return panelFactories();
}

void PanelFactory::destroyFactories()
{
    QList<PanelFactory *> &list = panelFactories();
    qDeleteAll(list);
    // Without this the list would keep dangling pointers.
    list.clear();
}

} // namespace ProjectExplorer
