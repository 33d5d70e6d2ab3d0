/*
 * Hosts the find bar inside a widget's layout and hands it back when another bar, or none, is set.
 * The bar is only borrowed: taking it in makes it a child, so it has to be detached before the
 * placeholder dies. A static pointer records the current placeholder.
 */
#include "findtoolbarplaceholder.h"

#include "findtoolbar.h"

#include <extensionsystem/pluginmanager.h>

#include <QVBoxLayout>

namespace Core {

FindToolBarPlaceHolder *FindToolBarPlaceHolder::m_current = nullptr;

FindToolBarPlaceHolder::FindToolBarPlaceHolder(QWidget *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The height cannot grow beyond the size hint, so an empty placeholder takes up no room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ExtensionSystem::PluginManager::addObject(this);
}

FindToolBarPlaceHolder::~FindToolBarPlaceHolder()
{
    ExtensionSystem::PluginManager::removeObject(this);
    // The one bar outlives every placeholder.
    if (m_toolBar) {
        m_toolBar->setVisible(false);
        // As a child the bar would be deleted along with this widget.
        m_toolBar->setParent(nullptr);
    }
    // Keeps current() from returning a dangling pointer.
    if (m_current == this)
        m_current = nullptr;
}

QWidget *FindToolBarPlaceHolder::owner() const
{
    return m_owner;
}

// True for the owner itself and any descendant, false for null.
bool FindToolBarPlaceHolder::containsWidget(QWidget *widget) const
{
    for (QWidget *current = widget; current; current = current->parentWidget()) {
        if (current == m_owner)
            return true;
    }
    return false;
}

void FindToolBarPlaceHolder::setToolBar(Internal::FindToolBar *toolBar)
{
    // Passing null just releases the bar.
    if (m_toolBar) {
        m_toolBar->setVisible(false);
        m_toolBar->setParent(nullptr);
    }
    m_toolBar = toolBar;
    if (!m_toolBar)
        return;
    m_toolBar->setLightColored(m_lightColored);
    m_toolBar->useLightCloseIcon(m_lightColored);
    layout()->addWidget(m_toolBar);
}

void FindToolBarPlaceHolder::setLightColored(bool lightColored)
{
    m_lightColored = lightColored;
}

FindToolBarPlaceHolder *FindToolBarPlaceHolder::current()
{
    return m_current;
}

void FindToolBarPlaceHolder::setCurrent(FindToolBarPlaceHolder *placeHolder)
{
    m_current = placeHolder;
}

} // namespace Core
