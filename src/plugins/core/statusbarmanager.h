#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSplitter>

QT_BEGIN_NAMESPACE
class QStatusBar;
class QWidget;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

class MainWindow;

// Arranges the status bar into four places for the StatusBarWidget objects of
// the object pool and keeps the width of the left place across resizes.
class StatusBarManager : public QObject
{
    Q_OBJECT

public:
    explicit StatusBarManager(MainWindow *mainWnd);
    // For a status bar outside a main window, as the tests use it.
    explicit StatusBarManager(QStatusBar *statusBar, QObject *parent = nullptr);
    ~StatusBarManager() override;

    void init();
    void restoreSettings();

    QSplitter *splitter() const { return m_splitter; }
    QWidget *place(int position) const;

private slots:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);
    void saveSettings();

private:
    void setupPlaces(QStatusBar *statusBar);

    QPointer<QSplitter> m_splitter;
    QList<QWidget *> m_statusBarWidgets;
};

} // namespace Internal
} // namespace Core
