#pragma once

#include <projectexplorer/project.h>
#include <utils/textfileformat.h>

#include <QFuture>
#include <QHash>
#include <QProcessEnvironment>
#include <QStringList>

namespace GenericProjectManager::Internal {

class GenericProjectFile;
class GenericProjectNode;
class Manager;

// A project described by plain lists next to its ".orbelin" file: the
// files, the include folders and a preprocessor configuration. The lists
// are read synchronously; each used path keeps the lines it came from, so
// that the tree's edits change those lines and leave all others as they are.
class GenericProject : public ProjectExplorer::Project
{
    Q_OBJECT

public:
    enum RefreshOption {
        Files = 0x01,
        Configuration = 0x02,
        Everything = Files | Configuration
    };
    Q_DECLARE_FLAGS(RefreshOptions, RefreshOption)

    GenericProject(Manager *manager, const QString &fileName);
    ~GenericProject() override;

    QString displayName() const override;
    Core::IDocument *document() const override;
    ProjectExplorer::IProjectManager *projectManager() const override;
    ProjectExplorer::ProjectNode *rootProjectNode() const override;
    QStringList files(FilesMode fileMode) const override;

    QStringList includePaths() const;
    QString filesFileName() const;
    QString includesFileName() const;
    QString configFileName() const;
    // The same for every generic project.
    static QStringList buildTargets();

    void refresh(RefreshOptions options);

    // Each answers whether the lists were written.
    bool addFiles(const QStringList &filePaths);
    bool removeFiles(const QStringList &filePaths);
    bool renameFile(const QString &filePath, const QString &newFilePath);
    // Writes nothing when the files are those listed; otherwise drops the
    // lines of files left out and appends the new ones.
    bool setFiles(const QStringList &filePaths);

    // Far more than the lists of a large tree hold, and little enough to read
    // on the GUI thread.
    static constexpr qint64 maxListSize = 16 * 1024 * 1024;

    // A list file's bytes. A missing file reads as empty and leaves *error
    // empty; anything but a regular file of at most maxListSize bytes reads
    // as empty, with *error saying why.
    static QByteArray readList(const QString &fileName, QString *error);

    // The lines of a list file's text: decoded by its byte-order mark, else
    // as UTF-8, else by the locale, else, where neither fits, as Latin-1;
    // blank lines kept, a final line feed ends the last line.
    // `format` gets what the lines are written back with.
    static QStringList decodeLines(const QByteArray &data,
                                   Utils::TextFileFormat *format = nullptr);
    static QStringList readLines(const QString &fileName,
                                 Utils::TextFileFormat *format = nullptr,
                                 QString *error = nullptr);
    // Every "$$(NAME)" replaced by the variable's value; what a value brings
    // in is not expanded again.
    static QString expandReferences(const QString &text, const QProcessEnvironment &environment);
    // The absolute paths of the lines' entries that exist, each once, in the
    // order of their first line; `lineIndexes` gets, per path, the indexes of
    // the lines that gave it.
    static QStringList resolveEntries(const QStringList &lines, const QString &baseDirectory,
                                      const QProcessEnvironment &environment,
                                      QHash<QString, QList<int>> *lineIndexes = nullptr);

protected:
    RestoreResult fromMap(const QVariantMap &map, QString *errorMessage) override;

private:
    void parseProject(RefreshOptions options);
    // Tells the user when a list is refused, once until the reason changes.
    QByteArray readListReporting(const QString &fileName, QString *readError);
    // Lists changed on disk since they were read, before the watcher told
    // us, are read again, so that an edit does not write over the change.
    void readChangedLists();
    void updateCodeModel();
    QString projectFolder() const;
    QString relativePath(const QString &path) const;
    // In the encoding, mark and line ends the list was read with; a list
    // that was refused when read is not written.
    bool writeList(const QStringList &lines, const QString &fileName,
                   const Utils::TextFileFormat &format, const QString &readError);

    Manager *m_manager;
    QString m_fileName;
    QString m_filesFileName;
    QString m_includesFileName;
    QString m_configFileName;
    QString m_projectName;
    GenericProjectFile *m_projectFile = nullptr;
    QByteArray m_filesData; // as last read
    QString m_filesReadError;
    QStringList m_rawFileList;
    Utils::TextFileFormat m_filesFormat;
    QStringList m_files;
    QHash<QString, QList<int>> m_lineIndexes; // into m_rawFileList
    QByteArray m_includesData;
    QString m_includesReadError;
    QStringList m_rawIncludeList;
    Utils::TextFileFormat m_includesFormat;
    QStringList m_includePaths;
    GenericProjectNode *m_rootNode = nullptr;
    QFuture<void> m_codeModelFuture;
};

} // namespace GenericProjectManager::Internal

Q_DECLARE_OPERATORS_FOR_FLAGS(GenericProjectManager::Internal::GenericProject::RefreshOptions)
