/*
 * Presents a map from category name to tool list as a two-level tree that a view can edit in place
 * and rearrange by dragging. A tool's index carries its pointer and a category's index a null one,
 * which is how toolOfIndex and categoryOfIndex tell the levels apart for the other methods. A
 * category's row is its position among the sorted map keys, so adding or renaming one means
 * working out the new position first. Changes of rows are bracketed by the matching begin and end
 * calls, with the map edited in between.
 */
#include "externaltoolmodel.h"

#include <core/externaltool.h>

#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QDataStream>
#include <QMimeData>

#include <algorithm>

namespace Core::Internal {

// Data under this type is a category name followed by a row number, and dropMimeData has to read
// them in the order mimeData writes them.
const char kMimeType[] = "application/vortane-externaltool-config";

ExternalToolModel::ExternalToolModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ExternalToolModel::~ExternalToolModel()
{
    // Tools still in the map die with the model, so pointers obtained from toolsByCategory()
    // dangle afterwards. Const access keeps the loop from detaching a shared map.
    for (const QList<ExternalTool *> &tools : qAsConst(m_tools))
        qDeleteAll(tools);
}

Qt::DropActions ExternalToolModel::supportedDropActions() const
{
    // Moves only, since a tool object belongs in one category list at a time; dropMimeData rejects
    // other actions too.
    return Qt::MoveAction;
}

int ExternalToolModel::columnCount(const QModelIndex &parent) const
{
    bool categoryFound;
    categoryOfIndex(parent, &categoryFound);
    if (!parent.isValid() || toolOfIndex(parent) || categoryFound)
        return 1;
    return 0;
}

QVariant ExternalToolModel::data(const QModelIndex &index, int role) const
{
    if (const ExternalTool *tool = toolOfIndex(index))
        return toolData(tool, role);
    bool found;
    const QString category = categoryOfIndex(index, &found);
    if (found)
        return categoryData(category, role);
    return QVariant();
}

QVariant ExternalToolModel::toolData(const ExternalTool *tool, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return tool->displayName();
    default:
        return QVariant();
    }
}

QVariant ExternalToolModel::categoryData(const QString &category, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The substitute text exists only for display and editing roles; the key in m_tools stays
        // empty.
        return category.isEmpty() ? tr("Uncategorized") : category;
    case Qt::ToolTipRole:
        return category.isEmpty()
                ? tr("Tools that will appear directly under the External Tools menu.")
                : QVariant();
    default:
        return QVariant();
    }
}

QMimeData *ExternalToolModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    // Only the first index counts, and it has to be a tool; a category ends at the assertion.
    const QModelIndex modelIndex = indexes.first();
    ExternalTool *tool = toolOfIndex(modelIndex);
    ORB_ASSERT(tool, return nullptr);
    bool found;
    const QString category = categoryOfIndex(modelIndex.parent(), &found);
    ORB_ASSERT(found, return nullptr);
    auto md = new QMimeData();
    QByteArray ba;
    QDataStream stream(&ba, QIODevice::WriteOnly);
    // The tool travels as its position, not as a pointer: the third tool of "Text" is written as
    // "Text" and 2. The row holds only until that list changes.
    stream << category << m_tools.value(category).indexOf(tool);
    md->setData(QLatin1String(kMimeType), ba);
    return md;
}

bool ExternalToolModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                     int column, const QModelIndex &parent)
{
    Q_UNUSED(column)
    if (action != Qt::MoveAction || !data)
        return false;
    bool found;
    const QString toCategory = categoryOfIndex(parent, &found);
    ORB_ASSERT(found, return false);
    const QByteArray ba = data->data(QLatin1String(kMimeType));
    if (ba.isEmpty())
        return false;
    QDataStream stream(ba);
    QString category;
    int pos = -1;
    stream >> category;
    stream >> pos;
    // An unknown category yields an empty list, so the range check rejects it before operator[]
    // below could add it as a new key.
    const QList<ExternalTool *> items = m_tools.value(category);
    ORB_ASSERT(pos >= 0 && pos < items.count(), return false);
    beginRemoveRows(index(m_tools.keys().indexOf(category), 0), pos, pos);
    // The source category stays in the map even when its list becomes empty, so no category row
    // shifts between the removal and the insertion.
    ExternalTool *tool = m_tools[category].takeAt(pos);
    endRemoveRows();
    // A negative row means the drop landed on the category itself, so the tool goes to the end.
    // The count is taken after the removal: a tool dropped onto its own category of three gets row
    // 2, the last place.
    if (row < 0)
        row = m_tools.value(toCategory).count();
    beginInsertRows(index(m_tools.keys().indexOf(toCategory), 0), row, row);
    m_tools[toCategory].insert(row, tool);
    endInsertRows();
    return true;
}

