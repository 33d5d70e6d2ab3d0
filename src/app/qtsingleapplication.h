#pragma once

#include <QApplication>

namespace SharedTools {

// The application object of the process, which will also find other running
// instances and hand them a command line.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString &id, int &argc, char **argv);

    // No other instance is seen yet.
    bool isRunning(qint64 pid = -1);
    void setBlock(bool value);

public slots:
    bool sendMessage(const QString &message, int timeout = 5000, qint64 pid = -1);

signals:
    void messageReceived(const QString &message, QObject *socket);
    void fileOpenRequest(const QString &file);

protected:
    bool event(QEvent *event) override;

private:
    QString m_appId;
    bool m_block = false;
};

} // namespace SharedTools
