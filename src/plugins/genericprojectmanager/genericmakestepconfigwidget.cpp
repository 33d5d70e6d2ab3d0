/*
 * Builds the make step's form in code and links it to the step. User edits go through three slots
 * into the step and then to updateDetails, which rebuilds the summary; changes from outside, such
 * as new settings, arrive through signals. Label and summary are worked out with the step's own
 * makeCommand and allArguments, so the preview follows the same choices as the build.
 */
#include "genericmakestepconfigwidget.h"

#include "genericmakestep.h"
#include "genericproject.h"

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/processparameters.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/target.h>
#include <utils/macroexpander.h>

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

const char FORM_CONTEXT[] = "GenericProjectManager::Internal::GenericMakeStep";

// Translates in the context named above, not in this class's own as tr() would.
QString formText(const char *text)
{
    return QCoreApplication::translate(FORM_CONTEXT, text);
}

} // namespace

GenericMakeStepConfigWidget::GenericMakeStepConfigWidget(GenericMakeStep *makeStep)
    : m_makeStep(makeStep), m_form(new QWidget)
{
    m_form->setObjectName(QLatin1String("GenericProjectManager__Internal__GenericMakeStep"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The form was created without a parent; adding it to the layout makes it a child of this
    // widget, which then deletes it.
    outer->addWidget(m_form);

    auto fl = new QFormLayout(m_form);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    m_makeLabel = new QLabel(m_form);
    m_makeLabel->setObjectName(QLatin1String("makeLabel"));
    // It shows a command from the user or the path.
    m_makeLabel->setTextFormat(Qt::PlainText);
    m_makeLineEdit = new QLineEdit(m_form);
    m_makeLineEdit->setObjectName(QLatin1String("makeLineEdit"));
    m_makeLabel->setBuddy(m_makeLineEdit);
    fl->addRow(m_makeLabel, m_makeLineEdit);

    auto argumentsLabel = new QLabel(formText("Make arguments:"), m_form);
    argumentsLabel->setObjectName(QLatin1String("makeArgumentsLabel"));
    m_makeArgumentsLineEdit = new QLineEdit(m_form);
    m_makeArgumentsLineEdit->setObjectName(QLatin1String("makeArgumentsLineEdit"));
    argumentsLabel->setBuddy(m_makeArgumentsLineEdit);
    fl->addRow(argumentsLabel, m_makeArgumentsLineEdit);

    auto targetsLabel = new QLabel(formText("Targets:"), m_form);
    targetsLabel->setObjectName(QLatin1String("targetsLabel"));
    m_targetsList = new QListWidget(m_form);
    m_targetsList->setObjectName(QLatin1String("targetsList"));
    targetsLabel->setBuddy(m_targetsList);
    fl->addRow(targetsLabel, m_targetsList);

    for (const QString &target : GenericProject::buildTargets()) {
        // The text is the bare target name and must stay untranslated, since itemChanged hands it
        // back to the step. A target the step holds beyond the offered ones gets no item, but
        // allArguments still passes it to make.
        auto item = new QListWidgetItem(target, m_targetsList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_makeStep->buildsTarget(target) ? Qt::Checked : Qt::Unchecked);
    }
    // Holds only the user's override and is empty without one; the command in use then shows in
    // the label.
    m_makeLineEdit->setText(m_makeStep->makeCommandOverride());
    m_makeArgumentsLineEdit->setText(m_makeStep->makeArguments());
    updateMakeOverrrideLabel();
    updateDetails();

    // Connected after the items are filled, because setCheckState emits itemChanged as well and
    // would write back to the step.
    connect(m_targetsList, &QListWidget::itemChanged,
            this, &GenericMakeStepConfigWidget::itemChanged);
    // textEdited comes from typing only, not from setText, so filling the field in code never
    // changes the step.
    connect(m_makeLineEdit, &QLineEdit::textEdited,
            this, &GenericMakeStepConfigWidget::makeLineEditTextEdited);
    connect(m_makeArgumentsLineEdit, &QLineEdit::textEdited,
            this, &GenericMakeStepConfigWidget::makeArgumentsLineEditTextEdited);
    // New settings can change the make command, which appears in the label and in the summary, so
    // both are rebuilt.
    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance()) {
        connect(plugin, &ProjectExplorerPlugin::settingsChanged,
                this, &GenericMakeStepConfigWidget::updateMakeOverrrideLabel);
        connect(plugin, &ProjectExplorerPlugin::settingsChanged,
                this, &GenericMakeStepConfigWidget::updateDetails);
    }
    // A new kit can bring another toolchain, and the default make command comes from there.
    if (Target *target = m_makeStep->target()) {
        connect(target, &Target::kitChanged,
                this, &GenericMakeStepConfigWidget::updateMakeOverrrideLabel);
    }
    if (Project *project = m_makeStep->project()) {
        connect(project, &Project::environmentChanged,
                this, &GenericMakeStepConfigWidget::updateMakeOverrrideLabel);
        connect(project, &Project::environmentChanged,
                this, &GenericMakeStepConfigWidget::updateDetails);
    }
}

QString GenericMakeStepConfigWidget::displayName() const
{
    // The second argument only helps translators to tell this text from others; it is not shown.
    return tr("Make", "GenericMakestep display name.");
}

QString GenericMakeStepConfigWidget::summaryText() const
{
    // Returns the text of the last updateDetails call. The constructor makes the first one, so
    // there is a summary from the start.
    return m_summaryText;
}

void GenericMakeStepConfigWidget::itemChanged(QListWidgetItem *item)
{
    // The signal also comes for changes other than the check mark; setBuildTarget does nothing if
    // the step already has that state.
    m_makeStep->setBuildTarget(item->text(), item->checkState() == Qt::Checked);
    updateDetails();
}

void GenericMakeStepConfigWidget::makeLineEditTextEdited()
{
    m_makeStep->setMakeCommandOverride(m_makeLineEdit->text());
    updateDetails();
}

void GenericMakeStepConfigWidget::makeArgumentsLineEditTextEdited()
{
    m_makeStep->setMakeArguments(m_makeArgumentsLineEdit->text());
    updateDetails();
}

// Without any build configuration the system environment stands in.
void GenericMakeStepConfigWidget::updateMakeOverrrideLabel()
{
    // With an override set, makeCommand returns it and the label names it; otherwise the label
    // shows the toolchain's command or plain make.
    BuildConfiguration *bc = m_makeStep->effectiveBuildConfiguration();
    const Utils::Environment env = bc ? bc->environment() : Utils::Environment::systemEnvironment();
    m_makeLabel->setText(formText("Override %1:")
                             .arg(QDir::toNativeSeparators(m_makeStep->makeCommand(env))));
}

void GenericMakeStepConfigWidget::updateDetails()
{
    // Fills temporary parameters much as GenericMakeStep::init does, but starts nothing and leaves
    // the step's own parameters alone.
    BuildConfiguration *bc = m_makeStep->effectiveBuildConfiguration();
    ProcessParameters param;
    if (bc) {
        param.setMacroExpander(bc->macroExpander());
        param.setWorkingDirectory(bc->buildDirectory().toString());
        param.setEnvironment(bc->environment());
    } else {
        param.setMacroExpander(Utils::globalMacroExpander());
        param.setEnvironment(Utils::Environment::systemEnvironment());
    }
    // Needs the environment set above, since the toolchain is given it to work out its make
    // command.
    param.setCommand(m_makeStep->makeCommand(param.environment()));
    param.setArguments(m_makeStep->allArguments());
    // Stored before the signal, so that a handler calling summaryText() gets the new text.
    m_summaryText = param.summary(displayName());
    emit updateSummary();
}

} // namespace GenericProjectManager::Internal
