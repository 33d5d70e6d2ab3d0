#include "helpplugin.h"

#include "helpfindsupport.h"
#include "localhelpmanager.h"
#include "textbrowserhelpviewer.h"

#include <aggregation/aggregate.h>

#include <QByteArray>

#include <functional>
#include <utility>

namespace Help::Internal {

HelpViewer *HelpPlugin::createHelpViewer(qreal zoom)
{
    using Factory = std::function<HelpViewer *()>;
    static const std::pair<const char *, Factory> backends[] = {
        {"textbrowser", [] { return new TextBrowserHelpViewer; }},
    };
    Factory factory = backends[0].second;
    const QByteArray wanted = qgetenv("ORB_HELPVIEWER_BACKEND");
    if (!wanted.isEmpty()) {
        bool found = false;
        for (const auto &backend : backends) {
            if (wanted == backend.first) {
                factory = backend.second;
                found = true;
            }
        }
        if (!found)
            qWarning("Help viewer backend \"%s\" not found, using default.", wanted.constData());
    }

    HelpViewer *viewer = factory();
    viewer->setViewerFont(LocalHelpManager::fallbackFont());
    QObject::connect(LocalHelpManager::instance(), &LocalHelpManager::fallbackFontChanged,
                     viewer, &HelpViewer::setViewerFont);
    viewer->setScale(zoom);

    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(viewer);
    aggregate->add(new HelpViewerFindSupport(viewer));
    return viewer;
}

bool HelpPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void HelpPlugin::extensionsInitialized()
{
}

} // namespace Help::Internal
