#pragma once

#include "abstractprocessstep.h"

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace ProjectExplorer {
namespace Internal {

// Any program the user adds to a build, clean or deploy list.
class ProcessStep : public AbstractProcessStep
{
    Q_OBJECT

public:
    explicit ProcessStep(BuildStepList *bsl);
    ProcessStep(BuildStepList *bsl, ProcessStep *source);

    bool init() override;
    BuildStepConfigWidget *createConfigWidget() override;
    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

    QString command() const { return m_command; }
    QString arguments() const { return m_arguments; }
    QString workingDirectory() const { return m_workingDirectory; }

    void setCommand(const QString &command) { m_command = command; }
    void setArguments(const QString &arguments) { m_arguments = arguments; }
    // An empty text stands for the build folder, or the source folder without
    // an active build configuration.
    void setWorkingDirectory(const QString &workingDirectory);

    // The expander and environment a run of the step uses.
    void setupParameters(ProcessParameters *pp) const;

private:
    void ctor();

    QString m_command;
    QString m_arguments;
    QString m_workingDirectory;
};

class ProcessStepFactory : public IBuildStepFactory
{
    Q_OBJECT

public:
    ProcessStepFactory();

    QList<Core::Id> availableCreationIds(BuildStepList *parent) const override;
    QString displayNameForId(Core::Id id) const override;

    bool canCreate(BuildStepList *parent, Core::Id id) const override;
    BuildStep *create(BuildStepList *parent, Core::Id id) override;
    bool canRestore(BuildStepList *parent, const QVariantMap &map) const override;
    BuildStep *restore(BuildStepList *parent, const QVariantMap &map) override;
    bool canClone(BuildStepList *parent, BuildStep *product) const override;
    BuildStep *clone(BuildStepList *parent, BuildStep *product) override;
};

class ProcessStepConfigWidget : public BuildStepConfigWidget
{
    Q_OBJECT

public:
    explicit ProcessStepConfigWidget(ProcessStep *step);

    QString displayName() const override;
    QString summaryText() const override;

private slots:
    void commandLineEditTextEdited();
    void workingDirectoryLineEditTextEdited();
    void commandArgumentsLineEditTextEdited();

private:
    void updateDetails();

    ProcessStep *m_step;
    Utils::PathChooser *m_command = nullptr;
    QLineEdit *m_commandArguments = nullptr;
    Utils::PathChooser *m_workingDirectory = nullptr;
    QString m_summaryText;
};

} // namespace Internal
} // namespace ProjectExplorer
