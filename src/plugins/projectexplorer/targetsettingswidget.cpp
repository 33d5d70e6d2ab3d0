/*
 * Lays out a header with the kit buttons and the target selector above an area for one central
 * widget. It holds no targets itself: calls about tabs are passed on to the selector, and the
 * selector's signals are re-emitted unchanged, so indexes mean the same on both sides. The owner
 * supplies the central widget and both menus and reacts to the signals.
 */
#include "targetsettingswidget.h"

#include "targetselector.h"

#include <utils/theme.h>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPushButton>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

// Equal minimum and maximum heights keep a layout from stretching the strip vertically, while its
// width stays free to grow.
static QWidget *fixedHeightWidget(QWidget *parent, const char *name, int height)
{
    auto widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setMinimumSize(0, height);
    widget->setMaximumSize(16777215, height);
    return widget;
}

TargetSettingsWidget::TargetSettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__TargetSettingsWidget"));
    resize(618, 454);
    setWindowTitle(tr("TargetSettingsWidget"));

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);

    auto header = new QWidget(this);
    header->setObjectName(QLatin1String("header"));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    QWidget *separator = fixedHeightWidget(this, "separator", 1);
    separator->setAutoFillBackground(true);
    QPalette separatorPalette;
    const QColor gray(115, 115, 115);
    // The background is filled with the Window colour, which is the same gray in all three groups,
    // so the line does not change when the window loses focus or is disabled. Only Base differs.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        separatorPalette.setColor(group, QPalette::Base, Qt::white);
        separatorPalette.setColor(group, QPalette::Window, gray);
    }
    separatorPalette.setColor(QPalette::Disabled, QPalette::Base, gray);
    separatorPalette.setColor(QPalette::Disabled, QPalette::Window, gray);
    separator->setPalette(separatorPalette);

    QWidget *shadow = fixedHeightWidget(this, "shadow", 2);

    auto contents = new QWidget(this);
    contents->setObjectName(QLatin1String("scrollAreaWidgetContents"));
    m_contentLayout = new QVBoxLayout(contents);
    m_contentLayout->setObjectName(QLatin1String("verticalLayout_3"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    verticalLayout->addWidget(header);
    verticalLayout->addWidget(separator);
    verticalLayout->addWidget(shadow);
    verticalLayout->addWidget(contents);

    m_targetSelector = new TargetSelector(this);

    // The flat style shows neither line nor shadow. Hidden widgets take no room in a layout, so
    // the contents then move up against the header.
    if (Utils::globalTheme()->widgetStyle() == Utils::Theme::StyleFlat) {
        separator->setVisible(false);
        shadow->setVisible(false);
    } else {
        // The rule matches by object name, so it depends on the name given to the header above and
        // does not paint the buttons inside it.
        header->setStyleSheet(QLatin1String(
            "QWidget#header {"
            "border-image: url(:/projectexplorer/images/targetseparatorbackground.png) 43 0 0 0 repeat;"
            "}"));
    }

    auto headerLayout = new QHBoxLayout;
    headerLayout->setContentsMargins(5, 3, 0, 0);
    header->setLayout(headerLayout);

    auto buttonWidget = new QWidget(header);
    auto buttonLayout = new QVBoxLayout(buttonWidget);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(4);
    m_addButton = new QPushButton(tr("Add Kit"), buttonWidget);
    buttonLayout->addWidget(m_addButton);
    m_manageButton = new QPushButton(tr("Manage Kits..."), buttonWidget);
    connect(m_manageButton, &QAbstractButton::clicked,
            this, &TargetSettingsWidget::manageButtonClicked);
    buttonLayout->addWidget(m_manageButton);
    headerLayout->addWidget(buttonWidget, 0, Qt::AlignVCenter);

    // Bottom alignment puts the selector against the lower edge of the header, while the buttons
    // are centred beside it. The stretch after it takes the spare width and keeps both at the
    // left.
    headerLayout->addWidget(m_targetSelector, 0, Qt::AlignBottom);
    headerLayout->addStretch(10);

    connect(m_targetSelector, &TargetSelector::currentChanged,
            this, &TargetSettingsWidget::currentChanged);
    connect(m_targetSelector, &TargetSelector::toolTipRequested,
            this, &TargetSettingsWidget::toolTipRequested);
    connect(m_targetSelector, &TargetSelector::menuShown,
            this, &TargetSettingsWidget::menuShown);

    // The gradient runs from y 0 to 2, the height of the strip: black with alpha 60 at the top,
    // fully transparent at the bottom. A change of height needs the same change here.
    QPalette shadowPal = shadow->palette();
    QLinearGradient grad(0, 0, 0, 2);
    grad.setColorAt(0, QColor(0, 0, 0, 60));
    grad.setColorAt(1, Qt::transparent);
    shadowPal.setBrush(QPalette::All, QPalette::Window, grad);
    shadow->setPalette(shadowPal);
    shadow->setAutoFillBackground(true);
}

// Puts the widget into the contents area in place of the former one. removeWidget() only takes
// that one out of the layout; it is neither hidden nor deleted, which remains the caller's task.
void TargetSettingsWidget::setCentralWidget(QWidget *widget)
{
    if (m_centralWidget)
        m_contentLayout->removeWidget(m_centralWidget);
    m_centralWidget = widget;
    m_contentLayout->addWidget(m_centralWidget);
}

void TargetSettingsWidget::insertTarget(int index, int subIndex, const QString &name)
{
    m_targetSelector->insertTarget(index, subIndex, name);
}

void TargetSettingsWidget::removeTarget(int index)
{
    m_targetSelector->removeTarget(index);
}

void TargetSettingsWidget::renameTarget(int index, const QString &name)
{
    m_targetSelector->renameTarget(index, name);
}

void TargetSettingsWidget::setCurrentIndex(int index)
{
    m_targetSelector->setCurrentIndex(index);
}

int TargetSettingsWidget::currentIndex() const
{
    return m_targetSelector->currentIndex();
}

void TargetSettingsWidget::setCurrentSubIndex(int index)
{
    m_targetSelector->setCurrentSubIndex(index);
}

int TargetSettingsWidget::currentSubIndex() const
{
    return m_targetSelector->currentSubIndex();
}

void TargetSettingsWidget::setTargetMenu(QMenu *menu)
{
    m_targetSelector->setTargetMenu(menu);
}

void TargetSettingsWidget::setAddButtonEnabled(bool enabled)
{
    m_addButton->setEnabled(enabled);
}

// QPushButton does not take ownership of the menu. The caller keeps it alive and can refill it at
// any time without setting it again.
void TargetSettingsWidget::setAddButtonMenu(QMenu *menu)
{
    m_addButton->setMenu(menu);
}

} // namespace Internal
} // namespace ProjectExplorer
