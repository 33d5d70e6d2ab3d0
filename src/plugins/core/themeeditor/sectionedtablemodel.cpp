/*
 * Maps the flat row numbers a view uses onto sections, where a section takes one header row
 * followed by its body rows. data() and flags() look up the row through place() and pass the
 * request to the subclass's header or body virtuals. Nothing is cached: section sizes are asked
 * for again on each lookup, so a subclass can change them without resetting anything here.
 */
#include "sectionedtablemodel.h"

#include <QSize>

namespace Core::Internal::ThemeEditor {

SectionedTableModel::SectionedTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int SectionedTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    if (parent.isValid())
        return 0;
    int rows = 0;
    for (int s = 0, count = sectionCount(); s < count; ++s)
        rows += sectionRowCount(s) + 1;
    return rows;
}

// With sections of 1 and 3 rows, row 0 gives {0, -1}, row 1 {0, 0}, row 2 {1, -1}, row 4 {1, 1}
// and row 6, past the end, {-1, -1}.
SectionedTableModel::RowPlace SectionedTableModel::place(int row) const
{
    if (row < 0)
        return {-1, -1};
    int start = 0;
    for (int s = 0, count = sectionCount(); s < count; ++s) {
        const int size = sectionRowCount(s);
        if (row == start)
            return {s, -1};
        if (row < start + 1 + size)
            return {s, row - (start + 1)};
        start += size + 1;
    }
    return {-1, -1};
}

int SectionedTableModel::headerSection(int row) const
{
    const RowPlace at = place(row);
    // A row outside the table also has -1 as its section, so it is not mistaken for a header.
    return at.rowInSection < 0 ? at.section : -1;
}

int SectionedTableModel::sectionForRow(int row) const
{
    const RowPlace at = place(row);
    return at.rowInSection < 0 ? -1 : at.section;
}

int SectionedTableModel::rowInSection(int row) const
{
    const RowPlace at = place(row);
    return at.rowInSection < 0 ? row : at.rowInSection;
}

QVariant SectionedTableModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int header = headerSection(row);
    if (header >= 0)
        return index.column() == 0 ? sectionHeaderData(header, role) : QVariant(QString());
    return sectionBodyData(sectionForRow(row), rowInSection(row), index.column(), role);
}

Qt::ItemFlags SectionedTableModel::flags(const QModelIndex &index) const
{
    const int row = index.row();
    const int header = headerSection(row);
    if (header >= 0)
        return sectionHeaderFlags(header);
    return sectionBodyFlags(sectionForRow(row), rowInSection(row), index.column());
}

QSize SectionedTableModel::span(const QModelIndex &index) const
{
    if (index.column() == 0 && headerSection(index.row()) >= 0)
        return QSize(1, columnCount(index));
    return QSize(1, 1);
}

} // namespace Core::Internal::ThemeEditor
