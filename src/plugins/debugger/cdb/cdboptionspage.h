#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QList>
#include <QPointer>

namespace Debugger::Internal {

class CdbOptionsPageWidget;

// The "CDB" page of the debugger settings. The widget is built when the page
// is first shown: nothing of it exists at start-up.
class CdbOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    CdbOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<CdbOptionsPageWidget> m_widget;
};

// Appends the "CDB" and the "CDB Paths" page; they then belong to the owner
// of the list.
void addCdbOptionPages(QList<Core::IOptionsPage *> *opts);

} // namespace Debugger::Internal
