/*
 * Lists the run controls that are still running and closes itself once the last has finished.
 * runControlFinished() shortens m_runControls, updateProgressText() displays it, and canceled()
 * judges by what is left in it.
 */
#include "waitforstopdialog.h"

#include "runconfiguration.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

WaitForStopDialog::WaitForStopDialog(const QList<RunControl *> &runControls)
    : m_runControls(runControls),
      m_progressLabel(new QLabel)
{
    setWindowTitle(tr("Waiting for Applications to Stop"));

    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_progressLabel);
    auto cancelButton = new QPushButton(tr("Cancel"));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(cancelButton);

    updateProgressText();

    for (RunControl *rc : runControls)
        connect(rc, &RunControl::finished, this, &WaitForStopDialog::runControlFinished);

    m_timer.start();
}

// A remaining run control means that the dialog was closed early, so the answer is meaningful only
// after it has closed.
bool WaitForStopDialog::canceled()
{
    return !m_runControls.isEmpty();
}

void WaitForStopDialog::updateProgressText()
{
    QStringList names;
    for (const RunControl *rc : qAsConst(m_runControls))
        names.append(rc->displayName());
    // Shows the names literally, even if they contain markup.
    m_progressLabel->setTextFormat(Qt::PlainText);
    m_progressLabel->setText(tr("Waiting for applications to stop.") + QLatin1String("\n\n")
                             + names.join(QLatin1Char('\n')));
}

void WaitForStopDialog::runControlFinished()
{
    m_runControls.removeOne(static_cast<RunControl *>(sender()));
    if (!m_runControls.isEmpty()) {
        updateProgressText();
        return;
    }
    // Keeps the dialog up for at least a second: if the last one finishes after 300 ms, closing
    // waits another 700.
    const qint64 elapsed = m_timer.elapsed();
    if (elapsed >= 1000)
        close();
    else
        QTimer::singleShot(1000 - elapsed, this, &QDialog::close);
}

} // namespace Internal
} // namespace ProjectExplorer
