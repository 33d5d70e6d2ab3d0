#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QList>
#include <QPointer>

namespace Debugger::Internal {

class GdbOptionsPageWidget;

// The "GDB" page of the debugger settings. The widget is built when the page
// is first shown: nothing of it exists at start-up.
class GdbOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    GdbOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<GdbOptionsPageWidget> m_widget;
};

// Appends both pages; they then belong to the owner of the list.
void addGdbOptionPages(QList<Core::IOptionsPage *> *opts);

} // namespace Debugger::Internal
