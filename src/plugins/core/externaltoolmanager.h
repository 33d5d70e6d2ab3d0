#pragma once

#include <QObject>

namespace Core {

// The single owner of the external tools offered in Tools > External.
class ExternalToolManager : public QObject
{
    Q_OBJECT

public:
    ExternalToolManager();
    ~ExternalToolManager() override;

    static ExternalToolManager *instance();

signals:
    void replaceSelectionRequested(const QString &text);
};

} // namespace Core
