/*
 * Builds a dialog filled with the filter's prefix, include-by-default choice and URL templates.
 * Edits stay in the widgets, and the filter is only read here, so cancelling needs no undo. After
 * the dialog is accepted, the caller fetches the values through prefix(), includedByDefault() and
 * urlTemplates(), while the dialog object still exists. The Remove button follows the list's
 * current item.
 */
#include "remotefilteroptions.h"

#include "remotehelpfilter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using Core::ILocatorFilter;

namespace Help::Internal {

RemoteFilterOptions::RemoteFilterOptions(RemoteHelpFilter *filter, QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("Help__Internal__RemoteFilterOptions"));
    resize(342, 182);
    setWindowTitle(ILocatorFilter::msgConfigureDialogTitle());

    auto prefixLabel = new QLabel(ILocatorFilter::msgPrefixLabel(), this);
    prefixLabel->setObjectName(QLatin1String("prefixLabel"));
    prefixLabel->setToolTip(ILocatorFilter::msgPrefixToolTip());
    m_shortcutEdit = new QLineEdit(filter->shortcutString(), this);
    m_shortcutEdit->setObjectName(QLatin1String("shortcutEdit"));
    // A mnemonic in the label's text now moves the focus to the line edit.
    prefixLabel->setBuddy(m_shortcutEdit);
    m_includeByDefault = new QCheckBox(ILocatorFilter::msgIncludeByDefault(), this);
    m_includeByDefault->setObjectName(QLatin1String("includeByDefault"));
    m_includeByDefault->setToolTip(ILocatorFilter::msgIncludeByDefaultToolTip());
    m_includeByDefault->setChecked(filter->isIncludedByDefault());

    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QLatin1String("listWidget"));
    const QStringList urls = filter->remoteUrls();
    for (const QString &url : urls) {
        // Naming the list as parent also appends the item and makes the list its owner.
        auto item = new QListWidgetItem(url, m_listWidget);
        // List items are not editable by default; the flag is added and the others are kept.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }

    auto add = new QPushButton(tr("Add"), this);
    add->setObjectName(QLatin1String("add"));
    add->setMinimumSize(21, 21);
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QLatin1String("remove"));
    m_remove->setMinimumSize(21, 21);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                          Qt::Horizontal, this);
    buttonBox->setObjectName(QLatin1String("buttonBox"));

    // Rows and columns are made without a parent; addLayout() passes them to the layout that holds
    // them.
    auto prefixRow = new QHBoxLayout;
    prefixRow->setObjectName(QLatin1String("horizontalLayout"));
    prefixRow->addWidget(prefixLabel);
    prefixRow->addWidget(m_shortcutEdit);
    prefixRow->addWidget(m_includeByDefault);

    auto buttons = new QVBoxLayout;
    buttons->setObjectName(QLatin1String("verticalLayout"));
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    // Takes up the spare height, so that both buttons stay at the top beside the list.
    buttons->addStretch();

    auto listRow = new QHBoxLayout;
    listRow->setObjectName(QLatin1String("horizontalLayout_2"));
    listRow->addWidget(m_listWidget);
    listRow->addLayout(buttons);

    // Constructed with the dialog as parent, this one becomes the dialog's own layout, and the
    // widgets in the nested rows are arranged through it.
    auto layout = new QVBoxLayout(this);
    layout->setObjectName(QLatin1String("verticalLayout_2"));
    layout->addLayout(prefixRow);
    layout->addLayout(listRow);
    layout->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QAbstractButton::clicked, this, &RemoteFilterOptions::addNewItem);
    connect(m_remove, &QAbstractButton::clicked, this, &RemoteFilterOptions::removeItem);
    connect(m_listWidget, &QListWidget::currentItemChanged,
            this, &RemoteFilterOptions::updateRemoveButton);
    // The list was filled before the signal was connected, so the button's first state is set by
    // hand.
    updateRemoveButton();
}

QString RemoteFilterOptions::prefix() const
{
    // Blanks around the prefix are dropped: " r " gives "r", and blanks alone give an empty
    // string.
    return m_shortcutEdit->text().trimmed();
}

bool RemoteFilterOptions::includedByDefault() const
{
    return m_includeByDefault->isChecked();
}

// Gives one entry per row, in row order, which later becomes the order of the hits in
// RemoteHelpFilter::matchesFor().
QStringList RemoteFilterOptions::urlTemplates() const
{
    QStringList urls;
    for (int i = 0; i < m_listWidget->count(); ++i)
        urls.append(m_listWidget->item(i)->text());
    return urls;
}

void RemoteFilterOptions::addNewItem()
{
    auto item = new QListWidgetItem(tr("Double-click to edit item."), m_listWidget);
    item->setSelected(true);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Making the new item current also enables the Remove button through currentItemChanged. The
    // editor opens only on an editable item, so the flag has to be set before editItem().
    m_listWidget->setCurrentItem(item);
    m_listWidget->editItem(item);
}

void RemoteFilterOptions::removeItem()
{
    // takeItem() hands the item over to the caller, so it must be deleted here or it would leak.
    // With no current item nothing happens.
    if (QListWidgetItem *item = m_listWidget->currentItem())
        delete m_listWidget->takeItem(m_listWidget->row(item));
}

// Takes no arguments, so it serves both the signal, whose two items it ignores, and the direct
// call from the constructor.
void RemoteFilterOptions::updateRemoveButton()
{
    m_remove->setEnabled(m_listWidget->currentItem() != nullptr);
}

} // namespace Help::Internal
