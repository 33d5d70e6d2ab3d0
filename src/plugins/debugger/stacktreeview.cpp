#include "stacktreeview.h"

#include "debuggercapabilities.h"
#include "debuggeractions.h"
#include "debuggerdialogs.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "stackhandler.h"

#include <core/asynchronousmessagebox.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QTextStream>

namespace Debugger::Internal {

namespace {


QString hex(quint64 address)
{
    return QString::number(address, 16);
}

void addSetting(QMenu *menu, int code)
{
    if (QAction *action = settingAction(code))
        menu->addAction(action);
}

} // namespace

StackTreeView::StackTreeView()
{
    setWindowTitle(tr("Stack"));
    if (QAction *address = settingAction(UseAddressInStackView))
        connect(address, &QAction::toggled, this, &StackTreeView::showAddressColumn);
    if (QAction *reload = settingAction(ReloadFullStack))
        connect(reload, &QAction::triggered, this, &StackTreeView::reloadFullStack);
    if (QAction *depth = settingAction(MaximalStackDepth))
        connect(depth, &QAction::triggered, this, &StackTreeView::reloadFullStack);
    showAddressColumn(false);
}

void StackTreeView::reloadFullStack()
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->reloadFullStack();
}

void StackTreeView::showAddressColumn(bool on)
{
    setColumnHidden(StackHandler::AddressColumn, !on);
    resizeColumnToContents(StackHandler::LevelColumn);
    resizeColumnToContents(StackHandler::LineColumn);
    resizeColumnToContents(StackHandler::AddressColumn);
}

void StackTreeView::setModel(QAbstractItemModel *model)
{
    BaseTreeView::setModel(model);
    resizeColumnToContents(StackHandler::LevelColumn);
    resizeColumnToContents(StackHandler::LineColumn);
    showAddressColumn(boolSetting(UseAddressInStackView));
}

void StackTreeView::rowActivated(const QModelIndex &index)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->activateFrame(index.row());
}

void StackTreeView::copyContentsToClipboard()
{
    QString text;
    const QAbstractItemModel *m = model();
    if (m) {
        const int rows = m->rowCount();
        const int columns = m->columnCount();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                text += m->index(row, column).data().toString();
                text += QLatin1Char('\t');
            }
            text += QLatin1Char('\n');
        }
    }
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(text, QClipboard::Selection);
    clipboard->setText(text, QClipboard::Clipboard);
}

