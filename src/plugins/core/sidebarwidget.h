#pragma once

#include <core/navigationsubwidget.h>

#include <QList>
#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QToolBar;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {

class Command;
class SideBar;
class SideBarItem;

namespace Internal {

class SideBarWidget;

// Names the shortcut of the chosen item's command in its tool tip.
class SideBarComboBox : public CommandComboBox
{
    Q_OBJECT

public:
    explicit SideBarComboBox(SideBarWidget *sideBarWidget);

private:
    const Command *command(const QString &text) const override;

    SideBarWidget *m_sideBarWidget;
};

// One sub-widget of a side bar: a combo box of the items nobody else shows,
// the current item's tool buttons, split and close, and the item's widget.
class SideBarWidget : public QWidget
{
    Q_OBJECT

public:
    SideBarWidget(SideBar *sideBar, const QString &id);

    QString currentItemId() const;
    void setCurrentItem(const QString &id);
    void removeCurrentItem();
    void updateAvailableItems();
    void setCloseIcon(const QIcon &icon);

    Command *command(const QString &title) const;

signals:
    void splitMe();
    void closeMe();
    void currentWidgetChanged();

public slots:
    void setCurrentIndex(int);

private:
    SideBar *m_sideBar;
    SideBarComboBox *m_comboBox;
    QToolBar *m_toolbar;
    QAction *m_splitAction;
    QAction *m_closeAction;
    QPointer<SideBarItem> m_currentItem;
    QList<QAction *> m_addedToolBarActions;
    QVBoxLayout *m_layout;
};

} // namespace Internal
} // namespace Core
