#pragma once

#include <QByteArray>
#include <QObject>

namespace Debugger::Internal {

// The pseudo-terminal a debuggee's console could be relayed through. Nothing
// sets it up on this host, so it stays unusable and never emits.
class Terminal : public QObject
{
    Q_OBJECT

public:
    explicit Terminal(QObject *parent = nullptr);

    void setup();
    bool isUsable() const { return m_isUsable; }
    QByteArray slaveDevice() const { return m_slaveName; }

signals:
    void stdOutReady(const QString &text);
    void stdErrReady(const QString &text);
    void error(const QString &message);

private:
    bool m_isUsable = false;
    QByteArray m_slaveName;
};

} // namespace Debugger::Internal
