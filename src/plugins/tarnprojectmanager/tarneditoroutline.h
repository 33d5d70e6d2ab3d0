#pragma once

#include <QAbstractItemModel>

namespace tarn {

class Engine;

// The outline of a Tarn file: its module's top-level declarations sorted by
// name below one fixed row, and the editor's way to the engine of the
// project that holds the file. Reloaded after every parse of that project.
class EditorOutline : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit EditorOutline(QObject *parent = nullptr);
    ~EditorOutline() override;

    // Attaches the engine of the open Tarn project holding the file; a file
    // of no such project leaves the model as it is.
    void setFileName(const QString &path);
    QString fileName() const;
    // Null until a project was found; kept alive while the model lives.
    Engine *engine() const;

    // The row of the declaration referenced at that place (1-based line
    // and column); invalid when there is none.
    QModelIndex indexOfPosition(int line, int column) const;
    // Where a row's declaration is: 1-based line, 0-based column.
    bool positionOfIndex(const QModelIndex &index, int &line, int &column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected slots:
    void fileUpdated();

private:
    Q_DISABLE_COPY(EditorOutline)

    class Imp;
    Imp *d_imp;
};

} // namespace tarn
