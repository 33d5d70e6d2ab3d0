#pragma once

#include <QList>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// A pane of the output area below the editors. Added to the plugin object
// pool before the Core plugin's extensions are initialised; the output pane
// manager shows it, numbers it and gives it a status bar button.
class IOutputPane : public QObject
{
    Q_OBJECT

public:
    // Bits of the int flags of showPage, togglePage, popup and toggle.
    enum Flag {
        NoModeSwitch = 0,
        ModeSwitch = 1,
        WithFocus = 2,
        EnsureSizeHint = 4
    };

    explicit IOutputPane(QObject *parent = nullptr) : QObject(parent) {}
    ~IOutputPane() override = default;

    // The content widget, reparented to parent; the pane keeps ownership.
    virtual QWidget *outputWidget(QWidget *parent) = 0;
    virtual QList<QWidget *> toolBarWidgets() const = 0;
    virtual QString displayName() const = 0;
    // Ordering key, higher first; -1: no status bar button unless the user enables it.
    virtual int priorityInStatusBar() const = 0;

    virtual void clearContents() = 0;
    virtual void visibilityChanged(bool visible) = 0;

    virtual void setFocus() = 0;
    virtual bool hasFocus() const = 0;
    virtual bool canFocus() const = 0;

    virtual bool canNavigate() const = 0;
    virtual bool canNext() const = 0;
    virtual bool canPrevious() const = 0;
    virtual void goToNext() = 0;
    virtual void goToPrev() = 0;

public slots:
    void popup(int flags) { emit showPage(flags); }
    void hide() { emit hidePage(); }
    void toggle(int flags) { emit togglePage(flags); }
    void navigateStateChanged() { emit navigateStateUpdate(); }
    void flash() { emit flashButton(); }
    void setIconBadgeNumber(int number) { emit setBadgeNumber(number); }

signals:
    void showPage(int flags);
    void hidePage();
    void togglePage(int flags);
    void navigateStateUpdate();
    void flashButton();
    void setBadgeNumber(int number);
};

} // namespace Core
