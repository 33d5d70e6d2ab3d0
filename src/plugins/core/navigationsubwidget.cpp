/*
 * Shows one view of the sidebar under a tool bar and replaces it when another is chosen. The combo
 * box drives this: a row change, whether by the user or through setFactoryRow(), ends in
 * comboBoxIndexChanged(), which saves and deletes the old view and has the factory of the new row
 * create the next. Splitting and closing are only signalled, for the owning pane to carry out.
 */
#include "navigationsubwidget.h"

#include "inavigationwidgetfactory.h"
#include "navigationwidget.h"

#include <core/actionmanager/command.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/styledbar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

CommandComboBox::CommandComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

bool CommandComboBox::event(QEvent *event)
{
    // The text is put together on each tool tip event, before the base class shows it, so it fits
    // the current entry and shortcut.
    if (event->type() == QEvent::ToolTip) {
        const QString text = currentText();
        if (const Command *cmd = command(text))
            setToolTip(cmd->stringWithAppendedShortcut(tr("Activate %1 View").arg(text)));
        else
            setToolTip(text);
    }
    return QComboBox::event(event);
}

NavComboBox::NavComboBox(NavigationSubWidget *navSubWidget)
    : CommandComboBox(navSubWidget)
    , m_navSubWidget(navSubWidget)
{
}

const Command *NavComboBox::command(const QString &text) const
{
    return m_navSubWidget->command(text);
}

NavigationSubWidget::NavigationSubWidget(NavigationWidget *parentWidget, int position,
                                         int factoryRow)
    : m_parentWidget(parentWidget)
    , m_position(position)
{
    m_navigationComboBox = new NavComboBox(this);
    m_navigationComboBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_navigationComboBox->setFocusPolicy(Qt::TabFocus);
    m_navigationComboBox->setMinimumContentsLength(0);
    m_navigationComboBox->setModel(m_parentWidget->factoryModel());

    m_splitButton = new QToolButton;
    m_splitButton->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/splitbutton_horizontal.png")));
    m_splitButton->setToolTip(tr("Split"));
    m_splitButton->setPopupMode(QToolButton::InstantPopup);
    m_splitButton->setProperty("noArrow", true);
    m_splitMenu = new QMenu(m_splitButton);
    m_splitButton->setMenu(m_splitMenu);

    m_closeButton = new QToolButton;
    m_closeButton->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/splitbutton_closebottom.png")));
    m_closeButton->setToolTip(tr("Close"));

    m_toolBar = new Utils::StyledBar(this);
    auto toolBarLayout = new QHBoxLayout(m_toolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    toolBarLayout->addWidget(m_navigationComboBox);
    toolBarLayout->addWidget(m_splitButton);
    toolBarLayout->addWidget(m_closeButton);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_toolBar);

    // The signal is not connected yet, so this builds nothing. The explicit call at the end does,
    // and is needed for row 0: setModel() has already selected the first entry, and setting the
    // same index again signals nothing.
    m_navigationComboBox->setCurrentIndex(factoryRow);

    connect(m_closeButton, &QToolButton::clicked, this, &NavigationSubWidget::closeMe);
    connect(m_splitMenu, &QMenu::aboutToShow, this, &NavigationSubWidget::populateSplitMenu);
    connect(m_navigationComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NavigationSubWidget::comboBoxIndexChanged);

    comboBoxIndexChanged(factoryRow);
}

NavigationSubWidget::~NavigationSubWidget() = default;

INavigationWidgetFactory *NavigationSubWidget::factory() const
{
    return m_factory;
}

QWidget *NavigationSubWidget::widget() const
{
    return m_navigationWidget;
}

int NavigationSubWidget::position() const
{
    return m_position;
}

void NavigationSubWidget::setPosition(int position)
{
    m_position = position;
}

void NavigationSubWidget::setFactoryRow(int row)
{
    // Choosing the row that is already current signals nothing, so the existing view stays.
    m_navigationComboBox->setCurrentIndex(row);
}

void NavigationSubWidget::focusView()
{
    if (m_navigationWidget)
        m_navigationWidget->setFocus(Qt::OtherFocusReason);
}

void NavigationSubWidget::setCloseIcon(const QIcon &icon)
{
    m_closeButton->setIcon(icon);
}

void NavigationSubWidget::saveSettings()
{
    // Both are set together or both null, as after a failed creation; then there is nothing to
    // save.
    if (m_factory && m_navigationWidget)
        m_factory->saveSettings(m_position, m_navigationWidget);
}

void NavigationSubWidget::restoreSettings()
{
    if (m_factory && m_navigationWidget)
        m_factory->restoreSettings(m_position, m_navigationWidget);
}

Command *NavigationSubWidget::command(const QString &title) const
{
    return m_parentWidget->commandMap().value(Id::fromString(title));
}

void NavigationSubWidget::comboBoxIndexChanged(int row)
{
    // Comes first, while the old factory and its widget are still set; on the call from the
    // constructor both are null and nothing is saved.
    saveSettings();

    qDeleteAll(m_additionalToolBarWidgets);
    m_additionalToolBarWidgets.clear();
    delete m_navigationWidget;
    // Nulled before the early returns below, so that widget() and saveSettings() do not meet the
    // deleted view.
    m_navigationWidget = nullptr;
    m_factory = nullptr;

    if (row == -1)
        return;

    auto factory = m_navigationComboBox->itemData(row, NavigationWidget::FactoryObjectRole)
                       .value<INavigationWidgetFactory *>();
    ORB_ASSERT(factory, return);
    const NavigationView view = factory->createWidget();
    // A view without a widget is dropped. Its tool buttons are deleted here because they reach
    // neither the tool bar nor the member list.
    ORB_ASSERT(view.widget, qDeleteAll(view.toolButtons); return);
    m_factory = factory;
    m_navigationWidget = view.widget;
    m_layout->addWidget(m_navigationWidget);

    m_additionalToolBarWidgets = view.toolButtons;
    auto toolBarLayout = static_cast<QHBoxLayout *>(m_toolBar->layout());
    // Two places from the end is just before the split button: the first button goes in at 3 - 2 =
    // 1, the second at 4 - 2 = 2, so their order is kept.
    for (QToolButton *button : qAsConst(m_additionalToolBarWidgets))
        toolBarLayout->insertWidget(toolBarLayout->count() - 2, button);

    // Needs m_factory and m_navigationWidget in place, or it would do nothing.
    restoreSettings();
}

void NavigationSubWidget::populateSplitMenu()
{
    // Filled anew at each opening, so that the captured rows match the model's current order.
    m_splitMenu->clear();
    QAbstractItemModel *model = m_parentWidget->factoryModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        QAction *action = m_splitMenu->addAction(model->index(row, 0).data().toString());
        connect(action, &QAction::triggered, this, [this, row] { emit splitMe(row); });
    }
}

} // namespace Internal
} // namespace Core
