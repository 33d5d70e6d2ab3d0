#pragma once

#include "memorymarkup.h"
#include "memoryview.h"

#include <QByteArray>
#include <QList>

namespace Debugger::Internal {

class RegisterHandler;

// "Memory at Register \"name\" (0x...)".
QString registerViewTitle(const QByteArray &registerName, quint64 address);
// The one byte a register points at, marked light blue.
QList<MemoryMarkup> registerViewMarkup(quint64 address, const QByteArray &registerName);

// A memory window that follows the value of a register: it moves when the
// register model reports a new value and closes when the model is reset.
class RegisterMemoryView : public MemoryView
{
    Q_OBJECT

public:
    RegisterMemoryView(QWidget *binEditor, quint64 address, const QByteArray &registerName,
                       RegisterHandler *registerHandler, QWidget *parent);

    QByteArray registerName() const { return m_registerName; }
    quint64 registerAddress() const { return m_registerAddress; }

    void setRegisterAddress(quint64 value);

private:
    void onRegisterChanged(const QByteArray &name, quint64 value);
    void showAddress(quint64 value);

    QByteArray m_registerName;
    quint64 m_registerAddress = 0;
};

} // namespace Debugger::Internal
