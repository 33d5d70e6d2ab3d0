/*
 * Starts the program inside the test process, presses Ctrl+F in the general messages pane and
 * checks how the find bar opens, looks and gives way to Escape. The test slot passes
 * runVortaneWith a lambda that connects to coreOpened; a timer then runs lookAtFindBar, which
 * works the interface and records what it sees in a BarLook. The checks on that record come after
 * the program has ended, so a step that stops early shows up as a field left at its default.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editorview.h>
#include <core/find/findtoolbar.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/icore.h>
#include <core/messagemanager.h>
#include <core/outputpanemanager.h>
#include <core/outputwindow.h>

#include <utils/fancylineedit.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// Each default is a value the test rejects, such as "unset" for a placeholder that must be empty.
// An early return from lookAtFindBar therefore cannot pass for a good result; a new field needs a
// failing default too.
struct BarLook
{
    bool opened = false;
    bool belowPane = false;
    int width = 0;
    bool findLabelHidden = true;
    bool replaceEditHidden = false;
    QString findPlaceholder = "unset";
    QString selected;
    bool escapeReturned = false;
    bool stillOpenAfterEscape = false;
    bool editorViewHidesBar = false;
};

template <typename T>
T *child(QWidget *bar, const char *name)
{
    return bar->findChild<T *>(QLatin1String(name));
}

// Opens the bar with Ctrl+F in the general messages, makes it 400 pixels
// wide, types a term and leaves with Escape.
BarLook lookAtFindBar(const QString &shotPath)
{
    BarLook look;
    MessageManager::write(QLatin1String("alpha beta gamma beta"), MessageManager::ModeSwitch);
    QCoreApplication::processEvents();
    auto manager = Internal::OutputPaneManager::instance();
    // Other panes have output windows too: take the one showing the message.
    OutputWindow *pane = nullptr;
    // The pane stays null when no visible window holds the text, and the record then goes back
    // with opened still false.
    if (manager) {
        for (OutputWindow *candidate : manager->findChildren<OutputWindow *>()) {
            if (candidate->isVisible()
                    && candidate->toPlainText().contains(QLatin1String("alpha beta gamma"))) {
                pane = candidate;
                break;
            }
        }
    }
    if (!pane)
        return look;
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    FindToolBarPlaceHolder *holder = FindToolBarPlaceHolder::current();
    auto bar = holder ? holder->findChild<Internal::FindToolBar *>() : nullptr;
    if (!bar || !bar->isVisible())
        return look;
    look.opened = true;
    // Both points are mapped into the manager's coordinates, as the bar and the pane may have
    // different parents. With the pane's lower edge at y 200, the bar's top must be at 200 or
    // more.
    look.belowPane = bar->mapTo(manager, QPoint(0, 0)).y()
            >= pane->mapTo(manager, QPoint(0, pane->height())).y();

    QWidget *window = ICore::mainWindow();
    const auto setBarWidth = [&](int width) {
        // The bar gets its width from the layout, so the window changes by the difference: window
        // 1200, bar 1000 and a wanted 400 give 1200 - (1000 - 400) = 600.
        window->resize(window->width() - (bar->width() - width), window->height());
        // The new size reaches the bar through events, so reading its width straight after the
        // resize could give the old one.
        QTest::qWait(100);
    };
    auto findLabel = child<QWidget>(bar, "findLabel");
    auto findEdit = child<Utils::FancyLineEdit>(bar, "findEdit");
    auto replaceEdit = child<Utils::FancyLineEdit>(bar, "replaceEdit");
    setBarWidth(400);
    look.width = bar->width();
    look.findLabelHidden = findLabel->isHidden();
    look.replaceEditHidden = replaceEdit->isHidden();
    bar->grab().save(shotPath);

    look.findPlaceholder = findEdit->placeholderText();

    QTest::keyClicks(findEdit, QLatin1String("beta"));
    look.selected = pane->textCursor().selectedText();
    QTest::keyClick(findEdit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The first Escape is expected to hand the focus back to the pane while the bar stays open;
    // the next line records the second half.
    look.escapeReturned = QApplication::focusWidget() == pane;
    look.stillOpenAfterEscape = bar->isVisible();

    // Escape inside the widget that hosts the bar hides it.
    auto view = window->findChild<Internal::EditorView *>();
    if (!view || !view->isVisible())
        return look;
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    bar->openToolBar(Internal::FindToolBar::Highlight);
    FindToolBarPlaceHolder *viewHolder = FindToolBarPlaceHolder::current();
    // Without this check the action could run while the bar sits in another placeholder, and the
    // result would say nothing about the editor view.
    if (viewHolder && viewHolder->owner() == view && bar->isVisible()) {
        ActionManager::command("Vortane.ReturnToEditor")->action()->trigger();
        look.editorViewHidesBar = viewHolder->isHidden() && !bar->isVisible();
    }
    return look;
}

} // namespace

// Starts the whole program in this process and looks at the find bar.
class tst_FindToolBarShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ctrlFOpensBarUnderGeneralMessages();

private:
    QTemporaryDir m_root;
};

void tst_FindToolBarShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_FindToolBarShot::ctrlFOpensBarUnderGeneralMessages()
{
    const QString shotPath = m_root.filePath("findtoolbar.png");
    BarLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_findtoolbarshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            // The lambdas capture locals by reference. That holds because runVortaneWith returns
            // the exit code only once the program is done, while those locals are still alive.
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    look = lookAtFindBar(shotPath);
                    QCoreApplication::exit(0);
                });
            });
            // If the look never finishes, the event loop ends with 2 after 30 seconds and the exit
            // code check fails.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Find bar picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.opened);
    QVERIFY(look.belowPane);
    QCOMPARE(look.width, 400);
    QVERIFY(QFileInfo::exists(shotPath));
    // The whole find row fits into 400 pixels, so the edit needs no
    // placeholder; general messages are read-only: no replace row.
    QVERIFY(!look.findLabelHidden);
    QVERIFY(look.replaceEditHidden);
    QCOMPARE(look.findPlaceholder, QString());
    QCOMPARE(look.selected, QString("beta"));
    QVERIFY(look.escapeReturned);
    QVERIFY(look.stillOpenAfterEscape);
    QVERIFY(look.editorViewHidesBar);
}

// This main creates no application object. A process can have just one, and the program started in
// the test needs it.
QTEST_APPLESS_MAIN(tst_FindToolBarShot)

#include "tst_findtoolbarshot.moc"
