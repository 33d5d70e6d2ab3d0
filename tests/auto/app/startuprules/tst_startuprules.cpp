/*
 * Exercises three start-up decisions as plain function calls: which arguments are taken from the
 * command line, how large the thread pool may grow, and whether high-DPI scaling is wanted. Qt
 * Test pairs each test with the rows of its _data slot and runs it once per row. The scaling test
 * changes the process environment, so the old values are saved once before the first test and put
 * back after every row.
 */
#include "startuprules.h"

#include <QtTest>

namespace {

// Saving, restoring, clearing and the rows of highDpiScaling_data() all loop over this list. A
// name added here is thus covered everywhere and gets a row that expects no scaling.
const char *const scalingVariables[] = {
    "QT_DEVICE_PIXEL_RATIO", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS"};

} // namespace

// The decisions the start-up takes before the plugin manager exists.
class tst_StartupRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void scanArguments_data();
    void scanArguments();
    void threadPoolMaximum_data();
    void threadPoolMaximum();
    void highDpiScaling_data();
    void highDpiScaling();

private:
    // Values found before the first test. A name without an entry was unset, which is not the same
    // as set to an empty value.
    QHash<QByteArray, QByteArray> m_savedScaling;
};

void tst_StartupRules::initTestCase()
{
    for (const char *name : scalingVariables) {
        if (qEnvironmentVariableIsSet(name))
            m_savedScaling.insert(name, qgetenv(name));
    }
}

// Qt Test calls this after each data row, not just once per test function, so no row leaves a
// variable behind for the next.
void tst_StartupRules::cleanup()
{
    for (const char *name : scalingVariables) {
        if (m_savedScaling.contains(name))
            qputenv(name, m_savedScaling.value(name));
        else
            qunsetenv(name);
    }
}

void tst_StartupRules::scanArguments_data()
{
    // Every row has to stream its values in this column order and with these types, as QFETCH
    // reads them back by name and type.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("settingsPath");
    QTest::addColumn<QStringList>("pluginPaths");
    QTest::addColumn<bool>("testMode");

    QTest::newRow("nothing-to-take") << QStringList{"vortane", "-client", "a.cpp"}
                                     << QStringList{"vortane", "-client", "a.cpp"}
                                     << QString() << QStringList() << false;
    // The option and its value both leave the list, and the backslashes of the value come back as
    // forward slashes.
    QTest::newRow("settings-path-with-backslashes")
            << QStringList{"vortane", "-settingspath", "C:\\Users\\me\\cfg", "a.cpp"}
            << QStringList{"vortane", "a.cpp"} << "C:/Users/me/cfg" << QStringList() << false;
    QTest::newRow("later-settings-path-wins")
            << QStringList{"vortane", "-settingspath", "/one", "-settingspath", "/two"}
            << QStringList{"vortane"} << "/two" << QStringList() << false;
    // An option with no value after it is still removed, and the path stays empty.
    QTest::newRow("settings-path-last") << QStringList{"vortane", "-client", "-settingspath"}
                                        << QStringList{"vortane", "-client"} << QString()
                                        << QStringList() << false;
    QTest::newRow("two-plugin-paths")
            << QStringList{"vortane", "-pluginpath", "d:\\plugins", "x", "-pluginpath", "/more"}
            << QStringList{"vortane", "x"} << QString() << QStringList{"d:/plugins", "/more"}
            << false;
    QTest::newRow("plugin-path-last") << QStringList{"vortane", "-pluginpath"}
                                      << QStringList{"vortane"} << QString() << QStringList()
                                      << false;
    QTest::newRow("test-stays") << QStringList{"vortane", "-test", "-settingspath", "/s"}
                                << QStringList{"vortane", "-test"} << "/s" << QStringList()
                                << true;
    // Options match by exact case, so neither spelling is taken and the value "/s" stays in the
    // list too.
    QTest::newRow("case-sensitive") << QStringList{"vortane", "-SettingsPath", "/s", "-Test"}
                                    << QStringList{"vortane", "-SettingsPath", "/s", "-Test"}
                                    << QString() << QStringList() << false;
    // Whatever follows an option is its value, even if it looks like an option. The first
    // -pluginpath becomes the settings path, the second takes "-test" as its folder, and so test
    // mode stays off.
    QTest::newRow("value-taken-as-is")
            << QStringList{"vortane", "-settingspath", "-pluginpath", "-pluginpath", "-test"}
            << QStringList{"vortane"} << "-pluginpath" << QStringList{"-test"} << false;
}

void tst_StartupRules::scanArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, remaining);
    QFETCH(QString, settingsPath);
    QFETCH(QStringList, pluginPaths);
    QFETCH(bool, testMode);

    // The leading :: reaches the free function, which the slot of the same name hides. The call
    // edits the list in place; QFETCH made a local copy, so the row itself is untouched.
    const ArgumentScan scan = ::scanArguments(&arguments);
    QCOMPARE(arguments, remaining);
    QCOMPARE(scan.settingsPath, settingsPath);
    QCOMPARE(scan.customPluginPaths, pluginPaths);
    QCOMPARE(scan.testMode, testMode);
}

void tst_StartupRules::threadPoolMaximum_data()
{
    QTest::addColumn<int>("defaultMaximum");
    QTest::addColumn<int>("maximum");

    // The rows fit twice the default with a floor of four: 1 would give 2 and is raised to 4, 2
    // gives exactly 4, 3 gives 6 and 8 gives 16.
    QTest::newRow("one-processor") << 1 << 4;
    QTest::newRow("two-processors") << 2 << 4;
    QTest::newRow("three-processors") << 3 << 6;
    QTest::newRow("eight-processors") << 8 << 16;
}

void tst_StartupRules::threadPoolMaximum()
{
    QFETCH(int, defaultMaximum);
    QFETCH(int, maximum);

    QCOMPARE(globalThreadPoolMaximum(defaultMaximum), maximum);
}

void tst_StartupRules::highDpiScaling_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("scaling");

    // An empty name tells the test to set no variable at all.
    QTest::newRow("none-set") << QByteArray() << QByteArray() << true;
    for (const char *name : scalingVariables)
        QTest::newRow(name) << QByteArray(name) << QByteArray("1") << false;
    // Being set is what counts, not the value: an empty one is expected to turn scaling off just
    // like "1".
    QTest::newRow("set-but-empty") << QByteArray("QT_SCALE_FACTOR") << QByteArray() << false;
}

void tst_StartupRules::highDpiScaling()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, scaling);

    // Clears what the caller's environment may hold, so that the row's variable is the only one
    // set. Otherwise "none-set" would depend on the machine.
    for (const char *name : scalingVariables)
        qunsetenv(name);
    if (!variable.isEmpty())
        qputenv(variable.constData(), value);

    QCOMPARE(highDpiScalingWanted(), scaling);
}

QTEST_APPLESS_MAIN(tst_StartupRules)

#include "tst_startuprules.moc"