void StackTreeView::saveTaskFile(QWidget *parent, const StackHandler *handler)
{
    ORB_ASSERT(handler, return);
    QFile file;
    {
        // Gone before the writing: a warning about it must not be its child.
        QFileDialog fileDialog(parent);
        fileDialog.setAcceptMode(QFileDialog::AcceptSave);
        fileDialog.selectFile(QDir::currentPath() + QLatin1String("/stack.tasks"));
        while (!file.isOpen()) {
            if (fileDialog.exec() != QDialog::Accepted)
                return;
            const QStringList selected = fileDialog.selectedFiles();
            if (selected.isEmpty())
                continue;
            file.setFileName(selected.first());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
                Core::AsynchronousMessageBox::warning(
                    tr("Cannot Open Task File"),
                    tr("Cannot open \"%1\": %2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
            }
        }
    }

    QTextStream stream(&file);
    for (const StackFrame &frame : handler->frames()) {
        if (frame.isUsable()) {
            stream << frame.file << '\t' << frame.line << "\tstack\tFrame #"
                   << QString::fromLatin1(frame.level) << '\n';
        }
    }
    // A full disk truncates the file: say so instead of leaving it silently short.
    stream.flush();
    const bool written = stream.status() == QTextStream::Ok && file.flush()
            && file.error() == QFileDevice::NoError;
    if (!written) {
        Core::AsynchronousMessageBox::warning(
            tr("Cannot Write Task File"),
            tr("Cannot write \"%1\": %2")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
}

StackFrame StackTreeView::askFunctionToDisassemble()
{
    QInputDialog dialog;
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(tr("Function:"));
    dialog.setWindowTitle(tr("Disassemble Function"));
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);

    StackFrame frame;
    if (dialog.exec() != QDialog::Accepted)
        return frame;
    const QString text = dialog.textValue();
    if (text.isEmpty())
        return frame;
    const int bang = text.indexOf(QLatin1Char('!'));
    if (bang == -1) {
        frame.function = text;
    } else {
        frame.module = text.left(bang);
        frame.function = text.mid(bang + 1);
    }
    // Any line: it only tells the engine the place is not an address.
    frame.line = 42;
    return frame;
}

void StackTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    StackHandler *handler = engine->stackHandler();
    ORB_ASSERT(handler, return);

    const QModelIndex index = indexAt(event->pos());
    const int row = index.isValid() ? index.row() : -1;
    StackFrame frame;
    if (row >= 0 && row < handler->stackSize())
        frame = handler->frameAt(row);
    const quint64 address = frame.address;

    QMenu menu;
    addSetting(&menu, ReloadFullStack);

    QAction *copy = menu.addAction(tr("Copy Contents to Clipboard"));
    copy->setEnabled(model() != nullptr);

    QAction *saveTasks = menu.addAction(tr("Save as Task File..."));
    saveTasks->setEnabled(model() != nullptr);

    if (engine->hasCapability(FullBacktraceCapability))
        addSetting(&menu, CreateFullBacktrace);

    QAction *loadQml = nullptr;
    if (engine->hasCapability(QmlStackCapability))
        loadQml = menu.addAction(tr("Load QML Stack"));

    QAction *memory = nullptr;
    if (engine->hasCapability(MemoryViewCapability)) {
        if (address) {
            memory = menu.addAction(tr("Open Memory Editor at 0x%1").arg(hex(address)));
        } else {
            memory = menu.addAction(tr("Open Memory Editor"));
            memory->setEnabled(false);
        }
    }

    QAction *disassembleHere = nullptr;
    QAction *disassembleAddress = nullptr;
    QAction *disassembleFunction = nullptr;
    if (engine->hasCapability(DisassemblerCapability)) {
        if (address) {
            disassembleHere = menu.addAction(tr("Open Disassembler at 0x%1").arg(hex(address)));
        } else {
            disassembleHere = menu.addAction(tr("Open Disassembler"));
            disassembleHere->setEnabled(false);
        }
        disassembleAddress = menu.addAction(tr("Open Disassembler at Address..."));
        disassembleFunction = menu.addAction(tr("Disassemble Function..."));
    }

    QAction *loadSymbols = nullptr;
    if (engine->hasCapability(LoadUnknownSymbolsCapability))
        loadSymbols = menu.addAction(tr("Try to Load Unknown Symbols"));

    if (engine->hasCapability(AddressDataCapability))
        addSetting(&menu, UseAddressInStackView);

    menu.addSeparator();
    addSetting(&menu, UseToolTipsInStackView);
    menu.addSeparator();
    addSetting(&menu, ConfigureDebugger);

    QAction *chosen = menu.exec(event->globalPos());
    if (!chosen)
        return;

    // The menu ran an event loop: the engine may have changed meanwhile.
    engine = currentEngine();
    ORB_ASSERT(engine, return);

    if (chosen == copy) {
        copyContentsToClipboard();
    } else if (chosen == memory) {
        MemoryViewSetupData data;
        data.startAddress = address;
        data.title = tr("Memory at Frame #%1 (%2) 0x%3")
                         .arg(QString::number(row), frame.function, hex(address));
        MemoryMarkup mark;
        mark.address = address;
        mark.length = 1;
        mark.color = QColor(Qt::blue).lighter(150);
        mark.toolTip = tr("Frame #%1 (%2)").arg(QString::number(row), frame.function);
        data.markup.append(mark);
        engine->openMemoryView(data);
    } else if (chosen == disassembleAddress) {
        AddressDialog dialog;
        if (address)
            dialog.setAddress(address);
        if (dialog.exec() == QDialog::Accepted)
            currentEngine()->openDisassemblerView(Location(dialog.address()));
    } else if (chosen == disassembleFunction) {
        const StackFrame asked = askFunctionToDisassemble();
        if (!asked.function.isEmpty())
            currentEngine()->openDisassemblerView(Location(asked, true));
    } else if (chosen == disassembleHere) {
        engine->openDisassemblerView(Location(frame, true));
    } else if (chosen == loadSymbols) {
        engine->loadStackSymbols();
    } else if (chosen == saveTasks) {
        saveTaskFile(this, engine->stackHandler());
    } else if (chosen == loadQml) {
        engine->loadExtraQmlFrames();
    }
}

} // namespace Debugger::Internal
