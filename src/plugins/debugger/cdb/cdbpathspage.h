#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Debugger::Internal {

class CdbPathsPageWidget;

// The "CDB Paths" page of the debugger settings: where CDB looks for symbols
// and sources. Its widget, too, is built when the page is first shown.
class CdbPathsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    CdbPathsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<CdbPathsPageWidget> m_widget;
};

} // namespace Debugger::Internal
