// The engine lists fed with what a debugger could report. The first byte
// picks: 0 modules, the rest up to a zero byte a GDB/MI list of library
// records (target-name, symbols-loaded, ranges), the bytes after it the
// contents of every module file, so that the ELF reader sees them; 1
// registers, a GDB/MI list of {name,size,kind,type,value} records whose
// value is read in the format given by the second byte, then every row,
// view and lane read in every format and edited with the record's value; 2
// threads, a "-thread-info" reply merged twice, sorted both ways and listed
// for the chooser. Every model must stay consistent for its views.

#include "fuzzapplication.h"

#include <debugger/debuggerprotocol.h>
#include <debugger/moduleshandler.h>
#include <debugger/registerhandler.h>
#include <debugger/threadshandler.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

static void readAll(const QAbstractItemModel *model, const QModelIndex &parent, int depth = 0)
{
    if (depth > 4)
        std::abort();
    const int rows = model->rowCount(parent);
    const int columns = model->columnCount(parent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, parent);
            if (!index.isValid() || index.parent() != parent)
                std::abort();
            for (int role : {0, 1, 2, 3, 7, 256, 257, 258, 259, 260})
                model->data(index, role);
            model->flags(index);
        }
        readAll(model, model->index(row, 0, parent), depth + 1);
    }
}

static void fuzzModules(const QByteArray &records, const QByteArray &contents)
{
    static QTemporaryDir dir;
    GdbMi list;
    list.parseText(records);
    ModulesHandler handler;
    for (int pass = 0; pass < 2; ++pass) {
        handler.beginUpdateAll();
        int n = 0;
        for (const GdbMi &record : list.children()) {
            if (++n > 64)
                break;
            Module module;
            // Reported paths name files of our own, never anything else on disk.
            const QString name = QString::fromUtf8(record["target-name"].data())
                    .replace(QLatin1Char('/'), QLatin1Char('_'))
                    .replace(QLatin1Char('\\'), QLatin1Char('_')).left(64);
            if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")) {
                module.modulePath = dir.filePath(name);
                QFile file(module.modulePath);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(contents);
            }
            module.moduleName = name;
            module.symbolsRead = Module::SymbolReadState(record["symbols-loaded"].toInt());
            const GdbMi &ranges = record["ranges"];
            if (ranges.childCount() > 0) {
                module.startAddress = ranges.childAt(0)["from"].toAddress();
                module.endAddress = ranges.childAt(0)["to"].toAddress();
            }
            if (pass == 0 || n % 2)
                handler.updateModule(module);
        }
        handler.endUpdateAll();
        readAll(handler.model(), QModelIndex());
        if (handler.modules().size() != handler.model()->rowCount())
            std::abort();
    }
    for (const QString &entry : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(entry));
}

static void fuzzRegisters(RegisterFormat format, const QByteArray &records)
{
    GdbMi list;
    list.parseText(records);
    RegisterHandler handler;
    int n = 0;
    for (const GdbMi &record : list.children()) {
        if (++n > 64)
            break;
        Register reg;
        reg.name = record["name"].data();
        reg.size = qBound(0, record["size"].toInt(), 64);
        reg.kind = RegisterKind(qBound(0, record["kind"].toInt(), 3));
        reg.reportedType = record["type"].data();
        reg.value.fromString(record["value"].data(), format);
        handler.updateRegister(reg);
    }
    handler.commitUpdates();
    for (int f = CharacterFormat; f <= BinaryFormat; ++f) {
        for (const GdbMi &record : list.children().mid(0, 8))
            handler.setNumberFormat(record["name"].data(), RegisterFormat(f));
        readAll(&handler, QModelIndex());
    }
    // Edits of the first rows and of their first lanes.
    for (int row = 0; row < qMin(4, handler.rowCount()); ++row) {
        const QModelIndex reg = handler.index(row, 0);
        const QString text = QString::fromLatin1(list.childAt(row)["value"].data());
        handler.setData(reg.siblingAtColumn(1), text, Qt::EditRole);
        for (int view = 0; view < handler.rowCount(reg); ++view) {
            const QModelIndex lane = handler.index(0, 1, handler.index(view, 0, reg));
            if (lane.isValid())
                handler.setData(lane, text, Qt::EditRole);
        }
    }
    handler.registerMap();
}

static void fuzzThreads(const QByteArray &reply)
{
    GdbMi data;
    data.parseText(reply);
    ThreadsHandler handler;
    for (int pass = 0; pass < 2; ++pass) {
        handler.updateThreads(data);
        readAll(&handler, QModelIndex());
    }
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        for (int column = 0; column < handler.columnCount(QModelIndex()); ++column)
            handler.sort(column, order);
    }
    readAll(&handler, QModelIndex());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size < 2 || size > 65536)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 2, int(size) - 2);
    switch (data[0] % 3) {
    case 0: {
        const int zero = input.indexOf('\0');
        fuzzModules(input.left(zero < 0 ? input.size() : zero),
                    zero < 0 ? QByteArray() : input.mid(zero + 1));
        break;
    }
    case 1:
        fuzzRegisters(RegisterFormat(data[1] % 6), input);
        break;
    case 2:
        fuzzThreads(input);
        break;
    }
    return 0;
}
