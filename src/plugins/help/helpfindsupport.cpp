/*
 * Passes requests from the find tool bar to one help viewer and turns the viewer's answer into a
 * find result. findIncremental() and findStep() choose the flags and then share find(). The public
 * methods that use the viewer give an empty string or NotFound when the pointer is null.
 */
#include "helpfindsupport.h"

#include "helpviewer.h"

#include <utils/orbassert.h>

namespace Help::Internal {

HelpViewerFindSupport::HelpViewerFindSupport(HelpViewer *viewer)
    : m_viewer(viewer)
{
}

Core::FindFlags HelpViewerFindSupport::supportedFindFlags() const
{
    return Core::FindBackward | Core::FindCaseSensitive;
}

QString HelpViewerFindSupport::currentFindString() const
{
    ORB_ASSERT(m_viewer, return QString());
    return m_viewer->selectedText();
}

Core::IFindSupport::Result HelpViewerFindSupport::findIncremental(const QString &txt,
                                                                  Core::FindFlags findFlags)
{
    ORB_ASSERT(m_viewer, return NotFound);
    // While the text grows the match stays where it is; going backward
    // would jump to an earlier one at each key.
    return find(txt, findFlags & ~Core::FindBackward, true);
}

Core::IFindSupport::Result HelpViewerFindSupport::findStep(const QString &txt,
                                                           Core::FindFlags findFlags)
{
    ORB_ASSERT(m_viewer, return NotFound);
    // Keeps the backward flag, unlike findIncremental(), because a step has to move in the
    // direction asked for.
    return find(txt, findFlags, false);
}

Core::IFindSupport::Result HelpViewerFindSupport::find(const QString &txt,
                                                       Core::FindFlags findFlags,
                                                       bool incremental)
{
    bool wrapped = false;
    // The viewer is used without a test here, so a new caller must check it first, as both present
    // ones do.
    const bool found = m_viewer->findText(txt, findFlags, incremental, false, &wrapped);
    if (wrapped)
        showWrapIndicator(m_viewer);
    return found ? Found : NotFound;
}

} // namespace Help::Internal
