/*
 * Keeps a widget's title and emits displayNameChanged() only when a new title differs, after
 * storing it.
 */
#include "namedwidget.h"

namespace ProjectExplorer {

NamedWidget::NamedWidget(QWidget *parent)
    : QWidget(parent)
{
}

QString NamedWidget::displayName() const
{
    return m_displayName;
}

void NamedWidget::setDisplayName(const QString &displayName)
{
    if (m_displayName == displayName)
        return;
    m_displayName = displayName;
    emit displayNameChanged(m_displayName);
}

} // namespace ProjectExplorer
