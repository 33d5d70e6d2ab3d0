#pragma once

#include <core/editormanager/iexternaleditor.h>

namespace Core::Internal {

// Opens a file with whatever application the desktop associates with it.
class SystemEditor : public IExternalEditor
{
    Q_OBJECT

public:
    explicit SystemEditor(QObject *parent = nullptr);

    QStringList mimeTypes() const override;
    Id id() const override;
    QString displayName() const override;
    bool startEditor(const QString &fileName, QString *errorMessage) override;
};

} // namespace Core::Internal
