#pragma once

#include <utils/theme.h>

#include <QFont>
#include <QIcon>
#include <QList>
#include <QTimer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
class QStackedLayout;
class QStatusBar;
class QStyle;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// The panel look shared with the action bar. Without an installed theme
// (tests, early start-up) the default gradient look applies.
QFont boldSidebarFont(const QFont &base);

// One tab of the mode selector. The fader is the hover highlight's strength,
// a property so that it can be animated; the bar sets it directly.
class FancyTab : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    explicit FancyTab(QWidget *tabbar);

    float fader() const { return m_fader; }
    void setFader(float value);

    QIcon icon;
    QString text;
    QString toolTip;
    bool enabled = false;

private:
    QWidget *m_tabbar;
    float m_fader = 0;
};

// The column of large mode tabs. A press selects from the event loop, so the
// page switch never runs inside the mouse handler.
class FancyTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit FancyTabBar(QWidget *parent = nullptr);
    ~FancyTabBar() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void insertTab(int index, const QIcon &icon, const QString &label);
    void removeTab(int index);

    void setTabEnabled(int index, bool enable);
    bool isTabEnabled(int index) const;

    void setTabToolTip(int index, const QString &toolTip);
    QString tabToolTip(int index) const;
    QString tabText(int index) const;
    QIcon tabIcon(int index) const;

    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    int count() const { return m_tabs.count(); }

    QSize tabSizeHint(bool minimum = false) const;
    QRect tabRect(int index) const;

public slots:
    void emitCurrentIndex();

signals:
    void currentChanged(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintTab(QPainter *painter, int tabIndex) const;
    bool validIndex(int index) const { return index >= 0 && index < m_tabs.count(); }

    QList<FancyTab *> m_tabs;
    QStyle *m_style = nullptr;
    QTimer m_triggerTimer;
    int m_hoverIndex = -1;
    int m_currentIndex = -1;
};

// The main window's central widget: the mode tabs with the action bar below
// them on the left, the mode pages and the status bar on the right.
class FancyTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FancyTabWidget(QWidget *parent = nullptr);

    void insertTab(int index, QWidget *tab, const QIcon &icon, const QString &label);
    void removeTab(int index);
    void setTabEnabled(int index, bool enable);
    void setTabToolTip(int index, const QString &toolTip);

    void addCornerWidget(QWidget *widget);

    int currentIndex() const;
    QStatusBar *statusBar() const { return m_statusBar; }

public slots:
    void setCurrentIndex(int index);
    void setSelectionWidgetVisible(bool visible);

signals:
    void currentAboutToShow(int index);
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showWidget(int index);

    FancyTabBar *m_tabBar;
    QWidget *m_cornerWidgetContainer;
    QStackedLayout *m_modesStack;
    QWidget *m_selectionWidget;
    QStatusBar *m_statusBar;
};

// The colour strip above the tabs: Shift+click picks the panels' base colour.
class FancyColorButton : public QWidget
{
public:
    explicit FancyColorButton(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_parent;
};

} // namespace Internal
} // namespace Core
