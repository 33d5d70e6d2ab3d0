#pragma once

#include "tarnjobstep.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QPlainTextEdit;
QT_END_NAMESPACE

namespace TarnProjectManager::Internal {

// Removes a Tarn project's build outputs with the project's clean job. Its
// clean options are fixed: stored for older files, never read back.
class TarnCleanStep : public TarnJobStep
{
    Q_OBJECT

public:
    explicit TarnCleanStep(ProjectExplorer::BuildStepList *bsl);
    TarnCleanStep(ProjectExplorer::BuildStepList *bsl, TarnCleanStep *source);

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    ProjectExplorer::BuildStepConfigWidget *createConfigWidget() override;

    bool cleanAll() const { return true; }
    bool dryRun() const { return false; }
    bool keepGoing() const { return false; }

signals:
    void changed();
};

class TarnCleanStepConfigWidget : public TarnStepConfigWidget
{
    Q_OBJECT

public:
    explicit TarnCleanStepConfigWidget(TarnCleanStep *step);

private slots:
    void updateState();
    void changeCleanAll(bool on);
    void changeDryRun(bool on);
    void changeKeepGoing(bool on);
    void changeJobCount(int count);

private:
    TarnCleanStep *m_step;
    QLabel *m_flagsLabel;
    QCheckBox *m_cleanAllCheckBox;
    QCheckBox *m_dryRunCheckBox;
    QCheckBox *m_keepGoingCheckBox;
    QLabel *m_commandLineKeyLabel;
    QPlainTextEdit *m_commandLineTextEdit;
};

class TarnCleanStepFactory : public TarnStepFactory
{
    Q_OBJECT

public:
    explicit TarnCleanStepFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(ProjectExplorer::BuildStepList *parent) const override;
    QString displayNameForId(Core::Id id) const override;

private:
    ProjectExplorer::BuildStep *makeStep(ProjectExplorer::BuildStepList *parent) override;
    ProjectExplorer::BuildStep *copyStep(ProjectExplorer::BuildStepList *parent,
                                         ProjectExplorer::BuildStep *source) override;
};

} // namespace TarnProjectManager::Internal
