#include "helpmode.h"

#include <utils/imagecache.h>

namespace Help::Internal {

HelpMode::HelpMode(QObject *parent)
    : Core::IMode(parent)
{
    setObjectName(QLatin1String("HelpMode"));
    setContext(Core::Context("Help Mode"));
    // With its "@2x" variant, read when first painted.
    setIcon(Utils::ImageCache::icon(QLatin1String(":/help/images/mode_help.png")));
    setDisplayName(tr("Help"));
    setPriority(70);
    setId("Help");
}

} // namespace Help::Internal
