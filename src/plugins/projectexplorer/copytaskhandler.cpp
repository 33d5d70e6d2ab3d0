#include "copytaskhandler.h"

#include "task.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>

namespace ProjectExplorer {
namespace Internal {

bool CopyTaskHandler::canHandle(const Task &task) const
{
    Q_UNUSED(task)
    return true;
}

void CopyTaskHandler::handle(const Task &task)
{
    QString type;
    switch (task.type) {
    case Task::Error:
        type = tr("error:") + QLatin1Char(' ');
        break;
    case Task::Warning:
        type = tr("warning:") + QLatin1Char(' ');
        break;
    default:
        break;
    }

    QApplication::clipboard()->setText(task.file.toUserOutput() + QLatin1Char(':')
                                       + QString::number(task.line) + QLatin1String(": ") + type
                                       + task.description);
}

Core::Id CopyTaskHandler::actionId() const
{
    return Core::Id("Vortane.Copy");
}

QAction *CopyTaskHandler::createAction(QObject *parent) const
{
    return new QAction(parent);
}

} // namespace Internal
} // namespace ProjectExplorer
