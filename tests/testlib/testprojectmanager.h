#pragma once

#include <testlib/fakeproject.h>

#include <projectexplorer/iprojectmanager.h>

#include <utils/mimetypes/mimedatabase.h>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <functional>

namespace TestLib {

// Adds MIME types, each (name, file pattern), to the database through a
// definitions file written at `path`; false when it cannot be written.
inline bool addMimeTypes(const QString &path, const QList<QPair<QString, QString>> &types)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<?xml version=\"1.0\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const auto &type : types) {
        file.write(QString::fromLatin1("  <mime-type type=\"%1\"><comment>%1</comment>"
                                       "<glob pattern=\"%2\"/></mime-type>\n")
                           .arg(type.first, type.second).toUtf8());
    }
    file.write("</mime-info>\n");
    file.close();
    Utils::MimeDatabase::addMimeTypes(path);
    return true;
}

// Opens every existing file of its MIME type as the project `create` makes
// of it, by default a FakeProject named after the file; a missing file gives
// the error "No such project.". It keeps the base class's meta-object.
class TestProjectManager : public ProjectExplorer::IProjectManager
{
public:
    using Create = std::function<ProjectExplorer::Project *(const QString &fileName)>;

    explicit TestProjectManager(const QString &mimeType, const Create &create = {})
        : m_mimeType(mimeType), m_create(create)
    {
    }

    QString mimeType() const override { return m_mimeType; }
    ProjectExplorer::Project *openProject(const QString &fileName, QString *errorString) override
    {
        if (!QFileInfo(fileName).isFile()) {
            *errorString = QLatin1String("No such project.");
            return nullptr;
        }
        if (m_create)
            return m_create(fileName);
        return new FakeProject(QFileInfo(fileName).completeBaseName(), {}, fileName);
    }

private:
    QString m_mimeType;
    Create m_create;
};

} // namespace TestLib
