#pragma once

#include <core/id.h>

#include <QObject>
#include <QStringList>

#include <functional>

namespace Core {

class IDocument;

// Opens files that have no editor (project files); the main window asks
// these pool objects before the editor manager.
class IDocumentFactory : public QObject
{
    Q_OBJECT

public:
    using Opener = std::function<IDocument *(const QString &fileName)>;

    explicit IDocumentFactory(QObject *parent = nullptr);

    IDocument *open(const QString &fileName);

    Id id() const { return m_id; }
    void setId(Id id) { m_id = id; }
    void setOpener(const Opener &opener) { m_opener = opener; }
    QStringList mimeTypes() const { return m_mimeTypes; }
    void setMimeTypes(const QStringList &mimeTypes) { m_mimeTypes = mimeTypes; }
    void addMimeTypes(const QStringList &types) { m_mimeTypes.append(types); }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }

private:
    Id m_id;
    Opener m_opener;
    QStringList m_mimeTypes;
    QString m_displayName;
};

} // namespace Core
