#pragma once

#include <testlib/fakeeditorkit.h>

#include <projectexplorer/project.h>
#include <projectexplorer/projectnode.h>

#include <QStringList>

// A project kind for tests: its file is "/<name>.pro" unless a path is given,
// and its file list is whatever the test sets. It keeps the base class's
// meta-object, so the header needs no moc.
namespace TestLib {

class FakeProject : public ProjectExplorer::Project
{
public:
    explicit FakeProject(const QString &name, const QStringList &files = {},
                         const QString &projectFile = QString())
        : m_name(name), m_files(files)
    {
        m_document.setFilePath(Utils::FileName::fromString(
                projectFile.isEmpty() ? QLatin1Char('/') + name + QLatin1String(".pro")
                                      : projectFile));
        m_root = new ProjectExplorer::ProjectNode(m_document.filePath());
    }

    // The session node deletes the tree when the project is closed; a
    // project that never joined a session deletes it here.
    ~FakeProject() override
    {
        if (ownsTree)
            delete m_root;
    }

    QString displayName() const override { return m_name; }
    Core::IDocument *document() const override { return &m_document; }
    ProjectExplorer::IProjectManager *projectManager() const override { return nullptr; }
    ProjectExplorer::ProjectNode *rootProjectNode() const override { return m_root; }
    QStringList files(FilesMode) const override
    {
        ++filesCalls;
        return m_files;
    }

    void setFiles(const QStringList &files)
    {
        m_files = files;
        emit fileListChanged();
    }

    // As when the project file names the project anew.
    void setDisplayName(const QString &name)
    {
        m_name = name;
        emit displayNameChanged();
    }

    bool ownsTree = false;
    mutable int filesCalls = 0;

private:
    QString m_name;
    QStringList m_files;
    mutable FakeDocument m_document;
    ProjectExplorer::ProjectNode *m_root;
};

} // namespace TestLib
