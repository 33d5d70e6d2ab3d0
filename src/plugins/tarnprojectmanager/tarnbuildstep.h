#pragma once

#include "tarnjobstep.h"

#include <projectexplorer/buildstep.h>
#include <projectexplorer/task.h>

#include <QStringList>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }
namespace tarn {
class BuildJob;
struct ProcessResult;
} // namespace tarn

namespace TarnProjectManager::Internal {

class TarnParser;
class TarnProject;

// Builds a Tarn project: keeps the Tarn settings of its build configuration
// (variant, profile, parameters, targets) and runs the project's build job,
// relaying its commands, tool output and errors. Runs on the GUI thread.
class TarnBuildStep : public ProjectExplorer::BuildStep
{
    Q_OBJECT

public:
    explicit TarnBuildStep(ProjectExplorer::BuildStepList *bsl);
    TarnBuildStep(ProjectExplorer::BuildStepList *bsl, TarnBuildStep *source);
    ~TarnBuildStep() override;

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    ProjectExplorer::BuildStepConfigWidget *createConfigWidget() override;
    bool runInGuiThread() const override;
    void cancel() override;

    QVariantMap tarnConfiguration() const;
    void setTarnConfiguration(const QVariantMap &config);
    QString buildVariant() const;
    void setBuildVariant(const QString &variant);

    bool stopOnError() const { return m_stopOnError; }
    void setStopOnError(bool on) { m_stopOnError = on; }
    bool trackHeaders() const { return m_trackHeaders; }
    void setTrackHeaders(bool on) { m_trackHeaders = on; }
    int maxJobs() const { return m_maxJobs; }
    void setMaxJobs(int count) { m_maxJobs = quint8(count); }

    QStringList products() const { return m_products; }
    QStringList changedFiles() const { return m_changedFiles; }
    QStringList activeFileTags() const { return m_activeFileTags; }

signals:
    void tarnConfigurationChanged();
    void tarnBuildOptionsChanged();

private slots:
    void buildingDone(bool success);
    void handleTaskStarted(const QString &description, int maximum);
    void handleProgress(int value);
    void handleCommandDescriptionReport(const QString &highlight, const QString &message);
    void handleProcessResultReport(const tarn::ProcessResult &result);

private:
    TarnProject *tarnProject() const;
    void createTaskAndOutput(ProjectExplorer::Task::TaskType type, const QString &message,
                             const QString &file, int line);
    void flushPendingOutput();
    void startBuild();

    QVariantMap m_tarnConfiguration;
    bool m_stopOnError = true;
    bool m_trackHeaders = true;
    quint8 m_maxJobs = 0;
    QStringList m_changedFiles;
    QStringList m_activeFileTags;
    QStringList m_products;

    QFutureInterface<bool> *m_fi = nullptr;
    tarn::BuildJob *m_job = nullptr;
    QMetaObject::Connection m_parseWait; // while the run waits for a parse
    int m_progressBase = 0;
    bool m_lastWasSuccess = false;
    TarnParser *m_parser = nullptr;
    QStringList m_pendingOutput;
};

class TarnBuildStepConfigWidget : public ProjectExplorer::BuildStepConfigWidget
{
    Q_OBJECT

public:
    explicit TarnBuildStepConfigWidget(TarnBuildStep *step);

    QString summaryText() const override;
    QString displayName() const override;
    bool showWidget() const override;

private slots:
    void updateState();
    void updateTargetEdit(const QVariantMap &config);
    void changeBuildVariant(int index);
    void changeStopOnError(bool on);
    void changeKeepGoing(bool on);
    void changeJobCount(int count);
    void changedParams();

private:
    bool validateTargets(Utils::FancyLineEdit *edit, QString *errorMessage);
    void storeConfigurationValue(const char *key, const QString &text);

    TarnBuildStep *m_step;
    QComboBox *m_buildVariantBox;
    QSpinBox *m_jobSpinBox;
    Utils::FancyLineEdit *m_targetsEdit;
    QPlainTextEdit *m_paramsEdit;
    QCheckBox *m_stopOnErrorBox;
    QCheckBox *m_trackHeadersBox;
    QString m_summary;
    bool m_ignoreChange = false;
};

class TarnBuildStepFactory : public TarnStepFactory
{
    Q_OBJECT

public:
    explicit TarnBuildStepFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(ProjectExplorer::BuildStepList *parent) const override;
    QString displayNameForId(Core::Id id) const override;

private:
    ProjectExplorer::BuildStep *makeStep(ProjectExplorer::BuildStepList *parent) override;
    ProjectExplorer::BuildStep *copyStep(ProjectExplorer::BuildStepList *parent,
                                         ProjectExplorer::BuildStep *source) override;
};

} // namespace TarnProjectManager::Internal
