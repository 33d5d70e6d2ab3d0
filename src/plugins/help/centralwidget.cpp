/*
 * Keeps the one central help widget reachable through instance() and saves its session on
 * destruction. The destructor body runs before the base class is torn down, so the viewers can
 * still be asked for page and zoom.
 */
#include "centralwidget.h"

#include "helpviewer.h"
#include "localhelpmanager.h"

#include <utils/orbassert.h>

#include <QList>
#include <QStringList>

namespace Help::Internal {

static CentralWidget *gStaticCentralWidget = nullptr;

CentralWidget::CentralWidget(const Core::Context &context, QWidget *parent)
    : HelpWidget(context, ModeStyle, parent)
{
    ORB_CHECK(!gStaticCentralWidget);
    gStaticCentralWidget = this;
}

CentralWidget::~CentralWidget()
{
    // Viewers without a page are left out of both lists; the selected tab
    // stays the stack index.
    QStringList pages;
    QList<float> zooms;
    for (int i = 0; i < viewerCount(); ++i) {
        const HelpViewer *viewer = viewerAt(i);
        if (!viewer)
            continue;
        const QUrl source = viewer->source();
        if (!source.isValid())
            continue;
        // Both lists grow together: entry i of the zooms belongs to entry i of the pages.
        pages.append(source.toString());
        zooms.append(float(viewer->scale()));
    }
    LocalHelpManager::setLastShownPages(pages);
    LocalHelpManager::setLastShownPagesZoom(zooms);
    LocalHelpManager::setLastSelectedTab(currentIndex());

    // A widget that is no longer the registered one must not clear the pointer.
    if (gStaticCentralWidget == this)
        gStaticCentralWidget = nullptr;
}

CentralWidget *CentralWidget::instance()
{
    return gStaticCentralWidget;
}

} // namespace Help::Internal
