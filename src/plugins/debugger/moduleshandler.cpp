/*
 * Keeps one tree row per loaded module and fills in the debug information read from the module's
 * file. An engine reloads its list by calling beginUpdateAll, then updateModule for each module,
 * then endUpdateAll, which drops the rows that were not reported again. The hash finds a module's
 * row by key and must stay in step with the tree, which owns the rows. Views see the rows through
 * the sorting proxy.
 */
#include "moduleshandler.h"

#include <utils/plaintext.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSortFilterProxyModel>

namespace Debugger::Internal {

// Gives texts used outside ModulesHandler's own methods the same translation context as those
// inside it.
static QString tr(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("Debugger::Internal::ModulesHandler", text,
                                       disambiguation);
}

namespace {

// The result of one reading, with the file's size and time at that moment; the two decide whether
// the result still holds.
struct CachedElfData
{
    qint64 size = -1;
    QDateTime lastModified;
    Utils::ElfData data;
};

} // namespace

// Module files rarely change within a session while engines reload their
// lists often, so the headers are read again only when a file's size or
// time differs from the last reading.
static Utils::ElfData readElfData(const QString &path)
{
    // Shared by all handlers and kept until the program ends. There is no lock, so calls have to
    // come from one thread.
    static QHash<QString, CachedElfData> cache;
    const QFileInfo info(path);
    // Only a regular file can be a loaded module: opening a FIFO would wait
    // for a writer, and a device could be read without end.
    if (info.exists() && !info.isFile())
        return Utils::ElfData();
    // A missing file counts as size -1 and its result is cached too. Once the file appears, its
    // size differs and it is read.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime lastModified = info.lastModified();
    auto it = cache.find(path);
    if (it != cache.end() && it->size == size && it->lastModified == lastModified)
        return it->data;
    Utils::ElfReader reader(path);
    CachedElfData entry;
    entry.size = size;
    entry.lastModified = lastModified;
    // If reading throws, nothing has been stored yet, so the next call tries again.
    entry.data = reader.readHeaders();
    // Far more than a program loads; only a debugger reporting junk gets here.
    if (cache.size() >= 20000)
        cache.clear();
    cache.insert(path, entry);
    return entry.data;
}

static QString formatAddress(quint64 address)
{
    return QLatin1String("0x") + QString::number(address, 16);
}

// Supplies the text and tool tip for one cell. Any column, role or value without a case ends in
// the empty QVariant at the bottom, which views show as a blank cell.
QVariant ModuleItem::data(int column, int role) const
{
    switch (column) {
    case 0:
        if (role == Qt::DisplayRole)
            return module.moduleName;
        break;
    case 1:
        if (role == Qt::DisplayRole)
            return module.modulePath;
        if (role == Qt::ToolTipRole) {
            QString tip;
            if (!module.elfData.buildId.isEmpty())
                tip += QLatin1String("Build Id: ")
                        + QString::fromLatin1(module.elfData.buildId).toHtmlEscaped();
            if (!module.elfData.debugLink.isEmpty())
                tip += QLatin1String("Debug Link: ")
                        + QString::fromLatin1(module.elfData.debugLink).toHtmlEscaped();
            // Escaped, so it must be taken for rich text even without a tag.
            return Utils::richTextToolTip(tip);
        }
        break;
    case 2:
        if (role == Qt::DisplayRole) {
            switch (module.symbolsRead) {
            case Module::UnknownReadState: return tr("Unknown");
            case Module::ReadFailed: return tr("No");
            case Module::ReadOk: return tr("Yes");
            }
        }
        break;
    case 3:
        if (role == Qt::DisplayRole) {
            // Only these exact values have a text; a value such as 10 leaves the cell blank.
            switch (int(module.elfData.symbolsType)) {
            case 0: return tr("Unknown");
            case 1: return tr("None");
            case 2: return tr("debuglnk");
            case 4: return tr("buildid");
            case 8: return tr("Plain");
            case 16: return tr("Fast");
            }
        } else if (role == Qt::ToolTipRole) {
            switch (int(module.elfData.symbolsType)) {
            case 0:
                return tr("It is unknown whether this module contains debug information.\n"
                          "Use \"Examine Symbols\" from the context menu to initiate a check.");
            case 1:
                return tr("This module neither contains nor references debug information.\n"
                          "Stepping into the module or setting breakpoints by file and line "
                          "will not work.");
            case 2:
            case 4:
                return tr("This module does not contain debug information itself, but "
                          "contains a reference to external debug information.");
            case 8:
            case 16:
                return tr("This module contains debug information.\nStepping into the module "
                          "or setting breakpoints by file and line is expected to work.");
            }
        }
        break;
    case 4:
        if (role == Qt::DisplayRole && module.startAddress)
            return formatAddress(module.startAddress);
        break;
    case 5:
        if (role == Qt::DisplayRole) {
            if (module.endAddress)
                return formatAddress(module.endAddress);
            // An end address of 0 is spelled out as unknown, whereas a start address of 0 leaves
            // its cell blank.
            return tr("<unknown>", "address");
        }
        break;
    }
    return QVariant();
}

// The engine is not made the QObject parent, so whoever creates the handler has to delete it. Both
// models are children of the handler and go with it.
ModulesHandler::ModulesHandler(DebuggerEngine *engine)
    : m_engine(engine)
{
    m_model = new Utils::TreeModel(this);
    m_model->setObjectName(QLatin1String("ModulesModel"));
    const QString pad(8, QLatin1Char(' '));
    m_model->setHeader({tr("Module Name") + pad, tr("Module Path") + pad,
                        tr("Symbols Read") + pad, tr("Symbols Type") + pad,
                        tr("Start Address") + pad, tr("End Address") + pad});
    m_proxyModel = new QSortFilterProxyModel(this);
    m_proxyModel->setObjectName(QLatin1String("ModulesProxyModel"));
    m_proxyModel->setSourceModel(m_model);
}

ModulesHandler::~ModulesHandler() = default;

// Indexes of this model are proxy indexes; they must be mapped to the source before they match
// rows of m_model.
QAbstractItemModel *ModulesHandler::model() const
{
    return m_proxyModel;
}

// A module is its file; modules without one of their own (Python's
// built-in modules, say) share a stand-in path and are told by name.
static QString moduleKey(const Module &module)
{
    // Two modules that share the path "built-in" and are named sys and time get different keys, as
    // the name follows after a line break. With an absolute path the name plays no part, so a
    // module reported under a new name keeps its row.
    if (QFileInfo(module.modulePath).isAbsolute())
        return module.modulePath;
    return module.modulePath + QLatin1Char('\n') + module.moduleName;
}

// Adds a module or replaces the contents of its row. A module without a path is ignored.
void ModulesHandler::updateModule(const Module &module)
{
    const QString path = module.modulePath;
    if (path.isEmpty())
        return;
    const QString key = moduleKey(module);
    ModuleItem *item = m_itemByPath.value(key, nullptr);
    if (item) {
        item->module = module;
    } else {
        item = new ModuleItem;
        item->module = module;
        m_model->rootItem()->appendChild(item);
        m_itemByPath.insert(key, item);
    }
    try {
        // The new file data replaces whatever the caller put in elfData; if reading throws, the
        // caller's value stays.
        item->module.elfData = readElfData(path);
        item->update();
    } catch (...) {
        qWarning("%s: An exception occurred while reading module '%s'",
                 Q_FUNC_INFO, path.toLocal8Bit().constData());
    }
    // Set even after a failed reading: the module is still loaded, so endUpdateAll must not remove
    // its row.
    item->updated = true;
}

// Marks all rows as not yet seen. Without this call, rows keep the mark from their last update and
// endUpdateAll removes none of them.
void ModulesHandler::beginUpdateAll()
{
    for (Utils::TreeItem *item : m_model->rootItem()->children())
        static_cast<ModuleItem *>(item)->updated = false;
}

// Removes the rows that updateModule has not touched since beginUpdateAll: with rows A, B and C,
// and updates for A and C only, B goes.
void ModulesHandler::endUpdateAll()
{
    Utils::TreeItem *root = m_model->rootItem();
    // Runs backwards because taking a row out moves the later ones up, which would make a forward
    // loop skip a row.
    for (int row = root->rowCount() - 1; row >= 0; --row) {
        auto item = static_cast<ModuleItem *>(root->child(row));
        if (!item->updated) {
            // The key is computed from the item, so this must come before the delete. It equals
            // the key used for inserting, since a row's module is only replaced by one with the
            // same key.
            m_itemByPath.remove(moduleKey(item->module));
            delete m_model->takeItem(item);
        }
    }
}

void ModulesHandler::removeAll()
{
    // Clearing the tree deletes the rows, so the hash must not keep pointers to them.
    m_itemByPath.clear();
    m_model->clear();
}

// Returns copies, starting with the last row of the unsorted source model.
Modules ModulesHandler::modules() const
{
    Modules result;
    Utils::TreeItem *root = m_model->rootItem();
    result.reserve(root->rowCount());
    for (int row = root->rowCount() - 1; row >= 0; --row)
        result.append(static_cast<ModuleItem *>(root->child(row))->module);
    return result;
}

} // namespace Debugger::Internal
