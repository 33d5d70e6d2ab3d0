#include "generatedfile.h"

#include <utils/filesaver.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSharedData>

namespace Core {

class GeneratedFilePrivate : public QSharedData
{
public:
    GeneratedFilePrivate() = default;
    explicit GeneratedFilePrivate(const QString &p) : path(QDir::cleanPath(p)) {}

    QString path;
    QByteArray contents;
    Id editorId;
    bool binary = false;
    GeneratedFile::Attributes attributes;
};

GeneratedFile::GeneratedFile()
    : m_d(new GeneratedFilePrivate)
{
}

GeneratedFile::GeneratedFile(const QString &path)
    : m_d(new GeneratedFilePrivate(path))
{
}

GeneratedFile::GeneratedFile(const GeneratedFile &other) = default;
GeneratedFile &GeneratedFile::operator=(const GeneratedFile &other) = default;
GeneratedFile::~GeneratedFile() = default;

QString GeneratedFile::path() const
{
    return m_d->path;
}

QString GeneratedFile::contents() const
{
    return QString::fromUtf8(m_d->contents);
}

void GeneratedFile::setContents(const QString &contents)
{
    m_d->contents = contents.toUtf8();
}

bool GeneratedFile::isBinary() const
{
    return m_d->binary;
}

void GeneratedFile::setBinary(bool binary)
{
    m_d->binary = binary;
}

Id GeneratedFile::editorId() const
{
    return m_d->editorId;
}

void GeneratedFile::setEditorId(Id id)
{
    m_d->editorId = id;
}

bool GeneratedFile::write(QString *errorMessage) const
{
    const QFileInfo info(m_d->path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists() && !dir.mkpath(dir.absolutePath())) {
        *errorMessage = QCoreApplication::translate("BaseFileWizard",
                                                    "Unable to create the directory %1.")
                            .arg(QDir::toNativeSeparators(dir.absolutePath()));
        return false;
    }

    // Existing links are refused before writing; a dangling one would have the
    // file created wherever it points.
    if (info.isSymLink()) {
        *errorMessage = QCoreApplication::translate("BaseFileWizard",
                                                    "Cannot create file %1: it is a symbolic link.")
                            .arg(QDir::toNativeSeparators(m_d->path));
        return false;
    }

    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (!isBinary())
        mode |= QIODevice::Text;
    Utils::FileSaver saver(m_d->path, mode);
    saver.write(m_d->contents);
    return saver.finalize(errorMessage);
}

GeneratedFile::Attributes GeneratedFile::attributes() const
{
    return m_d->attributes;
}

void GeneratedFile::setAttributes(Attributes attributes)
{
    m_d->attributes = attributes;
}

} // namespace Core
