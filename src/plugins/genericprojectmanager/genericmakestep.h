#pragma once

#include <projectexplorer/abstractprocessstep.h>

#include <QStringList>

namespace Utils { class Environment; }

namespace GenericProjectManager::Internal {

// Runs make in the build directory with the chosen targets. A clean step
// ignores make's exit code, so a failing clean does not stop the queue.
class GenericMakeStep : public ProjectExplorer::AbstractProcessStep
{
    Q_OBJECT

public:
    explicit GenericMakeStep(ProjectExplorer::BuildStepList *parent);
    GenericMakeStep(ProjectExplorer::BuildStepList *parent, GenericMakeStep *source);

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    ProjectExplorer::BuildStepConfigWidget *createConfigWidget() override;
    bool immutable() const override;
    bool runInGuiThread() const override;

    bool buildsTarget(const QString &target) const;
    void setBuildTarget(const QString &target, bool on);
    QStringList buildTargets() const { return m_buildTargets; }
    QString makeArguments() const { return m_makeArguments; }
    void setMakeArguments(const QString &arguments) { m_makeArguments = arguments; }
    QString makeCommandOverride() const { return m_makeCommand; }
    void setMakeCommandOverride(const QString &command) { m_makeCommand = command; }
    bool isClean() const { return m_clean; }
    void setClean(bool clean);

    QString makeCommand(const Utils::Environment &environment) const;
    QString allArguments() const;

    // The configuration the step builds with: its own, or in a deploy list
    // the target's active one.
    ProjectExplorer::BuildConfiguration *effectiveBuildConfiguration() const;

private:
    QStringList m_buildTargets;
    QString m_makeArguments;
    QString m_makeCommand;
    bool m_clean = false;
};

} // namespace GenericProjectManager::Internal
