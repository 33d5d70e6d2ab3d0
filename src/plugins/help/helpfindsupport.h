/*
 * Declares a find interface for pages that cannot be edited: replacing is refused, and the calls
 * for resetting a search or clearing highlights do nothing.
 */
#pragma once

#include <core/find/ifindsupport.h>

namespace Help::Internal {

class HelpViewer;

// The find tool bar's way into one help viewer; does not own the viewer.
class HelpViewerFindSupport : public Core::IFindSupport
{
    Q_OBJECT

public:
    explicit HelpViewerFindSupport(HelpViewer *viewer);

    bool supportsReplace() const override { return false; }
    Core::FindFlags supportedFindFlags() const override;
    void resetIncrementalSearch() override {}
    void clearHighlights() override {}
    QString currentFindString() const override;
    QString completedFindString() const override { return QString(); }

    Result findIncremental(const QString &txt, Core::FindFlags findFlags) override;
    Result findStep(const QString &txt, Core::FindFlags findFlags) override;

private:
    Result find(const QString &txt, Core::FindFlags findFlags, bool incremental);

    // A plain pointer that nothing in this class resets, so the viewer must still exist at each
    // call made through it.
    HelpViewer *m_viewer;
};

} // namespace Help::Internal
