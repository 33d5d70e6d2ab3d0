#pragma once

#include "projectconfiguration.h"
#include "task.h"

#include <QFutureInterface>
#include <QList>
#include <QMetaType>
#include <QWidget>

namespace ProjectExplorer {

class BuildConfiguration;
class BuildStepConfigWidget;
class BuildStepList;
class Project;
class Target;

// One unit of work of a build, a clean or a deployment; its parent is the
// step list that holds it.
class BuildStep : public ProjectConfiguration
{
    Q_OBJECT

protected:
    BuildStep(BuildStepList *bsl, Core::Id id);
    BuildStep(BuildStepList *bsl, BuildStep *source);

public:
    enum OutputFormat { NormalOutput, ErrorOutput, MessageOutput, ErrorMessageOutput };
    enum OutputNewlineSetting { DoAppendNewline, DontAppendNewline };

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

    // Runs on the GUI thread while the queue is built; false refuses the queue.
    virtual bool init() = 0;
    // Reports exactly one result into fi; see runInGuiThread() for the thread.
    virtual void run(QFutureInterface<bool> &fi) = 0;
    virtual BuildStepConfigWidget *createConfigWidget() = 0;

    // An immutable step cannot be removed, nor moved past another immutable one.
    virtual bool immutable() const;
    // True: run() starts asynchronous work on the GUI thread and ends with finished().
    virtual bool runInGuiThread() const;
    virtual void cancel();

    bool enabled() const;
    void setEnabled(bool b);

    ProjectConfiguration *projectConfiguration() const;
    BuildConfiguration *buildConfiguration() const;
    Target *target() const;
    Project *project() const;

signals:
    void addTask(const ProjectExplorer::Task &task, int linkedOutputLines = 0, int skipLines = 0);
    void addOutput(const QString &string, ProjectExplorer::BuildStep::OutputFormat format,
                   ProjectExplorer::BuildStep::OutputNewlineSetting newlineSetting = DoAppendNewline);
    void finished();
    void enabledChanged();

private:
    bool m_enabled = true;
};

// Makes, restores and clones steps for step lists; lives in the object pool.
// The first factory in the pool that accepts wins.
class IBuildStepFactory : public QObject
{
    Q_OBJECT

public:
    explicit IBuildStepFactory(QObject *parent = nullptr);
    ~IBuildStepFactory() override;

    virtual QList<Core::Id> availableCreationIds(BuildStepList *parent) const = 0;
    virtual QString displayNameForId(Core::Id id) const = 0;

    virtual bool canCreate(BuildStepList *parent, Core::Id id) const = 0;
    virtual BuildStep *create(BuildStepList *parent, Core::Id id) = 0;
    virtual bool canRestore(BuildStepList *parent, const QVariantMap &map) const = 0;
    virtual BuildStep *restore(BuildStepList *parent, const QVariantMap &map) = 0;
    virtual bool canClone(BuildStepList *parent, BuildStep *product) const = 0;
    virtual BuildStep *clone(BuildStepList *parent, BuildStep *product) = 0;
};

// The settings panel of one step on the steps page.
class BuildStepConfigWidget : public QWidget
{
    Q_OBJECT

public:
    virtual QString summaryText() const = 0;
    virtual QString additionalSummaryText() const;
    virtual QString displayName() const = 0;
    // False: the page shows the step by its summary alone.
    virtual bool showWidget() const;

signals:
    void updateSummary();
    void updateAdditionalSummary();
};

class SimpleBuildStepConfigWidget : public BuildStepConfigWidget
{
    Q_OBJECT
};

} // namespace ProjectExplorer

Q_DECLARE_METATYPE(ProjectExplorer::BuildStep::OutputFormat)
Q_DECLARE_METATYPE(ProjectExplorer::BuildStep::OutputNewlineSetting)
