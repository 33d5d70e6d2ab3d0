/*
 * Fills a combo box with the kits that pass m_kitPredicate and maps the selection back to a kit
 * through the id stored in each entry. populate() does the filling and runs when the predicate is
 * set or the manager reports changed kits. currentKit() is more than a getter: it saves the
 * selected position under a settings key shared by all choosers, and populate() reads it back.
 */
#include "kitchooser.h"

#include "kit.h"
#include "kitconfigwidget.h"
#include "kitmanager.h"
#include "projectexplorerconstants.h"

#include <core/icore.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>

namespace ProjectExplorer {

static const char lastKitKey[] = "LastSelectedKit";

// The list starts empty and stays so until populate() runs. Calling populate() from here would
// bypass a subclass's kitText() and kitToolTip(), because virtual calls in a constructor resolve
// to this class.
KitChooser::KitChooser(QWidget *parent)
    : QWidget(parent),
      m_kitPredicate([](const Kit *k) { return k->isValid(); })
{
    m_chooser = new QComboBox(this);
    m_chooser->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_manageButton = new QPushButton(KitConfigWidget::msgManage(), this);

    auto layout = new QHBoxLayout(this);
    layout->setMargin(0);
    layout->addWidget(m_chooser);
    layout->addWidget(m_manageButton);
    setFocusProxy(m_manageButton);

    connect(m_chooser, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &KitChooser::onCurrentIndexChanged);
    connect(m_chooser, QOverload<int>::of(&QComboBox::activated),
            this, &KitChooser::activated);
    connect(m_manageButton, &QAbstractButton::clicked, this, &KitChooser::onManageButtonClicked);
    connect(KitManager::instance(), &KitManager::kitsChanged, this, &KitChooser::populate);
}

void KitChooser::onManageButtonClicked()
{
    Core::ICore::showOptionsDialog(Constants::KITS_SETTINGS_PAGE_ID, this);
}

void KitChooser::setKitPredicate(const KitPredicate &predicate)
{
    m_kitPredicate = predicate;
    populate();
}

QString KitChooser::kitText(const Kit *k) const
{
    return k->displayName();
}

QString KitChooser::kitToolTip(Kit *k) const
{
    return k->toHtml();
}

// Also runs while populate() refills the list: clearing a filled box reports -1, which empties the
// tool tip. Listeners to currentIndexChanged() see these steps too, whereas activated() follows
// user choices only.
void KitChooser::onCurrentIndexChanged(int index)
{
    if (Kit *kit = kitAt(index))
        setToolTip(kitToolTip(kit));
    else
        setToolTip(QString());
    emit currentIndexChanged(index);
}

void KitChooser::populate()
{
    m_chooser->clear();
    for (Kit *kit : KitManager::sortKits(KitManager::kits())) {
        if (m_kitPredicate(kit)) {
            m_chooser->addItem(kitText(kit), QVariant::fromValue(kit->id()));
            m_chooser->setItemData(m_chooser->count() - 1, kitToolTip(kit), Qt::ToolTipRole);
        }
    }

    const int n = m_chooser->count();
    const int index = Core::ICore::settings()->value(QLatin1String(lastKitKey), 0).toInt();
    // The saved position may not fit this list. With 2 saved and three entries, the third is
    // selected; with two entries, 2 < 2 fails and the box stays on the first, which Qt selects on
    // insertion. A saved -1 is rejected as well.
    if (0 <= index && index < n)
        m_chooser->setCurrentIndex(index);
    m_chooser->setEnabled(n > 1);

    // With at most one entry the box is disabled and cannot take focus, so the button gets it.
    if (n > 1)
        setFocusProxy(m_chooser);
    else
        setFocusProxy(m_manageButton);
}

// Returns null when nothing is selected. The position is written even then, as -1.
Kit *KitChooser::currentKit()
{
    const int index = m_chooser->currentIndex();
    Core::ICore::settings()->setValue(QLatin1String(lastKitKey), index);
    return index == -1 ? nullptr : kitAt(index);
}

// An id that is not listed leaves the selection unchanged. The saved position is not touched until
// the current kit is read.
void KitChooser::setCurrentKitId(Core::Id id)
{
    for (int i = 0, n = m_chooser->count(); i != n; ++i) {
        const Kit *k = kitAt(i);
        if (k && k->id() == id) {
            m_chooser->setCurrentIndex(i);
            break;
        }
    }
}

Core::Id KitChooser::currentKitId()
{
    Kit *kit = currentKit();
    return kit ? kit->id() : Core::Id();
}

// Entries hold ids rather than pointers, so the kit is looked up on each call and callers must
// handle null.
Kit *KitChooser::kitAt(int index) const
{
    const QVariant data = m_chooser->itemData(index);
    return KitManager::find(data.value<Core::Id>());
}

} // namespace ProjectExplorer
