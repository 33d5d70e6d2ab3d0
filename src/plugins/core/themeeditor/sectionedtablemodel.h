#pragma once

#include <QAbstractTableModel>

namespace Core::Internal::ThemeEditor {

// A table whose rows are grouped into sections, each introduced by a header
// row; subclasses answer per section and per row within it.
class SectionedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SectionedTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QSize span(const QModelIndex &index) const override;

    // -1 for header rows and rows past the end.
    int sectionForRow(int row) const;
    // The row itself for header rows and rows past the end.
    int rowInSection(int row) const;

    virtual int sectionRowCount(int section) const = 0;
    virtual QVariant sectionBodyData(int section, int row, int column, int role) const = 0;
    virtual QVariant sectionHeaderData(int section, int role) const = 0;
    virtual Qt::ItemFlags sectionBodyFlags(int section, int row, int column) const = 0;
    virtual Qt::ItemFlags sectionHeaderFlags(int section) const = 0;
    virtual int sectionCount() const = 0;

private:
    // The section of a row and its place in it, -1 for the header row.
    struct RowPlace
    {
        int section;
        int rowInSection;
    };
    RowPlace place(int row) const;
    int headerSection(int row) const;
};

} // namespace Core::Internal::ThemeEditor
