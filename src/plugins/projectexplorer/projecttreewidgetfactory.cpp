/*
 * Builds the project tree view for a side bar position, with a filter menu and a sync button, and
 * carries its three switches to and from the settings. createWidget makes a fresh view;
 * saveSettings and restoreSettings move the switches between such a widget and keys that hold the
 * position, so two positions don't share values.
 */
#include "projecttreewidgetfactory.h"

#include "flatmodel.h"
#include "projecttreewidget.h"

#include <core/icore.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QMenu>
#include <QSettings>
#include <QToolButton>

namespace ProjectExplorer::Internal {

// The position is part of the key: position 1 and "SyncWithEditor" give
// "ProjectTreeWidget.1.SyncWithEditor". Saving and restoring both build their keys here, so a
// changed format would lose the values stored under the old one.
static QString settingsKey(int position, const char *item)
{
    return QLatin1String("ProjectTreeWidget.") + QString::number(position) + QLatin1Char('.')
            + QLatin1String(item);
}

ProjectTreeWidgetFactory::ProjectTreeWidgetFactory()
{
    setDisplayName(tr("Projects"));
    setPriority(100);
    setId("Projects");
    setActivationSequence(QKeySequence(tr("Alt+X")));
}

Core::NavigationView ProjectTreeWidgetFactory::createWidget()
{
    auto widget = new ProjectTreeWidget;

    auto filter = new QToolButton;
    filter->setIcon(Utils::ImageCache::icon(QLatin1String(":/core/images/filtericon.png")));
    filter->setToolTip(tr("Filter Tree"));
    filter->setPopupMode(QToolButton::InstantPopup);
    filter->setProperty("noArrow", true);
    // QToolButton::setMenu does not take ownership, so the menu gets the button as its parent and
    // goes with it.
    auto filterMenu = new QMenu(filter);
    filterMenu->addAction(widget->simplifyTreeAction());
    filterMenu->addAction(widget->hideGeneratedFilesAction());
    filter->setMenu(filterMenu);

    Core::NavigationView view;
    view.widget = widget;
    view.toolButtons = {filter, widget->syncButton()};
    return view;
}

void ProjectTreeWidgetFactory::saveSettings(int position, QWidget *widget)
{
    // Null for a widget of another type, which the assertion then turns away.
    auto treeWidget = qobject_cast<ProjectTreeWidget *>(widget);
    ORB_ASSERT(treeWidget, return);
    QSettings *settings = Core::ICore::settings();
    settings->setValue(settingsKey(position, "ProjectFilter"),
                       treeWidget->model()->isSimplifyTreeOn());
    settings->setValue(settingsKey(position, "GeneratedFilter"),
                       treeWidget->model()->isHideGeneratedOn());
    settings->setValue(settingsKey(position, "SyncWithEditor"),
                       treeWidget->isAutoSynchronizing());
}

void ProjectTreeWidgetFactory::restoreSettings(int position, QWidget *widget)
{
    auto treeWidget = qobject_cast<ProjectTreeWidget *>(widget);
    ORB_ASSERT(treeWidget, return);
    QSettings *settings = Core::ICore::settings();
    // The defaults serve a position with nothing saved yet: tree not simplified, generated files
    // hidden, no synchronisation.
    treeWidget->setProjectFilter(settings->value(settingsKey(position, "ProjectFilter"),
                                                 false).toBool());
    treeWidget->setGeneratedFilesFilter(settings->value(settingsKey(position, "GeneratedFilter"),
                                                        true).toBool());
    treeWidget->setAutoSynchronization(settings->value(settingsKey(position, "SyncWithEditor"),
                                                       false).toBool());
}

} // namespace ProjectExplorer::Internal
