#pragma once

#include <QObject>

namespace Core {

struct FindPluginPrivate;

// The centre of find and replace; one object, created by the Core plugin and
// reached through instance().
class FindPlugin : public QObject
{
    Q_OBJECT

public:
    FindPlugin();
    ~FindPlugin() override;

    static FindPlugin *instance();

    void initialize();
    void extensionsInitialized();
    void aboutToShutdown();

private:
    FindPluginPrivate *d;
};

} // namespace Core
