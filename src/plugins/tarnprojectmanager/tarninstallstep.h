#pragma once

#include "tarnjobstep.h"

#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QPlainTextEdit;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace TarnProjectManager::Internal {

// The deploy step of Tarn projects. Tarn projects offer no install job, so a
// run always fails; the step exists so that the run configuration can follow
// the install step of the active deploy configuration.
class TarnInstallStep : public TarnJobStep
{
    Q_OBJECT

public:
    explicit TarnInstallStep(ProjectExplorer::BuildStepList *bsl);
    TarnInstallStep(ProjectExplorer::BuildStepList *bsl, TarnInstallStep *source);

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    ProjectExplorer::BuildStepConfigWidget *createConfigWidget() override;

    // The options keep no root, so this is always empty.
    QString installRoot() const;
    // Stores nothing; emits changed() for a root other than installRoot().
    void setInstallRoot(const QString &root);
    QVariantMap installOptions() const { return m_installOptions; }

signals:
    void changed();

private:
    QVariantMap m_installOptions;
};

class TarnInstallStepConfigWidget : public TarnStepConfigWidget
{
    Q_OBJECT

public:
    explicit TarnInstallStepConfigWidget(TarnInstallStep *step);

private slots:
    void updateState();
    void changeInstallRoot();
    void changeRemoveFirst(bool on);
    void changeDryRun(bool on);
    void changeKeepGoing(bool on);

private:
    TarnInstallStep *m_step;
    Utils::PathChooser *m_installRootChooser;
    QLabel *m_flagsLabel;
    QCheckBox *m_dryRunCheckBox;
    QCheckBox *m_keepGoingCheckBox;
    QCheckBox *m_removeFirstCheckBox;
    QLabel *m_commandLineKeyLabel;
    QPlainTextEdit *m_commandLineTextEdit;
    bool m_ignoreChange = false;
};

class TarnInstallStepFactory : public TarnStepFactory
{
    Q_OBJECT

public:
    explicit TarnInstallStepFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(ProjectExplorer::BuildStepList *parent) const override;
    QString displayNameForId(Core::Id id) const override;

private:
    ProjectExplorer::BuildStep *makeStep(ProjectExplorer::BuildStepList *parent) override;
    ProjectExplorer::BuildStep *copyStep(ProjectExplorer::BuildStepList *parent,
                                         ProjectExplorer::BuildStep *source) override;
};

} // namespace TarnProjectManager::Internal
