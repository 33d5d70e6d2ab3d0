#pragma once

#include "classviewsymboltreeitem.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <QIcon>
#include <QObject>
#include <QSharedPointer>
#include <QStandardItem>
#include <QStringList>
#include <QVector>

#include <memory>

namespace ProjectExplorer { class ProjectNode; }

namespace ClassView::Internal {

class ParserPrivate;

// Turns the code model's documents into the Class View's symbol tree on a
// thread of its own. Every slot runs in that thread; canFetchMore, fetchMore
// and hasChildren are called from the GUI thread and only read the last
// published tree. Projects reach the parser as snapshots taken on the GUI
// thread: it never touches a project or a node.
class Parser : public QObject
{
    Q_OBJECT

public:
    // One project node as the parser needs it.
    struct ProjectNodeInfo
    {
        QString displayName;
        QString path;        // the node's path: the id of its project tree
        QIcon icon;
        QStringList files;   // non-generated files of the node and its folders, sub-projects excluded
        QVector<ProjectNodeInfo> subProjects;
    };

    // One open project.
    struct ProjectInfo
    {
        QString displayName;
        bool hasDocument = false;
        QString filePath;    // the project document's file
        QStringList files;   // the project's files, generated ones excluded
        bool hasRootNode = false;
        ProjectNodeInfo rootNode;
    };
    using Projects = QVector<ProjectInfo>;

    // GUI thread: the session's open projects, in order, null ones skipped.
    static Projects currentProjects();
    static ProjectNodeInfo nodeInfo(ProjectExplorer::ProjectNode *node);

    Parser();
    ~Parser() override;

    // GUI thread.
    bool canFetchMore(QStandardItem *item, bool skipRoot = false) const;
    void fetchMore(QStandardItem *item, bool skipRoot = false) const;
    bool hasChildren(QStandardItem *item) const;

signals:
    void filesAreRemoved();
    void treeDataUpdate(QSharedPointer<QStandardItem> result);
    void resetDataDone();

public slots:
    void clearCacheAll();
    void clearCache();
    // Each request that publishes carries the projects as they are now; the
    // timer's publication uses the last ones received.
    void requestCurrentState(const ClassView::Internal::Parser::Projects &projects);
    void setFileList(const QStringList &fileList);
    void removeFiles(const QStringList &fileList);
    void resetData(const CPlusPlus::Snapshot &snapshot,
                   const ClassView::Internal::Parser::Projects &projects);
    void resetDataToCurrentState(const ClassView::Internal::Parser::Projects &projects);
    void parseDocument(const CPlusPlus::Document::Ptr &doc);
    void setFlatMode(bool flat, const ClassView::Internal::Parser::Projects &projects);

protected slots:
    void onResetDataDone();

private:
    void publishTree();
    SymbolTreeItem::ConstPtr buildRootTree();
    void fillProjectItem(const SymbolTreeItem::Ptr &item, const ProjectNodeInfo &node);
    void fillFlatProjectItem(const SymbolTreeItem::Ptr &item, const ProjectNodeInfo &node);
    QStringList collectProjectFiles(const ProjectNodeInfo &node) const;
    SymbolTreeItem::Ptr projectTreeFor(const QStringList &files, const QString &projectId);
    SymbolTreeItem::Ptr buildProjectTree(const QStringList &files, const QString &projectId);
    SymbolTreeItem::ConstPtr documentTreeFor(const CPlusPlus::Document::Ptr &doc);
    SymbolTreeItem::ConstPtr buildDocumentTree(const CPlusPlus::Document::Ptr &doc);
    void insertSymbol(const SymbolTreeItem::Ptr &item, const CPlusPlus::Symbol *symbol);
    CPlusPlus::Document::Ptr documentByName(const QString &fileName) const;
    SymbolTreeItem::ConstPtr findInternalItem(const QStandardItem *item, bool skipRoot) const;

    std::unique_ptr<ParserPrivate> d;
};

} // namespace ClassView::Internal

Q_DECLARE_METATYPE(ClassView::Internal::Parser::Projects)
Q_DECLARE_METATYPE(QSharedPointer<QStandardItem>)
