#include "registermemoryview.h"

#include "memoryagent.h"
#include "registerhandler.h"

#include <utils/plaintext.h>

#include <QCoreApplication>

namespace Debugger::Internal {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::RegisterMemoryView", text);
}

QString registerViewTitle(const QByteArray &registerName, quint64 address)
{
    return tr("Memory at Register \"%1\" (0x%2)")
        .arg(QString::fromUtf8(registerName), QString::number(address, 16));
}

QList<MemoryMarkup> registerViewMarkup(quint64 address, const QByteArray &registerName)
{
    MemoryMarkup mark;
    mark.address = address;
    mark.length = 1;
    mark.color = QColor(Qt::blue).lighter(150);
    mark.toolTip = tr("Register \"%1\"").arg(QString::fromUtf8(registerName));
    return {mark};
}

RegisterMemoryView::RegisterMemoryView(QWidget *binEditor, quint64 address,
                                       const QByteArray &registerName,
                                       RegisterHandler *registerHandler, QWidget *parent)
    : MemoryView(binEditor, parent), m_registerName(registerName)
{
    if (registerHandler) {
        connect(registerHandler, &QAbstractItemModel::modelReset, this, &QWidget::close);
        connect(registerHandler, &RegisterHandler::registerChanged,
                this, &RegisterMemoryView::onRegisterChanged);
    }
    // Shown at once, not only after the register's next change: the window
    // would otherwise stay empty and untitled until the program moves.
    showAddress(address);
}

void RegisterMemoryView::onRegisterChanged(const QByteArray &name, quint64 value)
{
    if (name == m_registerName)
        setRegisterAddress(value);
}

void RegisterMemoryView::setRegisterAddress(quint64 value)
{
    if (value == m_registerAddress) {
        updateEditorContents(m_binEditor);
        return;
    }
    showAddress(value);
}

void RegisterMemoryView::showAddress(quint64 value)
{
    m_registerAddress = value;
    setEditorRange(m_binEditor, value, MemoryViewRange, MemoryBlockSize);
    setWindowTitle(Utils::literalWindowTitle(registerViewTitle(m_registerName, value)));
    if (value != 0)
        setEditorMarkup(m_binEditor, registerViewMarkup(value, m_registerName));
}

} // namespace Debugger::Internal
