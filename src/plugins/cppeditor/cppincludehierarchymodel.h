/*
 * A tree model for Qt views, filled for one file and then read through the QAbstractItemModel
 * overrides. The tree hangs from one root item with a section for each direction, and children
 * arrive on demand through canFetchMore() and fetchMore().
 */
#pragma once

#include <QAbstractItemModel>
#include <QPointer>

namespace CppEditor::Internal {

class CppEditor;
class CppIncludeHierarchyItem;

// What a file includes and what includes it, each followed one level below
// what is shown; deeper levels are computed when an item is expanded.
class CppIncludeHierarchyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Counting from Qt::UserRole + 1 keeps these values clear of the roles Qt itself passes to
    // data().
    enum Roles {
        AnnotationRole = Qt::UserRole + 1,
        LinkRole = Qt::UserRole + 2
    };

    explicit CppIncludeHierarchyModel(QObject *parent = nullptr);
    ~CppIncludeHierarchyModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Qt's default goes by rowCount(), so an item whose children are not fetched yet would look
    // like a leaf and offer no way to expand it.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    void clear();
    void buildHierarchy(CppEditor *editor, const QString &filePath);
    // Neither section found anything.
    bool isEmpty() const;

private:
    CppIncludeHierarchyItem *itemAt(const QModelIndex &index) const;
    bool isSection(const CppIncludeHierarchyItem *item) const;
    QString editorFilePath() const;
    void buildHierarchyIncludes(const QString &filePath);
    void buildHierarchyIncludedBy(const QString &filePath);

    CppIncludeHierarchyItem *m_rootItem;
    CppIncludeHierarchyItem *m_includesItem;
    CppIncludeHierarchyItem *m_includedByItem;
    // Becomes null when the editor is destroyed, unlike the plain item pointers above, so test it
    // before each use.
    QPointer<CppEditor> m_editor;
};

} // namespace CppEditor::Internal
