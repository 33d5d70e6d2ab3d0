#include "qtsingleapplication.h"

#include <QFileOpenEvent>

namespace SharedTools {

QtSingleApplication::QtSingleApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_appId(id)
{
}

bool QtSingleApplication::isRunning(qint64 pid)
{
    return false;
}

void QtSingleApplication::setBlock(bool value)
{
    m_block = value;
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout, qint64 pid)
{
    return false;
}

bool QtSingleApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        emit fileOpenRequest(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

} // namespace SharedTools
