#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QList>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace ProjectExplorer {

class RunControl;

namespace Internal {

// Waits for run controls that stop asynchronously to finish. Stays up at
// least a second, so that it does not just flicker.
class WaitForStopDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WaitForStopDialog(const QList<ProjectExplorer::RunControl *> &runControls);

    bool canceled();

private:
    void updateProgressText();
    void runControlFinished();

    QList<ProjectExplorer::RunControl *> m_runControls;
    QLabel *m_progressLabel;
    QElapsedTimer m_timer;
};

} // namespace Internal
} // namespace ProjectExplorer
