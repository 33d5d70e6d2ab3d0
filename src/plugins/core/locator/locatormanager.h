#pragma once

#include <QObject>

namespace Core {

namespace Internal { class LocatorWidget; }

// The public way for any plugin to open the locator with a prepared text.
class LocatorManager : public QObject
{
    Q_OBJECT

public:
    explicit LocatorManager(Internal::LocatorWidget *locatorWidget);
    ~LocatorManager() override;

    static void show(const QString &text, int selectionStart = -1, int selectionLength = 0);
};

} // namespace Core
