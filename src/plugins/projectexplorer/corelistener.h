#pragma once

#include <core/icorelistener.h>

namespace ProjectExplorer::Internal {

// Holds the application open while a build runs unless the user cancels it,
// then lets every running application refuse to be stopped.
class CoreListener : public Core::ICoreListener
{
    Q_OBJECT

public:
    bool coreAboutToClose() override;
};

} // namespace ProjectExplorer::Internal
