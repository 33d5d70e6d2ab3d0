#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace ProjectExplorer {

class Kit;

namespace Internal { class KitOptionsPageWidget; }

// The "Kits" page of the settings dialog; edits reach the kit manager only
// through apply().
class KitOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    KitOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    // Selects the kit's row; the caller then opens the settings dialog here.
    void revealKit(Kit *k);

private:
    QPointer<Internal::KitOptionsPageWidget> m_widget;
};

} // namespace ProjectExplorer
