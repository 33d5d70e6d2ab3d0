/*
 * Builds a five-row grid form under a given panel. setupUi() creates the widgets and stores them
 * in the struct's pointers, which hold no usable value until it has run. No signals are connected
 * here and configWidget is left empty, so the code that uses the form supplies its behaviour and
 * the contents of that row.
 */
#include "finddialog.h"

#include <utils/fancylineedit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Core::Internal {

// A "&" in the text works as a mnemonic only once the label has a buddy, which setupUi() sets
// after both rows exist.
static QLabel *createRowLabel(const QString &text, QWidget *panel, const char *name)
{
    auto label = new QLabel(text, panel);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

static QCheckBox *createCheckBox(const QString &text, QWidget *parent, const char *name)
{
    auto box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

void FindDialog::setupUi(QWidget *panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName("Core__Internal__FindDialog");
    panel->resize(673, 240);
    panel->setMaximumWidth(680);
    gridLayout = new QGridLayout(panel);
    gridLayout->setObjectName("gridLayout");
    // Keeps the panel at the layout's size hint, so it follows the contents of configWidget when
    // they grow or shrink, and the user can't resize it.
    gridLayout->setSizeConstraint(QLayout::SetFixedSize);

    label = createRowLabel(tr("Sco&pe:"), panel, "label");
    label->setMinimumWidth(80);
    gridLayout->addWidget(label, 0, 0);
    widget_2 = new QWidget(panel);
    widget_2->setObjectName("widget_2");
    auto scopeLayout = new QHBoxLayout(widget_2);
    scopeLayout->setSpacing(0);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    filterList = new QComboBox(widget_2);
    filterList->setObjectName("filterList");
    filterList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    scopeLayout->addWidget(filterList);
    // The stretch takes up the spare width, so the combo box stays at its own size on the left.
    scopeLayout->addStretch();
    gridLayout->addWidget(widget_2, 0, 1);

    label_2 = createRowLabel(tr("Sear&ch for:"), panel, "label_2");
    gridLayout->addWidget(label_2, 1, 0);
    searchTerm = new Utils::FancyLineEdit(panel);
    searchTerm->setObjectName("searchTerm");
    gridLayout->addWidget(searchTerm, 1, 1);

    widget = new QWidget(panel);
    widget->setObjectName("widget");
    auto optionsLayout = new QHBoxLayout(widget);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    matchCase = createCheckBox(tr("Case sensiti&ve"), widget, "matchCase");
    wholeWords = createCheckBox(tr("Whole words o&nly"), widget, "wholeWords");
    regExp = createCheckBox(tr("Use re&gular expressions"), widget, "regExp");
    optionsLayout->addWidget(matchCase);
    optionsLayout->addWidget(wholeWords);
    optionsLayout->addWidget(regExp);
    optionsLayout->addStretch();
    gridLayout->addWidget(widget, 2, 1);

    configWidget = new QWidget(panel);
    configWidget->setObjectName("configWidget");
    gridLayout->addWidget(configWidget, 3, 0, 1, 2);

    // Created without a parent; addLayout() below hands it to the grid.
    horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->addStretch();
    searchButton = new QPushButton(tr("&Search"), panel);
    searchButton->setObjectName("searchButton");
    searchButton->setDefault(true);
    // "&&" shows one literal ampersand, while the single "&" makes R the mnemonic.
    replaceButton = new QPushButton(tr("Search && &Replace"), panel);
    replaceButton->setObjectName("replaceButton");
    horizontalLayout_3->addWidget(searchButton);
    horizontalLayout_3->addWidget(replaceButton);
    gridLayout->addLayout(horizontalLayout_3, 4, 0, 1, 2);

    label->setBuddy(filterList);
    label_2->setBuddy(searchTerm);
    // Each call puts its second widget right after its first, so the calls follow the wanted order
    // from scope to options.
    QWidget::setTabOrder(filterList, searchTerm);
    QWidget::setTabOrder(searchTerm, matchCase);
    QWidget::setTabOrder(matchCase, wholeWords);
    QWidget::setTabOrder(wholeWords, regExp);
}

} // namespace Core::Internal
