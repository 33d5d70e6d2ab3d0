#pragma once

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QIcon>
#include <QList>
#include <QRegExp>
#include <QSet>
#include <QStringList>

#include <atomic>

namespace ProjectExplorer {

// One directory or file of the scanned tree; a directory owns its entries.
class Tree
{
public:
    ~Tree()
    {
        qDeleteAll(childDirectories);
        qDeleteAll(files);
    }

    QString name;
    Qt::CheckState checked = Qt::Unchecked;
    bool isDir = false;
    QList<Tree *> childDirectories;
    QList<Tree *> files;
    // The files that pass the filters, in the order of files.
    QList<Tree *> visibleFiles;
    QIcon icon;
    QString fullPath;
    Tree *parent = nullptr;
};

// One name pattern of a show or hide list. Plain names and "*suffix" compare
// case-sensitively; anything else is a wildcard that ignores case.
class Glob
{
public:
    enum Mode { EXACT, ENDSWITH, REGEXP };

    bool isMatch(const QString &text) const;

    Mode mode = EXACT;
    QString matchString;
    QRegExp matchRegexp;
};

// A checkable tree of the files below a directory, scanned on the global
// thread pool, from which the user picks the files that belong to a project.
class SelectableFilesModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit SelectableFilesModel(QObject *parent = nullptr);
    ~SelectableFilesModel() override;

    // The directory the next scan lists; marked files outside it are preserved.
    void setBaseDirectory(const QString &baseDir);
    void setInitialMarkedFiles(const QStringList &files);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Changes the check marks and still reports false.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList selectedFiles() const;
    QStringList selectedPaths() const;
    QStringList preservedFiles() const;

    void startParsing(const QString &baseDir);
    void cancel();
    void applyFilter(const QString &showFilesFilter, const QString &hideFilesFilter);
    // Checks every directory and visible file without telling the views.
    void selectAllFiles();

signals:
    void parsingFinished();
    void parsingProgress(const QString &fileName);

private slots:
    void buildTreeFinished();

private:
    static QList<Glob> parseFilter(const QString &filter);
    Qt::CheckState applyFilter(const QModelIndex &index);
    bool filter(Tree *t) const;
    void run(QFutureInterface<void> &fi);
    // realPaths: the resolved paths of baseDir and the directories above it.
    void buildTree(const QString &baseDir, Tree *tree, QFutureInterface<void> &fi,
                   int symlinkDepth, QStringList *realPaths);
    void collectFiles(Tree *root, QStringList *result) const;
    void collectPaths(Tree *root, QStringList *result) const;
    void propagateUp(const QModelIndex &index);
    void propagateDown(const QModelIndex &index);
    void selectAllFiles(Tree *root);
    void waitForBuild();
    void reportProgress(const QString &fileName);

    Tree *m_root = nullptr;
    QString m_baseDir;
    QSet<QString> m_files;
    QStringList m_outOfBaseDirFiles;
    QFutureWatcher<void> m_watcher;
    Tree *m_rootForFuture = nullptr;
    int m_futureCount = 0;
    std::atomic<bool> m_progressPending{false};
    QElapsedTimer m_lastProgress;
    bool m_allFiles = true;
    QList<Glob> m_hideFilesFilter;
    QList<Glob> m_showFilesFilter;
};

} // namespace ProjectExplorer