QStringList ExternalToolModel::mimeTypes() const
{
    return QStringList(QLatin1String(kMimeType));
}

QModelIndex ExternalToolModel::index(int row, int column, const QModelIndex &parent) const
{
    // A valid parent has to be a category; below a tool nothing is found and the result is an
    // invalid index.
    if (column == 0 && parent.isValid()) {
        bool found;
        const QString category = categoryOfIndex(parent, &found);
        if (found) {
            const QList<ExternalTool *> items = m_tools.value(category);
            if (row >= 0 && row < items.count())
                return createIndex(row, 0, items.at(row));
        }
    } else if (column == 0 && row >= 0 && row < m_tools.size()) {
        return createIndex(row, 0);
    }
    return QModelIndex();
}

QModelIndex ExternalToolModel::parent(const QModelIndex &child) const
{
    // An index does not record its category, so the lists are searched for the pointer while
    // counting rows in key order. A tool moved to another list gets its new parent without further
    // bookkeeping.
    if (ExternalTool *tool = toolOfIndex(child)) {
        int categoryIndex = 0;
        for (const QList<ExternalTool *> &toolsInCategory : m_tools) {
            if (toolsInCategory.contains(tool))
                return index(categoryIndex, 0);
            ++categoryIndex;
        }
    }
    return QModelIndex();
}

int ExternalToolModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_tools.size();
    if (toolOfIndex(parent))
        return 0;
    bool found;
    const QString category = categoryOfIndex(parent, &found);
    if (found)
        return m_tools.value(category).count();
    return 0;
}

Qt::ItemFlags ExternalToolModel::flags(const QModelIndex &index) const
{
    // Tools can be dragged but are no drop targets, which is why dropMimeData expects a category
    // as parent.
    if (toolOfIndex(index))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                | Qt::ItemIsDragEnabled;
    bool found;
    const QString category = categoryOfIndex(index, &found);
    if (!found)
        return {};
    // The unnamed category accepts drops but no editing, as the text shown for it is not its key.
    if (category.isEmpty())
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled
            | Qt::ItemIsEditable;
}

bool ExternalToolModel::setData(const QModelIndex &modelIndex, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const QString string = value.toString();
    if (ExternalTool *tool = toolOfIndex(modelIndex)) {
        // Refusing an empty or unchanged name means dataChanged goes out only for a real change.
        if (string.isEmpty() || tool->displayName() == string)
            return false;
        tool->setDisplayName(string);
        emit dataChanged(modelIndex, modelIndex);
        return true;
    }
    bool found;
    const QString category = categoryOfIndex(modelIndex, &found);
    // A name already in use is refused, because the insert below would replace that category's
    // list and lose its tools.
    if (!found || string.isEmpty() || m_tools.contains(string))
        return false;
    // The future row comes from sorting the keys as they will be after the rename, in the same
    // QString order the map uses.
    QStringList categories = m_tools.keys();
    const int previousIndex = categories.indexOf(category);
    categories.removeAt(previousIndex);
    categories.append(string);
    std::sort(categories.begin(), categories.end());
    const int newIndex = categories.indexOf(string);
    // Qt rejects a move onto the same place, so an unchanged row skips the move. With A, B, C,
    // renaming A to D goes from row 0 to 2 with destination 3; renaming C to AA goes from row 2 to
    // 1 with destination 1.
    if (newIndex != previousIndex) {
        // The destination counts the rows before the move.
        beginMoveRows(QModelIndex(), previousIndex, previousIndex, QModelIndex(),
                      newIndex > previousIndex ? newIndex + 1 : newIndex);
    }
    const QList<ExternalTool *> items = m_tools.take(category);
    m_tools.insert(string, items);
    if (newIndex != previousIndex)
        endMoveRows();
    return true;
}

void ExternalToolModel::setToolsByCategory(const QMap<QString, QList<ExternalTool *>> &tools)
{
    // The reset makes views drop their indexes, which carry pointers to the former tools. The
    // pointers passed in are adopted, not cloned, and the destructor will delete them.
    beginResetModel();
    m_tools = tools;
    endResetModel();
}

QMap<QString, QList<ExternalTool *>> ExternalToolModel::toolsByCategory() const
{
    return m_tools;
}

