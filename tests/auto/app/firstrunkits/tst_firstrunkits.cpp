/*
 * Starts the program on an empty settings folder, leaves it through its own exit action and then
 * reads the kits file that was written. The run happens inside runVortaneWith; the file is loaded
 * after that call has returned, so the checks see what is on disk at the end and not the state in
 * memory.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>

#include <utils/persistentsettings.h>

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

// Starts the whole program in this process with a fresh settings folder and
// leaves through File > Exit: the kits file then holds one "Desktop" kit,
// and it is the default.
class tst_FirstRunKits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitWritesDesktopKit();

private:
    QTemporaryDir m_root;
};

void tst_FirstRunKits::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_FirstRunKits::exitWritesDesktopKit()
{
    const QString settingsPath = m_root.filePath("settings");
    bool exitTriggered = false;

    const int exitCode = TestLib::runVortaneWith(
        "tst_firstrunkits", {"-settingspath", settingsPath}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                // The zero timer lets the other receivers of coreOpened finish before the exit
                // action runs.
                QTimer::singleShot(0, qApp, [&] {
                    exitTriggered = true;
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    // An exit code of 0 alone does not show that the exit action was the way out; this flag does.
    QVERIFY(exitTriggered);

    const QString kitsFile = settingsPath + QLatin1String("/SkelbProject/vortane/profiles.xml");
    Utils::PersistentSettingsReader reader;
    QVERIFY2(reader.load(Utils::FileName::fromString(kitsFile)), qPrintable(kitsFile));
    const QVariantMap data = reader.restoreValues();
    QCOMPARE(data.value("Version").toInt(), 1);
    QCOMPARE(data.value("Profile.Count").toInt(), 1);
    const QVariantMap kit = data.value("Profile.0").toMap();
    QCOMPARE(kit.value("PE.Profile.Name").toString(), QString("Desktop"));
    QVERIFY(!kit.value("PE.Profile.Id").toString().isEmpty());
    // The default is stored as a kit's id, so it must equal the id of the one kit in the file.
    QCOMPARE(data.value("Profile.Default").toString(), kit.value("PE.Profile.Id").toString());
}

QTEST_APPLESS_MAIN(tst_FirstRunKits)

#include "tst_firstrunkits.moc"
