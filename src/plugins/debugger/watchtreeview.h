#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// One of the four views of the watch model; the kind says which part of the
// model it shows.
class WatchTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    enum Kind { LocalsKind = 0, InspectKind = 1, WatchersKind = 2, ReturnKind = 3 };

    explicit WatchTreeView(Kind kind);

    Kind kind() const { return m_kind; }

private:
    const Kind m_kind;
};

} // namespace Debugger::Internal
