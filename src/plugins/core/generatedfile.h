#pragma once

#include <core/id.h>

#include <QByteArray>
#include <QList>
#include <QSharedDataPointer>
#include <QString>

namespace Core {

class GeneratedFilePrivate;

// One file that a wizard produces; copies share their data until changed.
class GeneratedFile
{
public:
    enum Attribute {
        OpenEditorAttribute = 0x01,
        OpenProjectAttribute = 0x02,
        // Produced by an outside generator: never written by the wizard.
        CustomGeneratorAttribute = 0x4,
        // Exists and the user chose to keep it: not written.
        KeepExistingFileAttribute = 0x8
    };
    Q_DECLARE_FLAGS(Attributes, Attribute)

    GeneratedFile();
    explicit GeneratedFile(const QString &path);
    GeneratedFile(const GeneratedFile &other);
    GeneratedFile &operator=(const GeneratedFile &other);
    ~GeneratedFile();

    QString path() const;

    QString contents() const;
    void setContents(const QString &contents);

    bool isBinary() const;
    void setBinary(bool binary);

    Id editorId() const;
    void setEditorId(Id id);

    bool write(QString *errorMessage) const;

    Attributes attributes() const;
    void setAttributes(Attributes attributes);

private:
    QSharedDataPointer<GeneratedFilePrivate> m_d;
};

using GeneratedFiles = QList<GeneratedFile>;

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::GeneratedFile::Attributes)
