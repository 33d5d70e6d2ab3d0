/*
 * Gives outlines without view settings their defaults: restoring ignores the map, saving returns
 * an empty one.
 */
#include "ioutlinewidget.h"

namespace TextEditor {

IOutlineWidget::IOutlineWidget(QWidget *parent)
    : QWidget(parent)
{
}

void IOutlineWidget::restoreSettings(const QVariantMap &map)
{
    Q_UNUSED(map)
}

QVariantMap IOutlineWidget::settings() const
{
    return {};
}

} // namespace TextEditor
