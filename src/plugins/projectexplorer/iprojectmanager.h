#pragma once

#include <QObject>
#include <QString>

namespace ProjectExplorer {

class Project;

// Opens the project files of one MIME type; registered in the object pool.
class IProjectManager : public QObject
{
    Q_OBJECT

public:
    virtual QString mimeType() const = 0;
    // A new project owned by the caller, or null with *errorString set.
    virtual Project *openProject(const QString &fileName, QString *errorString) = 0;
};

} // namespace ProjectExplorer
