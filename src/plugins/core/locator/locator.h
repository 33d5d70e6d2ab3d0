#pragma once

#include <QObject>

namespace Core::Internal {

class CorePlugin;

// Owner of the locator: its field, command, filters and settings.
class Locator : public QObject
{
    Q_OBJECT

public:
    Locator();
    ~Locator() override;

    void initialize(CorePlugin *corePlugin);
    void extensionsInitialized();
    bool delayedInitialize();

private:
    CorePlugin *m_corePlugin = nullptr;
};

} // namespace Core::Internal
