#pragma once

#include <QObject>

namespace Core::Internal {

// The keyboard shortcut page of the settings dialog.
class ShortcutSettings : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutSettings(QObject *parent = nullptr);
};

} // namespace Core::Internal
