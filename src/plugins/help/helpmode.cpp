#include "helpmode.h"

#include <QIcon>

namespace Help::Internal {

HelpMode::HelpMode(QObject *parent)
    : Core::IMode(parent)
{
    setObjectName(QLatin1String("HelpMode"));
    setContext(Core::Context("Help Mode"));
    // QIcon picks the "@2x" file beside it on high-resolution screens.
    setIcon(QIcon(QLatin1String(":/help/images/mode_help.png")));
    setDisplayName(tr("Help"));
    setPriority(70);
    setId("Help");
}

} // namespace Help::Internal
