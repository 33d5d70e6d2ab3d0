#include "registertreeview.h"

#include "debuggercapabilities.h"
#include "debuggeractions.h"
#include "debuggerdialogs.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "location.h"
#include "memorymarkup.h"
#include "registerhandler.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

namespace Debugger::Internal {

namespace {


QString memoryViewText(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::RegisterMemoryView", text);
}

// What a register's own memory window would show; the editor opened from
// here gets the same title and mark.
QString registerMemoryTitle(const QByteArray &registerName, quint64 address)
{
    return memoryViewText("Memory at Register \"%1\" (0x%2)")
        .arg(QString::fromUtf8(registerName), QString::number(address, 16));
}

QList<MemoryMarkup> registerMemoryMarkup(quint64 address, const QByteArray &registerName)
{
    MemoryMarkup mark;
    mark.address = address;
    mark.length = 1;
    mark.color = QColor(Qt::blue).lighter(150);
    mark.toolTip = memoryViewText("Register \"%1\"").arg(QString::fromUtf8(registerName));
    return {mark};
}

// Register names come from the debugger; a '&' in them is no mnemonic.
QString menuText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void openDisassemblerAt(quint64 address)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->openDisassemblerView(Location(address));
}

} // namespace

RegisterTreeView::RegisterTreeView()
{
    setRootIsDecorated(true);
    setItemDelegate(new RegisterDelegate(this));
}

void RegisterTreeView::reloadRegisters()
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->reloadRegisters();
}

void RegisterTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    RegisterHandler *handler = engine->registerHandler();
    ORB_ASSERT(handler, return);

    const bool actionsEnabled = engine->actionsEnabled();
    const DebuggerState state = engine->state();

    const QModelIndex index = indexAt(event->pos());
    const quint64 value = index.data(RegisterAsAddressRole).toULongLong();
    const QByteArray name = index.data(RegisterNameRole).toByteArray();
    const int format = index.data(RegisterFormatRole).toInt();
    const QString hexValue = QString::number(value, 16);
    const QString shownName = menuText(QString::fromUtf8(name));

    QMenu menu;

    QAction *reload = menu.addAction(tr("Reload Register Listing"));
    reload->setEnabled(engine->hasCapability(RegisterCapability)
                       && (state == InferiorStopOk || state == InferiorUnrunnable));
    connect(reload, &QAction::triggered, this, &RegisterTreeView::reloadRegisters);

    menu.addSeparator();

    QAction *memoryView = menu.addAction(
        value ? tr("Open Memory View at Value of Register %1 0x%2").arg(shownName, hexValue)
              : tr("Open Memory View at Value of Register"));
    memoryView->setEnabled(value != 0);
    const QPoint globalPos = event->globalPos();
    connect(memoryView, &QAction::triggered, this, [this, value, name, globalPos] {
        MemoryViewSetupData data;
        data.startAddress = value;
        data.registerName = name;
        data.flags = DebuggerEngine::MemoryTrackRegister | DebuggerEngine::MemorySeparateView;
        data.pos = globalPos;
        data.parent = this;
        currentEngine()->openMemoryView(data);
    });

    QAction *memoryEditor = menu.addAction(
        value ? tr("Open Memory Editor at 0x%1").arg(hexValue) : tr("Open Memory Editor"));
    memoryEditor->setEnabled(value != 0 && actionsEnabled
                             && engine->hasCapability(MemoryViewCapability));
    connect(memoryEditor, &QAction::triggered, this, [value, name] {
        MemoryViewSetupData data;
        data.startAddress = value;
        data.registerName = name;
        data.markup = registerMemoryMarkup(value, name);
        data.title = registerMemoryTitle(name, value);
        currentEngine()->openMemoryView(data);
    });

    const bool canDisassemble = engine->hasCapability(DisassemblerCapability);
    QAction *disassembler = menu.addAction(
        value ? tr("Open Disassembler at 0x%1").arg(hexValue) : tr("Open Disassembler"));
    disassembler->setEnabled(value != 0 && canDisassemble);
    connect(disassembler, &QAction::triggered, this, [value] { openDisassemblerAt(value); });

    QAction *disassemblerDialog = menu.addAction(tr("Open Disassembler..."));
    disassemblerDialog->setEnabled(canDisassemble);
    connect(disassemblerDialog, &QAction::triggered, this, [this, value] {
        AddressDialog dialog(this);
        if (value)
            dialog.setAddress(value);
        if (dialog.exec() != QDialog::Accepted)
            return;
        openDisassemblerAt(dialog.address());
    });

    menu.addSeparator();

    const QList<QPair<QString, RegisterFormat>> formats = {
        {tr("Hexadecimal"), HexadecimalFormat},
        {tr("Decimal"), DecimalFormat},
        {tr("Octal"), OctalFormat},
        {tr("Binary"), BinaryFormat}};
    for (const auto &entry : formats) {
        QAction *act = menu.addAction(entry.first);
        act->setCheckable(true);
        act->setChecked(format == entry.second);
        const RegisterFormat chosen = entry.second;
        connect(act, &QAction::triggered, this, [name, chosen] {
            if (RegisterHandler *registers = currentEngine()->registerHandler())
                registers->setNumberFormat(name, chosen);
        });
    }

    menu.addSeparator();
    menu.addAction(settingAction(ConfigureDebugger));

    menu.exec(event->globalPos());
}

} // namespace Debugger::Internal
