#pragma once

#include <core/imode.h>

namespace Help::Internal {

// The mode in which documentation fills the main window; the plugin gives it
// its widget.
class HelpMode : public Core::IMode
{
    Q_OBJECT

public:
    explicit HelpMode(QObject *parent = nullptr);
};

} // namespace Help::Internal
