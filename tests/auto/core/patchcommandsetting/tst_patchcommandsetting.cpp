/*
 * Checks which patch command PatchCommandSetting reports and which settings keys are left
 * afterwards. All tests share one settings file in a temporary directory, which init() empties so
 * that each data row starts without keys and writes only those it names. The value lives under
 * General/PatchCommand, and reading it also moves over a value found under the older
 * VCS/PatchCommand.
 */
#include <core/patchcommandsetting.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_PatchCommandSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void command_data();
    void command();
    void setCommand_data();
    void setCommand();

private:
    // Asks the plugin manager each time, so the tests work on the settings object that
    // initTestCase handed over.
    QSettings *settings() const { return PluginManager::settings(); }

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
};

void tst_PatchCommandSetting::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

// Runs before every data row, not just once per function. Without it, a key stored by one row
// would change the next.
void tst_PatchCommandSetting::init()
{
    settings()->clear();
}

void tst_PatchCommandSetting::command_data()
{
    // An empty text stands for a key that is not there.
    QTest::addColumn<QString>("legacy");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("storedAfter");

    QTest::newRow("nothing-stored") << QString() << QString() << "patch" << QString();
    QTest::newRow("legacy-path-moves")
        << "/opt/tools/gpatch" << QString() << "/opt/tools/gpatch" << "/opt/tools/gpatch";
    // With both keys present the legacy path wins and replaces the current one.
    QTest::newRow("legacy-path-overrides-current")
        << "/opt/tools/gpatch" << "/usr/bin/patch" << "/opt/tools/gpatch" << "/opt/tools/gpatch";
    // A legacy value equal to the default carries no choice: it is removed, not moved, and so does
    // not replace a current path in the next row either.
    QTest::newRow("legacy-default-dropped") << "patch" << QString() << "patch" << QString();
    QTest::newRow("legacy-default-keeps-current")
        << "patch" << "/usr/bin/patch" << "/usr/bin/patch" << "/usr/bin/patch";
    QTest::newRow("current-only") << QString() << "/usr/bin/patch" << "/usr/bin/patch"
                                  << "/usr/bin/patch";
}

void tst_PatchCommandSetting::command()
{
    QFETCH(QString, legacy);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QFETCH(QString, storedAfter);

    if (!legacy.isEmpty())
        settings()->setValue("VCS/PatchCommand", legacy);
    if (!current.isEmpty())
        settings()->setValue("General/PatchCommand", current);

    // Has to come before the checks on the keys, because this read does the move.
    QCOMPARE(PatchCommandSetting::command(), expected);
    QVERIFY(!settings()->contains("VCS/PatchCommand"));
    QCOMPARE(settings()->value("General/PatchCommand").toString(), storedAfter);
    // A missing key and an empty value both read as an empty text, so the presence of the key is
    // checked separately.
    QCOMPARE(settings()->contains("General/PatchCommand"), !storedAfter.isEmpty());

    // The second read finds the value under the current key alone.
    QCOMPARE(PatchCommandSetting::command(), expected);
}

void tst_PatchCommandSetting::setCommand_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("stored");

    QTest::newRow("path") << QString() << "C:/tools/patch.exe" << true;
    QTest::newRow("default-not-written") << QString() << "patch" << false;
    // Choosing the default removes a stored path, and the following read then falls back to
    // "patch".
    QTest::newRow("default-drops-path") << "/opt/tools/gpatch" << "patch" << false;
}

void tst_PatchCommandSetting::setCommand()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(bool, stored);
    if (!before.isEmpty())
        settings()->setValue("General/PatchCommand", before);

    PatchCommandSetting::setCommand(command);
    QCOMPARE(settings()->contains("General/PatchCommand"), stored);
    QCOMPARE(PatchCommandSetting::command(), command);
}

QTEST_GUILESS_MAIN(tst_PatchCommandSetting)

#include "tst_patchcommandsetting.moc"
