#pragma once

#include "namedwidget.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
QT_END_NAMESPACE

namespace ProjectExplorer {

class BuildConfiguration;
class EnvironmentWidget;

// The "Build Environment" section of a build configuration's settings; every
// edit goes straight into the configuration, which must outlive the widget.
class BuildEnvironmentWidget : public NamedWidget
{
    Q_OBJECT

public:
    explicit BuildEnvironmentWidget(BuildConfiguration *bc);

private slots:
    void environmentModelUserChangesChanged();
    void clearSystemEnvironmentCheckBoxClicked(bool checked);
    void environmentChanged();

private:
    EnvironmentWidget *m_buildEnvironmentWidget;
    QCheckBox *m_clearSystemEnvironmentCheckBox;
    BuildConfiguration *m_buildConfiguration;
};

} // namespace ProjectExplorer
