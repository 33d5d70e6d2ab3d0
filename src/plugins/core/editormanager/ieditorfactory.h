#pragma once

#include <core/id.h>

#include <QObject>
#include <QStringList>

namespace Core {

class IEditor;

// Creates editors of one kind; pool objects chosen by id or MIME type.
class IEditorFactory : public QObject
{
    Q_OBJECT

public:
    explicit IEditorFactory(QObject *parent = nullptr);

    // A new editor together with its new document.
    virtual IEditor *createEditor() = 0;

    Id id() const { return m_id; }
    void setId(Id id) { m_id = id; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    QStringList mimeTypes() const { return m_mimeTypes; }
    void setMimeTypes(const QStringList &mimeTypes) { m_mimeTypes = mimeTypes; }
    void addMimeType(const QString &mimeType) { m_mimeTypes.append(mimeType); }

private:
    Id m_id;
    QString m_displayName;
    QStringList m_mimeTypes;
};

} // namespace Core
