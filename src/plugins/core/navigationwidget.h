#pragma once

#include <core/id.h>
#include <core/minisplitter.h>
#include <core/rightpane.h>

#include <QHash>
#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QAction;
class QSettings;
QT_END_NAMESPACE

namespace Core {

class Command;
class IMode;
class INavigationWidgetFactory;
class NavigationWidget;
struct NavigationWidgetPrivate;

namespace Internal { class NavigationSubWidget; }

// Where a mode wants the navigation pane. Takes the pane before the mode
// switch, so that the pane arrives with the mode.
class NavigationWidgetPlaceHolder : public Internal::PanePlaceHolder
{
    Q_OBJECT

public:
    explicit NavigationWidgetPlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~NavigationWidgetPlaceHolder() override;

    static NavigationWidgetPlaceHolder *current();

private:
    void modeAboutToChange(IMode *mode);

    static Internal::PanePlaceHolder *m_current;
};

// The side bar of the editing modes: a column of sub-widgets, each showing
// one view made by a factory of the object pool.
class NavigationWidget : public MiniSplitter
{
    Q_OBJECT

public:
    enum FactoryRole {
        FactoryObjectRole = Qt::UserRole,
        FactoryIdRole,
        FactoryPriorityRole
    };

    explicit NavigationWidget(QAction *toggleSideBarAction, QWidget *parent = nullptr);
    ~NavigationWidget() override;

    static NavigationWidget *instance();

    void setFactories(const QList<INavigationWidgetFactory *> &factories);

    void saveSettings(QSettings *settings);
    void restoreSettings(QSettings *settings);

    // Saves every view's settings and deletes the sub-widgets at once.
    void closeSubWidgets();

    // The view widget now showing that factory's view, or null.
    QWidget *activateSubWidget(Id factoryId);

    void setShown(bool shown);
    bool isShown() const;

    int storedWidth() const;

    QAbstractItemModel *factoryModel() const;
    QHash<Id, Command *> commandMap() const;
    int factoryRow(Id id) const;

    Internal::NavigationSubWidget *insertSubWidget(int position, int factoryRow);

public slots:
    void activateSubWidget();
    void splitSubWidget(int factoryRow);
    void closeSubWidget();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class NavigationWidgetPlaceHolder;

    void updateToggleAction();
    void setToggleActionChecked(bool checked);
    void updateCloseIcons();

    NavigationWidgetPrivate *d;
    static NavigationWidget *m_instance;
};

} // namespace Core
