#pragma once

#include <core/id.h>

#include <QObject>
#include <QStringList>

namespace Core {

// A program outside this one that opens files of its MIME types; offered by
// the editor manager's "Open With" choices.
class IExternalEditor : public QObject
{
    Q_OBJECT

public:
    explicit IExternalEditor(QObject *parent = nullptr);

    virtual QStringList mimeTypes() const = 0;
    virtual Id id() const = 0;
    virtual QString displayName() const = 0;
    virtual bool startEditor(const QString &fileName, QString *errorMessage) = 0;
};

} // namespace Core
