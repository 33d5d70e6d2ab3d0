#pragma once

#include <QComboBox>
#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QMenu;
class QToolButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils { class StyledBar; }

namespace Core {

class Command;
class INavigationWidgetFactory;
class NavigationWidget;

namespace Internal {

// A combo box whose tool tip names the shortcut of the command that belongs
// to the current entry.
class CommandComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CommandComboBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    virtual const Command *command(const QString &text) const = 0;
};

class NavigationSubWidget;

class NavComboBox : public CommandComboBox
{
    Q_OBJECT

public:
    explicit NavComboBox(NavigationSubWidget *navSubWidget);

private:
    const Command *command(const QString &text) const override;

    NavigationSubWidget *m_navSubWidget;
};

// One view of the navigation pane with its tool bar: the choice of view,
// the view's own buttons, split and close.
class NavigationSubWidget : public QWidget
{
    Q_OBJECT

public:
    NavigationSubWidget(NavigationWidget *parentWidget, int position, int factoryRow);
    ~NavigationSubWidget() override;

    INavigationWidgetFactory *factory() const;
    QWidget *widget() const;

    int position() const;
    void setPosition(int position);

    void setFactoryRow(int row);
    void focusView();
    void setCloseIcon(const QIcon &icon);

    void saveSettings();
    void restoreSettings();

    Command *command(const QString &title) const;

signals:
    void splitMe(int factoryRow);
    void closeMe();

public slots:
    void comboBoxIndexChanged(int row);

private:
    void populateSplitMenu();

    NavigationWidget *m_parentWidget;
    int m_position;
    NavComboBox *m_navigationComboBox;
    Utils::StyledBar *m_toolBar;
    QToolButton *m_splitButton;
    QMenu *m_splitMenu;
    QToolButton *m_closeButton;
    INavigationWidgetFactory *m_factory = nullptr;
    QWidget *m_navigationWidget = nullptr;
    QList<QToolButton *> m_additionalToolBarWidgets;
    QVBoxLayout *m_layout;
};

} // namespace Internal
} // namespace Core
