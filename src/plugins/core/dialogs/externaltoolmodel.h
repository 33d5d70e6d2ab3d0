/*
 * Declares a two-level item model with editing methods of its own beside the Qt overrides. A
 * caller fills it with setToolsByCategory, changes it through a view or the insert, delete and
 * restore methods, and reads the result with toolsByCategory. These all work on one map, so the
 * result includes edits made either way.
 */
#pragma once

#include <QAbstractItemModel>
#include <QMap>

namespace Core::Internal {

class ExternalTool;

// The tree of the external tools page: categories on top, their tools below.
// Owns the tools it holds, which are copies of the manager's.
class ExternalToolModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ExternalToolModel(QObject *parent = nullptr);
    ~ExternalToolModel() override;

    Qt::DropActions supportedDropActions() const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &modelIndex, int role = Qt::DisplayRole) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &modelIndex) const override;
    bool setData(const QModelIndex &modelIndex, const QVariant &value,
                 int role = Qt::EditRole) override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    QStringList mimeTypes() const override;

    void setToolsByCategory(const QMap<QString, QList<ExternalTool *>> &tools);
    // The pointers in the returned map still belong to the model.
    QMap<QString, QList<ExternalTool *>> toolsByCategory() const;
    // Null for a category or an invalid index.
    ExternalTool *toolOfIndex(const QModelIndex &modelIndex) const;
    // An empty result can be a real category, so only found tells it from a failed lookup; found
    // may be null.
    QString categoryOfIndex(const QModelIndex &modelIndex, bool *found) const;
    void restorePreset(const QModelIndex &modelIndex);
    QModelIndex insertCategory();
    QModelIndex insertTool(const QModelIndex &atIndex);
    void deleteTool(const QModelIndex &modelIndex);

private:
    QVariant toolData(const ExternalTool *tool, int role) const;
    QVariant categoryData(const QString &category, int role) const;

    // Sorted by key, which fixes the category rows; the empty key, if present, is row 0.
    QMap<QString, QList<ExternalTool *>> m_tools;
};

} // namespace Core::Internal
