/*
 * Keeps an outline pane in step with the current editor. Each editor change asks the language
 * factories for a new outline, saves the old one's view settings into m_widgetSettings, deletes it
 * and hands the collected settings to its successor. The filter menu is then rebuilt from the new
 * outline's actions. The synchronisation state lives in the stack, so it outlasts the single
 * outlines, and is stored with the view settings under the pane's position.
 */
#include "outlinewidgetstack.h"

#include "ioutlinewidget.h"
#include "ioutlinewidgetfactory.h"
#include "outlinefactory.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>

#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

namespace TextEditor::Internal {

// Shares its settings group with the keys of the outlines, so an outline must not use this name
// for a setting of its own.
static const char syncWithEditorKey[] = "SyncWithEditor";

// Position 1 gives "Sidebar.Outline.1".
static QString settingsGroup(int position)
{
    return QLatin1String("Sidebar.Outline.") + QString::number(position);
}

OutlineWidgetStack::OutlineWidgetStack(OutlineFactory *factory)
    : m_factory(factory)
{
    auto label = new QLabel(tr("No outline available"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    // The first page added becomes the current one, so the label shows until an outline is put in
    // front of it.
    addWidget(label);

    m_toggleSyncButton = new QToolButton(this);
    m_toggleSyncButton->setIcon(QIcon(QLatin1String(":/core/images/linkicon.png")));
    m_toggleSyncButton->setCheckable(true);
    m_toggleSyncButton->setChecked(true);
    m_toggleSyncButton->setToolTip(tr("Synchronize with Editor"));
    // clicked is not emitted by setChecked, so restoring the button's state does not toggle the
    // synchronisation.
    connect(m_toggleSyncButton.data(), &QAbstractButton::clicked,
            this, &OutlineWidgetStack::toggleCursorSynchronization);

    m_filterButton = new QToolButton(this);
    m_filterButton->setIcon(QIcon(QLatin1String(":/core/images/filtericon.png")));
    m_filterButton->setToolTip(tr("Filter tree"));
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setProperty("noArrow", true);
    m_filterMenu = new QMenu(m_filterButton);
    m_filterButton->setMenu(m_filterMenu);

    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged,
            this, &OutlineWidgetStack::updateCurrentEditor);
    // The signal reports only later changes, so the editor already open is fetched here, after the
    // button and menu that the update fills exist.
    updateCurrentEditor(Core::EditorManager::currentEditor());
}

OutlineWidgetStack::~OutlineWidgetStack() = default;

QList<QToolButton *> OutlineWidgetStack::toolButtons() const
{
    return {m_filterButton.data(), m_toggleSyncButton.data()};
}

// Null while the placeholder is shown, because the label fails the cast; callers take that as
// having no outline.
IOutlineWidget *OutlineWidgetStack::currentOutline() const
{
    return qobject_cast<IOutlineWidget *>(currentWidget());
}

void OutlineWidgetStack::updateCurrentEditor(Core::IEditor *editor)
{
    IOutlineWidget *newWidget = nullptr;
    if (editor) {
        for (IOutlineWidgetFactory *widgetFactory : m_factory->widgetFactories()) {
            if (widgetFactory->supportsEditor(editor)) {
                newWidget = widgetFactory->createWidget(editor);
                // The first factory that supports the editor wins, so the order of the list
                // matters.
                break;
            }
        }
    }

    if (newWidget == currentWidget())
        return;

    if (IOutlineWidget *outline = currentOutline()) {
        // Merged key by key: the outline's values replace older ones of the same name, while keys
        // that other outlines left behind stay for when their editors return.
        const QVariantMap settings = outline->settings();
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            m_widgetSettings.insert(it.key(), it.value());
        // Taking the outline out brings the placeholder back, which stays if no new outline
        // follows.
        removeWidget(outline);
        delete outline;
    }

    if (newWidget) {
        // Comes after the old outline's settings were collected, so the new one starts with the
        // view the user just left.
        newWidget->restoreSettings(m_widgetSettings);
        newWidget->setCursorSynchronization(m_syncWithEditor);
        addWidget(newWidget);
        setCurrentWidget(newWidget);
        setFocusProxy(newWidget);
    }

    updateFilterMenu();
}

void OutlineWidgetStack::updateFilterMenu()
{
    // Both pointers turn null once the side bar has deleted the buttons, while editor changes can
    // still arrive.
    if (!m_filterMenu || !m_filterButton)
        return;
    // clear deletes only actions that the menu itself owns, so those belonging to an outline
    // survive it.
    m_filterMenu->clear();
    if (IOutlineWidget *outline = currentOutline()) {
        const QList<QAction *> actions = outline->filterMenuActions();
        for (QAction *action : actions)
            m_filterMenu->addAction(action);
    }
    // Without filter actions the button would open an empty menu, so it is hidden.
    m_filterButton->setVisible(!m_filterMenu->actions().isEmpty());
}

void OutlineWidgetStack::toggleCursorSynchronization()
{
    setSyncWithEditor(!m_syncWithEditor);
}

void OutlineWidgetStack::setSyncWithEditor(bool sync)
{
    m_syncWithEditor = sync;
    if (IOutlineWidget *outline = currentOutline())
        outline->setCursorSynchronization(sync);
}

void OutlineWidgetStack::saveSettings(int position)
{
    QSettings *settings = Core::ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(settingsGroup(position));
    settings->setValue(QLatin1String(syncWithEditorKey),
                       m_toggleSyncButton && m_toggleSyncButton->isChecked());
    for (auto it = m_widgetSettings.cbegin(); it != m_widgetSettings.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->endGroup();
}

void OutlineWidgetStack::restoreSettings(int position)
{
    QSettings *settings = Core::ICore::settings();
    if (!settings)
        return;
    // Replaces what was collected before instead of mixing two sets of settings.
    m_widgetSettings.clear();
    // Stays true when nothing has been saved for this position.
    bool syncWithEditor = true;
    settings->beginGroup(settingsGroup(position));
    const QStringList keys = settings->allKeys();
    for (const QString &key : keys) {
        if (key == QLatin1String(syncWithEditorKey))
            syncWithEditor = settings->value(key).toBool();
        else
            m_widgetSettings.insert(key, settings->value(key));
    }
    settings->endGroup();

    if (m_toggleSyncButton)
        m_toggleSyncButton->setChecked(syncWithEditor);
    // Setting the button does not reach the outline, so a changed state is passed on here.
    if (m_syncWithEditor != syncWithEditor)
        setSyncWithEditor(syncWithEditor);
    // The constructor may already have made an outline, which was given the settings from before
    // this call.
    if (IOutlineWidget *outline = currentOutline())
        outline->restoreSettings(m_widgetSettings);
}

} // namespace TextEditor::Internal
