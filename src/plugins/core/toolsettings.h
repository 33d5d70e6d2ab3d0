#pragma once

#include <QObject>

namespace Core::Internal {

// The "External Tools" page of the settings dialog.
class ToolSettings : public QObject
{
    Q_OBJECT

public:
    explicit ToolSettings(QObject *parent = nullptr);
};

} // namespace Core::Internal
