#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>

namespace Debugger::Internal {

// The source files the debugged program was built from, as the source
// files view's model: the name the engine reports and the full path.
class SourceFilesHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, PathColumn, ColumnCount };

    SourceFilesHandler();

    QAbstractItemModel *model() { return this; }

    // Short name -> full name; rows in map order.
    void setSourceFiles(const QMap<QString, QString> &sourceFiles);
    void removeAll();
    QString fullName(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_shortNames;
    QStringList m_fullNames;
};

} // namespace Debugger::Internal