ExternalTool *ExternalToolModel::toolOfIndex(const QModelIndex &index) const
{
    // The cast holds only for indexes created by this model.
    return static_cast<ExternalTool *>(index.internalPointer());
}

QString ExternalToolModel::categoryOfIndex(const QModelIndex &index, bool *found) const
{
    // A tool has a valid parent and fails this test even if its row number would also fit a
    // category.
    if (index.isValid() && !index.parent().isValid() && index.column() == 0 && index.row() >= 0
            && index.row() < m_tools.size()) {
        if (found)
            *found = true;
        return m_tools.keys().at(index.row());
    }
    if (found)
        *found = false;
    return QString();
}

void ExternalToolModel::restorePreset(const QModelIndex &modelIndex)
{
    ExternalTool *tool = toolOfIndex(modelIndex);
    ORB_ASSERT(tool, return);
    ORB_ASSERT(tool->preset() && !tool->preset()->fileName().isEmpty(), return);
    // The preset's values are assigned to the existing object instead of putting a new one in its
    // place, because m_tools and the view's indexes hold the old address.
    auto resetTool = new ExternalTool(tool->preset().data());
    resetTool->setPreset(tool->preset());
    (*tool) = (*resetTool);
    delete resetTool;
    emit dataChanged(modelIndex, modelIndex);
}

QModelIndex ExternalToolModel::insertCategory()
{
    const QString category = tr("New Category");
    QString categoryName = category;
    int count = 0;
    // Tries "New Category", "New Category1", "New Category2" and so on until a name is free; a
    // duplicate key would overwrite an existing list.
    while (m_tools.contains(categoryName))
        categoryName = category + QString::number(++count);
    QStringList categories = m_tools.keys();
    categories.append(categoryName);
    std::sort(categories.begin(), categories.end());
    // beginInsertRows has to announce the row before the map changes. Between "Build" and "Text"
    // the new category gets row 1.
    const int pos = categories.indexOf(categoryName);

    beginInsertRows(QModelIndex(), pos, pos);
    m_tools.insert(categoryName, QList<ExternalTool *>());
    endInsertRows();
    return index(pos, 0);
}

QModelIndex ExternalToolModel::insertTool(const QModelIndex &atIndex)
{
    // atIndex may be a category or a tool; for a tool the second lookup finds the category through
    // its parent.
    bool found;
    QString category = categoryOfIndex(atIndex, &found);
    if (!found)
        category = categoryOfIndex(atIndex.parent(), &found);

    auto tool = new ExternalTool;
    tool->setCategory(category);
    tool->setDisplayName(tr("New Tool"));
    tool->setDescription(tr("This tool prints a line of useful text"));
    // On Windows echo is a built-in of the command interpreter and no program of its own, so it
    // has to run through cmd.
    if (Utils::HostOsInfo::isWindowsHost()) {
        tool->setExecutables({QLatin1String("cmd")});
        tool->setArguments(QLatin1String("/c echo ") + tr("Useful text"));
    } else {
        tool->setExecutables({QLatin1String("echo")});
        tool->setArguments(tr("Useful text"));
    }

    int pos;
    QModelIndex parent;
    // With a tool at row 1 the new one goes right behind it, to row 2; with a category of three
    // tools it goes to the end, row 3.
    if (atIndex.parent().isValid()) {
        pos = atIndex.row() + 1;
        parent = atIndex.parent();
    } else {
        pos = m_tools.value(category).count();
        parent = atIndex;
    }
    beginInsertRows(parent, pos, pos);
    m_tools[category].insert(pos, tool);
    endInsertRows();
    return index(pos, 0, parent);
}

void ExternalToolModel::deleteTool(const QModelIndex &modelIndex)
{
    ExternalTool *tool = toolOfIndex(modelIndex);
    ORB_ASSERT(tool, return);
    // A tool with a preset is refused here and stays in the model.
    ORB_ASSERT(!tool->preset(), return);
    int categoryIndex = 0;
    // The reference is non-const so that removeAt edits the list inside m_tools and not a copy.
    for (QList<ExternalTool *> &items : m_tools) {
        const int pos = items.indexOf(tool);
        if (pos != -1) {
            beginRemoveRows(index(categoryIndex, 0), pos, pos);
            items.removeAt(pos);
            endRemoveRows();
            break;
        }
        ++categoryIndex;
    }
    // Deleted only after endRemoveRows, since views may still read the tool while its removal is
    // announced. modelIndex holds a dangling pointer from here on and must not be used again.
    delete tool;
}

} // namespace Core::Internal
