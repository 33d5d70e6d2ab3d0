/*
 * Builds the find bar's child widgets by hand and stores them in FindWidget's pointers. setupUi
 * fills a grid of three columns, for label, edit field and buttons, with the find row first and
 * the replace row beneath. Two helpers make the tool buttons and the boxes that hold a widget at
 * the top of its cell. The bar passed in becomes the owner of it all through Qt's parent links.
 */
#include "findwidget.h"

#include <utils/fancylineedit.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core::Internal {

using Utils::FancyLineEdit;

static QToolButton *createToolButton(QWidget *parent, const char *name, Qt::ArrowType arrow)
{
    auto button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    return button;
}

// The zero-size expanding item takes up spare height, so the widget stays at the top when its row
// grows. The box starts without a parent; the addLayout call that receives it takes ownership.
static QVBoxLayout *createTopAlignedBox(QWidget *widget, const char *name)
{
    auto box = new QVBoxLayout;
    box->setObjectName(QLatin1String(name));
    box->setSpacing(0);
    box->addWidget(widget);
    box->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return box;
}

void FindWidget::setupUi(QWidget *bar)
{
    bar->setObjectName("Core__Internal__FindWidget");
    bar->setWindowTitle(tr("Find"));
    mainLayout = new QGridLayout(bar);
    mainLayout->setObjectName("mainLayout");
    mainLayout->setHorizontalSpacing(3);
    mainLayout->setVerticalSpacing(0);
    // There is no right margin, so the buttons run up to the bar's edge.
    mainLayout->setContentsMargins(5, 2, 0, 2);

    findLabel = new QLabel(tr("Find:"), bar);
    findLabel->setObjectName("findLabel");
    mainLayout->addWidget(findLabel, 0, 0);
    findEdit = new FancyLineEdit(bar);
    findEdit->setObjectName("findEdit");
    findEdit->setMinimumWidth(100);
    mainLayout->addWidget(findEdit, 0, 1);

    findButtonsWidget = new QWidget(bar);
    findButtonsWidget->setObjectName("findButtonsWidget");
    findButtonLayout = new QHBoxLayout(findButtonsWidget);
    findButtonLayout->setObjectName("findButtonLayout");
    findButtonLayout->setSpacing(3);
    findButtonLayout->setContentsMargins(0, 0, 0, 0);
    findPreviousButton = createToolButton(findButtonsWidget, "findPreviousButton", Qt::LeftArrow);
    findNextButton = createToolButton(findButtonsWidget, "findNextButton", Qt::RightArrow);
    // The expanding spacer pushes the close button to the far right, away from the arrows. The
    // layout it is added to owns it, as a spacer is no QObject.
    horizontalSpacer = new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Ignored);
    close = createToolButton(findButtonsWidget, "close", Qt::NoArrow);
    close->setText("...");
    findButtonLayout->addWidget(findPreviousButton);
    findButtonLayout->addWidget(findNextButton);
    findButtonLayout->addItem(horizontalSpacer);
    findButtonLayout->addWidget(close);
    mainLayout->addWidget(findButtonsWidget, 0, 2);

    replaceLabel = new QLabel(tr("Replace with:"), bar);
    replaceLabel->setObjectName("replaceLabel");
    mainLayout->addLayout(createTopAlignedBox(replaceLabel, "verticalLayout_2"), 1, 0);
    replaceEdit = new FancyLineEdit(bar);
    replaceEdit->setObjectName("replaceEdit");
    replaceEdit->setMinimumWidth(100);
    mainLayout->addLayout(createTopAlignedBox(replaceEdit, "verticalLayout"), 1, 1);

    auto gridLayout = new QGridLayout;
    gridLayout->setObjectName("gridLayout");
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(0);
    replaceButtonsWidget = new QWidget(bar);
    replaceButtonsWidget->setObjectName("replaceButtonsWidget");
    auto replaceButtonsLayout = new QHBoxLayout(replaceButtonsWidget);
    replaceButtonsLayout->setObjectName("replaceButtonsLayout");
    replaceButtonsLayout->setSpacing(3);
    replaceButtonsLayout->setContentsMargins(0, 0, 0, 0);
    replaceButton = createToolButton(replaceButtonsWidget, "replaceButton", Qt::NoArrow);
    replaceButton->setText(tr("Replace"));
    replaceNextButton = createToolButton(replaceButtonsWidget, "replaceNextButton", Qt::NoArrow);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    replaceNextButton->setText(tr("Replace && Find"));
    replaceAllButton = createToolButton(replaceButtonsWidget, "replaceAllButton", Qt::NoArrow);
    replaceAllButton->setText(tr("Replace All"));
    replaceButtonsLayout->addWidget(replaceButton);
    replaceButtonsLayout->addWidget(replaceNextButton);
    replaceButtonsLayout->addWidget(replaceAllButton);
    gridLayout->addWidget(replaceButtonsWidget, 0, 0);
    // A child of the bar, not of replaceButtonsWidget, so hiding that widget leaves this button in
    // place.
    advancedButton = createToolButton(bar, "advancedButton", Qt::NoArrow);
    advancedButton->setText(tr("Advanced..."));
    gridLayout->addLayout(createTopAlignedBox(advancedButton, "verticalLayout_3"), 0, 1);
    mainLayout->addLayout(gridLayout, 1, 2);

    // Each call puts its second widget right after its first, so the chain must be built in this
    // order. Tab goes from the find field to the replace field and its buttons before it reaches
    // the arrows, unlike the order on screen.
    QWidget::setTabOrder(findEdit, replaceEdit);
    QWidget::setTabOrder(replaceEdit, replaceButton);
    QWidget::setTabOrder(replaceButton, replaceNextButton);
    QWidget::setTabOrder(replaceNextButton, replaceAllButton);
    QWidget::setTabOrder(replaceAllButton, advancedButton);
    QWidget::setTabOrder(advancedButton, findPreviousButton);
    QWidget::setTabOrder(findPreviousButton, findNextButton);
    QWidget::setTabOrder(findNextButton, close);
}

} // namespace Core::Internal
