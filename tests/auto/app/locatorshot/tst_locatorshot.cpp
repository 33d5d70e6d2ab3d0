/*
 * Runs the program inside the test process, triggers the locate command with an empty field and
 * records the filter list that appears. The field is expected to be disabled when coreOpened is
 * emitted, so a 50 ms timer waits for it to become enabled before lookAtLocator() fills the shared
 * LocatorLook. The checks run after the event loop has ended, and a 30 second timer ends a stuck
 * run with code 2.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/locator/locatorwidget.h>

#include <utils/fancylineedit.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;

namespace {

struct LocatorLook
{
    bool inStatusBar = false;
    // Starts as true so that the check fails if the coreOpened handler never ran.
    bool enabledAtCoreOpened = true;
    QString placeholder;
    // Both lists are filled from the same rows, so an index found in prefixes is valid in names.
    QStringList prefixes;
    QStringList names;
    bool listShown = false;
};

// Ctrl+K with an empty field lists the prefixes of the filters.
void lookAtLocator(LocatorLook *look, const QString &shotPath)
{
    auto widget = ICore::mainWindow()->findChild<Internal::LocatorWidget *>();
    if (!widget)
        return;
    look->inStatusBar = ICore::statusBar()->isAncestorOf(widget);
    look->placeholder = widget->lineEdit()->placeholderText();
    ActionManager::command("Vortane.Locate")->action()->trigger();
    QAbstractItemModel *model = widget->model();
    // Processes events for up to 5 seconds until rows arrive. On a timeout the macro records the
    // failure and leaves this function, with listShown still false.
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, 5000);
    for (int row = 0; row < model->rowCount(); ++row) {
        look->prefixes.append(model->index(row, 0).data().toString());
        look->names.append(model->index(row, 1).data().toString());
    }
    look->listShown = widget->completionList()->isVisible();
    ICore::mainWindow()->grab().save(shotPath);
}

} // namespace

// Starts the whole program in this process and opens the locator.
class tst_LocatorShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ctrlKListsFilters();

private:
    QTemporaryDir m_root;
};

void tst_LocatorShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_LocatorShot::ctrlKListsFilters()
{
    const QString shotPath = m_root.filePath("locator.png");
    LocatorLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_locatorshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                auto widget = ICore::mainWindow()->findChild<Internal::LocatorWidget *>();
                // A missing widget gives false as well; the poll then never gets past its first
                // test and the run ends with code 2.
                look.enabledAtCoreOpened = widget && widget->isEnabled();
                // The delayed start-up enables the field.
                auto poll = new QTimer(qApp);
                QObject::connect(poll, &QTimer::timeout, qApp, [&, widget, poll] {
                    if (!widget || !widget->isEnabled())
                        return;
                    // Stopped first because the wait for rows in lookAtLocator() processes events,
                    // and another tick would enter this handler again.
                    poll->stop();
                    lookAtLocator(&look, shotPath);
                    QCoreApplication::exit(0);
                });
                poll->start(50);
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Locator picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.inStatusBar);
    QVERIFY(!look.enabledAtCoreOpened);
    QCOMPARE(look.placeholder, QString("Type to locate (%1)")
                                   .arg(QKeySequence("Ctrl+K").toString(QKeySequence::NativeText)));
    QVERIFY2(look.prefixes.contains("o"), qPrintable(look.prefixes.join(',')));
    // With prefixes "f" and "o" the index would be 1 and names.at(1) is compared; the check before
    // keeps -1 out of at().
    QCOMPARE(look.names.at(look.prefixes.indexOf("o")), QString("Open Documents"));
    QVERIFY(look.listShown);
    QVERIFY(QFileInfo::exists(shotPath));
}

QTEST_APPLESS_MAIN(tst_LocatorShot)

#include "tst_locatorshot.moc"
