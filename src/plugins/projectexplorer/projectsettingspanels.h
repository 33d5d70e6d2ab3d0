#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {

class PanelsWidget;

namespace Internal {

// A Projects-mode page holding the widget under a header with the name and
// the icon; the page owns the widget and passes its focus on to it.
PanelsWidget *createPanelPage(const QString &displayName, const QString &iconPath,
                              QWidget *widget);

// The "Editor", "Code Style" and "Dependencies" pages of every project.
void registerProjectSettingsPanels();

} // namespace Internal
} // namespace ProjectExplorer
