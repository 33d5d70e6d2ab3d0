/*
 * Presents a base environment plus a list of user changes as a table of names and values. The list
 * is what gets edited; the environment shown is derived from it by updateResultEnvironment(),
 * which has to run after each change of the base or the list. Edits come from views through
 * setData() or from callers by variable name, and views are told by a reset, by inserted or
 * removed rows or by dataChanged(). userChangesChanged() follows once list and rows agree again.
 */
#include "environmentmodel.h"

#include "environment.h"

#include <QFont>

#include <algorithm>

namespace Utils {
namespace Internal {

// The state behind the model. names and resultEnvironment are rebuilt together, so that a row
// number leads to the same variable in both; items holds the changes in the order in which they
// are applied.
class EnvironmentModelPrivate
{
public:
    void updateResultEnvironment()
    {
        resultEnvironment = baseEnvironment;
        resultEnvironment.modify(items);
        // Removed variables keep their row.
        for (const EnvironmentItem &item : qAsConst(items)) {
            if (item.unset)
                resultEnvironment.set(item.name, EnvironmentModel::tr("<UNSET>"));
        }
        // Views ask for rows one at a time; walking the map to a row would
        // make a pass over all rows quadratic.
        names.clear();
        for (auto it = resultEnvironment.constBegin(); it != resultEnvironment.constEnd(); ++it)
            names.append(resultEnvironment.key(it));
    }

    int findInChanges(const QString &name) const
    {
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).name == name)
                return i;
        }
        return -1;
    }

    // The names are in the map's order, which is that of QString's operator<.
    int findInResultInsertPosition(const QString &name) const
    {
        // To be asked before the new name is in the list. With the names A and C, B gets row 1,
        // where the map will put it.
        return int(std::upper_bound(names.cbegin(), names.cend(), name) - names.cbegin());
    }

    int findInResult(const QString &name) const
    {
        const auto it = std::lower_bound(names.cbegin(), names.cend(), name);
        return it != names.cend() && *it == name ? int(it - names.cbegin()) : -1;
    }

    int variableCount() const { return names.size(); }

    Environment::const_iterator variableAt(int row) const
    {
        return resultEnvironment.constFind(names.at(row));
    }

    Environment baseEnvironment;
    Environment resultEnvironment;
    QList<EnvironmentItem> items;
    QStringList names; // of resultEnvironment, by row
};

} // namespace Internal

// Stricter than the items' operator==, which ignores the values of two unset items. Here they
// count, because data() returns the stored value for Qt::EditRole. A different order makes a
// difference too.
static bool sameChanges(const QList<EnvironmentItem> &a, const QList<EnvironmentItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const EnvironmentItem &x = a.at(i);
        const EnvironmentItem &y = b.at(i);
        if (x.name != y.name || x.value != y.value || x.unset != y.unset)
            return false;
    }
    return true;
}

EnvironmentModel::EnvironmentModel(QObject *parent)
    : QAbstractTableModel(parent), d(new Internal::EnvironmentModelPrivate)
{}

// Defined here because QScopedPointer needs the complete EnvironmentModelPrivate to delete it, and
// the header only declares that class.
EnvironmentModel::~EnvironmentModel() = default;

QString EnvironmentModel::variableName(const QModelIndex &index) const
{
    if (index.row() < 0 || index.row() >= rowCount())
        return QString();
    return d->resultEnvironment.key(d->variableAt(index.row()));
}

// The user's changes are kept and applied to the new base. Any number of rows may come or go,
// hence the reset.
void EnvironmentModel::setBaseEnvironment(const Environment &env)
{
    if (d->baseEnvironment == env)
        return;
    beginResetModel();
    d->baseEnvironment = env;
    d->updateResultEnvironment();
    endResetModel();
}

int EnvironmentModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return d->variableCount();
}

int EnvironmentModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return 2;
}

bool EnvironmentModel::isInBaseEnvironment(const QString &name) const
{
    return d->baseEnvironment.hasKey(name);
}

