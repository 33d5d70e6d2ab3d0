#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Kit;
class Project;
class TargetSetupPage;

namespace Internal {

// The Projects mode's panel for a project that still needs its kits chosen.
class TargetSetupPageWrapper : public QWidget
{
    Q_OBJECT

public:
    explicit TargetSetupPageWrapper(Project *project);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void done();
    void cancel();
    void kitUpdated(ProjectExplorer::Kit *k);
    void updateNoteText();
    void completeChanged();

private:
    Project *m_project;
    TargetSetupPage *m_targetSetupPage;
    QPushButton *m_configureButton;
    QPushButton *m_cancelButton;
};

// The "Configure Project" sub-page of the Projects mode.
void registerConfigureProjectPanel();

} // namespace Internal
} // namespace ProjectExplorer
