#pragma once

#include "utils_global.h"

#include <QHash>
#include <QMainWindow>
#include <QVariant>

namespace Utils {

struct FancyMainWindowPrivate;

// A main window whose views live in dock widgets it creates itself, with
// title bars that hide while the mouse is elsewhere and an arrangement that
// can be saved and restored as a map of values.
class ORBELIN_UTILS_EXPORT FancyMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit FancyMainWindow(QWidget *parent = nullptr);
    ~FancyMainWindow() override;

    // The widget needs an object name and a window title.
    QDockWidget *createDockFor(QWidget *widget);
    QList<QDockWidget *> dockWidgets() const;

    void setDockStateTracking(bool enabled);

    QHash<QString, QVariant> saveSettings() const;
    void restoreSettings(const QHash<QString, QVariant> &settings);

    QAction *firstMenuSeparator() const;
    QAction *secondMenuSeparator() const;
    QAction *resetLayoutAction() const;
    void fillDockMenu(QMenu *menu);

    QDockWidget *toolBarDockWidget() const;
    void setToolBarDockWidget(QDockWidget *dock);

    bool autoHideTitleBars() const;

signals:
    void resetLayout();

public slots:
    void setDockActionsVisible(bool v);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void onDockActionTriggered();

private:
    void updateFloatingDocks(bool visible);

    FancyMainWindowPrivate *d;
};

} // namespace Utils