QVariant EnvironmentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() > 1)
        return QVariant();

    const auto it = d->variableAt(index.row());
    const QString name = d->resultEnvironment.key(it);
    const QString value = d->resultEnvironment.valueAt(it);

    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? name : value;
    case Qt::ToolTipRole:
        if (index.column() == 0)
            return name;
        // Long values are made rich text so that the tool tip wraps.
        if (value.length() > 80)
            return QString("<html><body>" + value.toHtmlEscaped() + "</body></html>");
        return value;
    case Qt::EditRole: {
        if (index.column() == 0)
            return name;
        // A change is edited as it was entered, while Qt::DisplayRole shows the outcome: with PATH
        // "/bin" in the base and a change to "${PATH}:/opt", the cell shows "/bin:/opt" and the
        // editor "${PATH}:/opt".
        const int pos = d->findInChanges(name);
        if (pos >= 0)
            return d->items.at(pos).value;
        return value;
    }
    case Qt::FontRole: {
        QFont f;
        if (hasChange(name))
            f.setWeight(75);
        return f;
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags EnvironmentModel::flags(const QModelIndex &index) const
{
    // The invalid index is the table itself, not a cell.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant EnvironmentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? tr("Variable") : tr("Value");
}

bool EnvironmentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;

    if (data(index, role) == value)
        return true;

    const QString oldName = data(this->index(index.row(), 0, QModelIndex())).toString();
    const QString oldValue = data(this->index(index.row(), 1, QModelIndex()), Qt::EditRole).toString();
    int changesPos = d->findInChanges(oldName);

    if (index.column() == 0) {
        QString newName = value.toString();
        // Variable names are case-sensitive except on Windows-type environments.
        if (d->baseEnvironment.osType() == OsTypeWindows)
            newName = newName.toUpper();
        if (newName.isEmpty() || d->resultEnvironment.hasKey(newName))
            return false;

        // Renaming drops a change under the old name and adds one under the new name with the old
        // value, read above before its row can vanish. A variable of the base environment stays in
        // the table under its old name.
        if (changesPos != -1)
            resetVariable(oldName);
        const QModelIndex newIndex = addVariable(EnvironmentItem(newName, oldValue));
        emit focusIndex(this->index(newIndex.row(), 1, QModelIndex()));
        return true;
    }

    if (index.column() == 1) {
        const QString stringValue = value.toString();
        if (changesPos != -1) {
            // Entering the base value again drops the change instead of storing one without
            // effect, so the row no longer counts as changed.
            if (d->baseEnvironment.hasKey(oldName)
                    && d->baseEnvironment.value(oldName) == stringValue) {
                d->items.removeAt(changesPos);
            } else {
                d->items[changesPos].value = stringValue;
                d->items[changesPos].unset = false;
            }
        } else {
            d->items.append(EnvironmentItem(oldName, stringValue));
        }
        d->updateResultEnvironment();
        emit dataChanged(index, index);
        emit userChangesChanged();
        return true;
    }
    return false;
}

// While a row with the placeholder name exists, a further call returns that row and adds nothing.
QModelIndex EnvironmentModel::addVariable()
{
    return addVariable(EnvironmentItem(tr("<VARIABLE>"), tr("<VALUE>")));
}

// A name that already has a row keeps its value, and just its index is returned. Otherwise the
// insert position is worked out and announced before the list changes, as beginInsertRows()
// requires.
QModelIndex EnvironmentModel::addVariable(const EnvironmentItem &item)
{
    const int existing = d->findInResult(item.name);
    if (existing != -1)
        return index(existing, 0, QModelIndex());

    const int insertPos = d->findInResultInsertPosition(item.name);
    beginInsertRows(QModelIndex(), insertPos, insertPos);
    d->items.append(item);
    d->updateResultEnvironment();
    endInsertRows();
    emit userChangesChanged();
    return index(insertPos, 0, QModelIndex());
}

// Takes back the user's change. A variable of the base environment keeps its row and gets its base
// value again; one that exists only through the change loses its row. Both positions are looked up
// first, since the rebuild may renumber the rows.
void EnvironmentModel::resetVariable(const QString &name)
{
    const int rowInChanges = d->findInChanges(name);
    if (rowInChanges < 0)
        return;
    const int rowInResult = d->findInResult(name);
    if (rowInResult < 0)
        return;

    if (d->baseEnvironment.hasKey(name)) {
        d->items.removeAt(rowInChanges);
        d->updateResultEnvironment();
        emit dataChanged(index(rowInResult, 0, QModelIndex()), index(rowInResult, 1, QModelIndex()));
        emit userChangesChanged();
        return;
    }
    beginRemoveRows(QModelIndex(), rowInResult, rowInResult);
    d->items.removeAt(rowInChanges);
    d->updateResultEnvironment();
    endRemoveRows();
    emit userChangesChanged();
}

// Records a removal and keeps the row, also for a variable the user added; resetVariable() is what
// makes such a row go away. The stored value is cleared, so an editor opened on the row starts
// empty.
void EnvironmentModel::unsetVariable(const QString &name)
{
    const int row = d->findInResult(name);
    if (row < 0)
        return;

    const int pos = d->findInChanges(name);
    if (pos < 0) {
        EnvironmentItem item(name, QString());
        item.unset = true;
        d->items.append(item);
    } else {
        d->items[pos].value.clear();
        d->items[pos].unset = true;
    }
    d->updateResultEnvironment();
    // Both columns, as the font of the name changes too.
    emit dataChanged(index(row, 0, QModelIndex()), index(row, 1, QModelIndex()));
    emit userChangesChanged();
}

bool EnvironmentModel::isUnset(const QString &name) const
{
    const int pos = d->findInChanges(name);
    return pos >= 0 && d->items.at(pos).unset;
}

bool EnvironmentModel::hasChange(const QString &name) const
{
    return d->findInChanges(name) >= 0;
}

QModelIndex EnvironmentModel::indexOfVariable(const QString &name) const
{
    const int row = d->findInResult(name);
    if (row < 0)
        return QModelIndex();
    return index(row, 0);
}

QList<EnvironmentItem> EnvironmentModel::userChanges() const
{
    return d->items;
}

// Names are cleaned in the model's own copy; the caller's list is left alone. A shell line such as
// "export FOO=1" arrives with the name "export FOO", which is stored as "FOO"; mid(7) skips the
// word and its space.
void EnvironmentModel::setUserChanges(const QList<EnvironmentItem> &list)
{
    if (sameChanges(list, d->items))
        return;
    beginResetModel();
    d->items = list;
    for (EnvironmentItem &item : d->items) {
        QString &name = item.name;
        name = name.trimmed();
        if (name.startsWith(QLatin1String("export ")))
            name = name.mid(7).trimmed();
    }
    d->updateResultEnvironment();
    endResetModel();
    emit userChangesChanged();
}

} // namespace Utils
