#pragma once

#include <core/id.h>

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QToolButton>
#include <QVector>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QLabel;
class QStackedWidget;
class QTimeLine;
QT_END_NAMESPACE

namespace Core {

class IOutputPane;
class OutputPanePlaceHolder;

namespace Internal {

class OutputPaneToggleButton;
class OutputPaneManageButton;

// The one widget of the output pane area: a tool bar above the stack of the
// panes' widgets. It moves into the placeholder of the current mode.
class OutputPaneManager : public QWidget
{
    Q_OBJECT

public:
    static void create();
    static void destroy();
    static OutputPaneManager *instance();

    void init();
    QWidget *buttonsWidget();
    bool isMaximized() const;
    // Called by the placeholder when the area enters or leaves a mode.
    void updateStatusButtons(bool visible);

public slots:
    void slotHide();
    void slotNext();
    void slotPrev();
    void shortcutTriggered();
    void slotMinMax();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void showPage(int flags);
    void togglePage(int flags);
    void clearPage();
    void buttonTriggered();
    void updateNavigateState();
    void popupMenu();
    void saveSettings() const;
    void flashButton();
    void setBadgeNumber(int number);

private:
    OutputPaneManager();
    ~OutputPaneManager() override;

    void showPage(int index, int flags);
    void buttonTriggered(int index);
    void setCurrentIndex(int index);
    void ensurePageBuilt(int index);
    int currentIndex() const;
    void readSettings();
    void setupCommands();
    void updateNavigateActions(int index);
    void navigate(bool forward);
    int indexOfSenderPane() const;

    QList<IOutputPane *> m_panes;
    QVector<bool> m_pageBuilt;
    QVector<OutputPaneToggleButton *> m_buttons;
    QVector<QAction *> m_actions;
    QVector<Id> m_ids;
    QHash<Id, bool> m_buttonVisibility;

    bool m_maximized = false;
    int m_outputPaneHeightSetting = 0;
    int m_lastIndex = -1;

    QLabel *m_titleLabel = nullptr;
    OutputPaneManageButton *m_manageButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_minMaxButton = nullptr;
    QToolButton *m_clearButton = nullptr;
    QToolButton *m_prevToolButton = nullptr;
    QToolButton *m_nextToolButton = nullptr;
    QAction *m_clearAction = nullptr;
    QAction *m_nextAction = nullptr;
    QAction *m_prevAction = nullptr;
    QAction *m_minMaxAction = nullptr;
    QStackedWidget *m_outputWidgetPane = nullptr;
    QStackedWidget *m_opToolBarWidgets = nullptr;
    QPointer<QWidget> m_buttonsWidget;
    QIcon m_minimizeIcon;
    QIcon m_maximizeIcon;
};

// The count at the right end of a toggle button.
class BadgeLabel
{
public:
    BadgeLabel();

    void paint(QPainter *p, int x, int y, bool isChecked);
    void setText(const QString &text);
    QString text() const;
    QSize sizeHint() const;

private:
    void calculateSize();

    QSize m_size;
    QString m_text;
    QFont m_font;
    static constexpr int m_padding = 6;
};

// The numbered status bar button of one pane; checked while its pane is the
// visible page, and able to flash for attention.
class OutputPaneToggleButton : public QToolButton
{
    Q_OBJECT

public:
    OutputPaneToggleButton(int number, const QString &text, QAction *action,
                           QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void flash(int count = 3);
    void setIconBadgeNumber(int number);

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void updateToolTip();

    QString m_number;
    QString m_text;
    QAction *m_action = nullptr;
    QTimeLine *m_flashTimer = nullptr;
    BadgeLabel m_badgeNumberLabel;
};

// Opens the menu in which the user picks the buttons to show.
class OutputPaneManageButton : public QToolButton
{
    Q_OBJECT

public:
    OutputPaneManageButton();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Internal
} // namespace Core
