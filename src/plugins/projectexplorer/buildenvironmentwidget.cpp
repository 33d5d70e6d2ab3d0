/*
 * Keeps an environment editor and a check box in step with one build configuration. Edits flow
 * from the two controls through the slots into the configuration, and changes of its base
 * environment flow back from the target's signal into the editor. User changes are loaded once, in
 * the constructor, and from then on travel only from the editor to the configuration.
 */
#include "buildenvironmentwidget.h"

#include "buildconfiguration.h"
#include "environmentwidget.h"
#include "target.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ProjectExplorer {

BuildEnvironmentWidget::BuildEnvironmentWidget(BuildConfiguration *bc)
    : m_buildConfiguration(bc)
{
    auto vbox = new QVBoxLayout(this);
    vbox->setMargin(0);
    m_clearSystemEnvironmentCheckBox = new QCheckBox(this);
    m_clearSystemEnvironmentCheckBox->setText(tr("Clear system environment"));

    m_buildEnvironmentWidget = new EnvironmentWidget(this, m_clearSystemEnvironmentCheckBox);
    vbox->addWidget(m_buildEnvironmentWidget);

    connect(m_buildEnvironmentWidget, &EnvironmentWidget::userChangesChanged,
            this, &BuildEnvironmentWidget::environmentModelUserChangesChanged);
    connect(m_clearSystemEnvironmentCheckBox, &QAbstractButton::toggled,
            this, &BuildEnvironmentWidget::clearSystemEnvironmentCheckBoxClicked);

    // The target forwards the active configuration's changes only.
    connect(bc->target(), &Target::environmentChanged,
            this, &BuildEnvironmentWidget::environmentChanged);

    // The check box is the inverse of the stored flag. The connections already exist, so checking
    // it here runs clearSystemEnvironmentCheckBoxClicked, which writes back the value just read.
    m_clearSystemEnvironmentCheckBox->setChecked(!bc->useSystemEnvironment());
    m_buildEnvironmentWidget->setBaseEnvironment(bc->baseEnvironment());
    m_buildEnvironmentWidget->setBaseEnvironmentText(bc->baseEnvironmentText());
    m_buildEnvironmentWidget->setUserChanges(bc->userEnvironmentChanges());

    setDisplayName(tr("Build Environment"));
}

void BuildEnvironmentWidget::environmentModelUserChangesChanged()
{
    m_buildConfiguration->setUserEnvironmentChanges(m_buildEnvironmentWidget->userChanges());
}

void BuildEnvironmentWidget::clearSystemEnvironmentCheckBoxClicked(bool checked)
{
    m_buildConfiguration->setUseSystemEnvironment(!checked);
    // This configuration may not be the active one, and the target's signal would then not refresh
    // the editor.
    environmentChanged();
}

void BuildEnvironmentWidget::environmentChanged()
{
    m_buildEnvironmentWidget->setBaseEnvironment(m_buildConfiguration->baseEnvironment());
    m_buildEnvironmentWidget->setBaseEnvironmentText(m_buildConfiguration->baseEnvironmentText());
}

} // namespace ProjectExplorer
