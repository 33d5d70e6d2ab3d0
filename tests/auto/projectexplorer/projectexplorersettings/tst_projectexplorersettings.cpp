/*
 * Checks how the project explorer's settings record is read, written, compared and replaced. The
 * storage tests work on INI files in a temporary folder, one file per case, and mostly write
 * through one QSettings object and read through a second. The expected defaults are spelled out in
 * nothingStored, and everyFieldKept changes one field at a time to show that comparison and
 * storage both cover it. The update test leaves files aside and uses a plugin object to see which
 * records are accepted and announced.
 */
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using Internal::ProjectExplorerSettings;

class tst_ProjectExplorerSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void stopMode_data();
    void stopMode();
    void nothingStored();
    void idKeptInBraces();
    void everyFieldKept_data();
    void everyFieldKept();
    void update_data();
    void update();

private:
    // Cases must pass different names, or one would find the values another has stored.
    QString iniPath(const QString &name) const { return m_dir.filePath(name + ".ini"); }

    QTemporaryDir m_dir;
};

void tst_ProjectExplorerSettings::stopMode_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << QVariant(0) << 0;
    QTest::newRow("all") << QVariant(2) << 2;
    // Values outside 0 to 2 fall back to 1, the same mode that is used when nothing is stored.
    // They are not clamped: 3 becomes 1, not 2.
    QTest::newRow("three") << QVariant(3) << 1;
    QTest::newRow("seven") << QVariant(7) << 1;
    QTest::newRow("minus one") << QVariant(-1) << 1;
    // Converting "often" to a number fails and yields 0, which is a valid mode of its own.
    // Expecting 1 means the reader has to tell a failed conversion from a stored 0.
    QTest::newRow("not a number") << QVariant("often") << 1;
}

// Read back from the file, as at start-up: values arrive as text.
void tst_ProjectExplorerSettings::stopMode()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    const QString path = iniPath(QTest::currentDataTag());
    {
        // The block ends the writer's life before the reader is opened, and QSettings saves
        // pending changes when it is destroyed.
        QSettings writer(path, QSettings::IniFormat);
        writer.setValue("ProjectExplorer/Settings/StopBeforeBuild", stored);
    }
    const QSettings reader(path, QSettings::IniFormat);
    QCOMPARE(int(Internal::readProjectExplorerSettings(&reader).stopBeforeBuild), expected);
}

void tst_ProjectExplorerSettings::nothingStored()
{
    const QSettings empty(iniPath("empty"), QSettings::IniFormat);
    const ProjectExplorerSettings read = Internal::readProjectExplorerSettings(&empty);
    // With no id stored, reading makes up a new one. It is copied into the default record below,
    // since two ids made separately would never compare equal.
    QVERIFY(!read.environmentId.isNull());
    ProjectExplorerSettings defaults;
    defaults.environmentId = read.environmentId;
    QVERIFY(read == defaults);
    QCOMPARE(read.maxAppOutputLines, 100000);
    QCOMPARE(read.stopBeforeBuild, ProjectExplorerSettings::StopSameProject);
    // The order here must match the expected list below, as the values are compared by position.
    const QList<bool> flags = {read.buildBeforeDeploy, read.deployBeforeRun,
                               read.saveBeforeBuild, read.showCompilerOutput,
                               read.showRunOutput, read.showDebugOutput,
                               read.cleanOldAppOutput, read.mergeStdErrAndStdOut,
                               read.wrapAppOutput, read.useJom,
                               read.autoRestoreLastSession, read.promptToStopRunControl};
    QCOMPARE(flags, QList<bool>({true, true, false, false, true, false, false, false, true, true,
                                 false, false}));
    // Reading does not store the id it made: a second read of the same empty settings gives
    // another one. It becomes lasting only when the record is written.
    QVERIFY(Internal::readProjectExplorerSettings(&empty).environmentId != read.environmentId);
}

void tst_ProjectExplorerSettings::idKeptInBraces()
{
    const QString path = iniPath("id");
    ProjectExplorerSettings pes;
    pes.environmentId = QUuid::createUuid();
    // This limit and the stop mode differ from the defaults, so the final comparison cannot
    // succeed on values that were never stored.
    pes.maxAppOutputLines = 42;
    pes.stopBeforeBuild = ProjectExplorerSettings::StopAll;
    {
        QSettings writer(path, QSettings::IniFormat);
        Internal::writeProjectExplorerSettings(pes, &writer);
        // Twelve switches, the line limit, the stop mode and the id make 15 keys. A new stored
        // field changes this number.
        QCOMPARE(writer.allKeys().size(), 15);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Stored as bytes: the text form with its braces.
    QVERIFY(file.readAll().contains("EnvironmentId=@ByteArray("
                                    + pes.environmentId.toByteArray() + ")\n"));
    // Confirms that the text searched for above really had its opening brace.
    QVERIFY(pes.environmentId.toByteArray().startsWith('{'));
    const QSettings reader(path, QSettings::IniFormat);
    QVERIFY(Internal::readProjectExplorerSettings(&reader) == pes);
}

void tst_ProjectExplorerSettings::everyFieldKept_data()
{
    QTest::addColumn<int>("field");
    // The position in this list is the number everyFieldKept works with: 0 to 11 are the switches,
    // 12 the limit, 13 the stop mode and 14 the id. Both places must keep the same order.
    const QStringList fields = {"buildBeforeDeploy", "deployBeforeRun", "saveBeforeBuild",
                                "showCompilerOutput", "showRunOutput", "showDebugOutput",
                                "cleanOldAppOutput", "mergeStdErrAndStdOut", "wrapAppOutput",
                                "useJom", "autoRestoreLastSession", "promptToStopRunControl",
                                "maxAppOutputLines", "stopBeforeBuild", "environmentId"};
    for (int i = 0; i < fields.size(); ++i)
        QTest::newRow(qPrintable(fields.at(i))) << i;
}

// One field away from a stored record: the records differ, and the field comes back.
void tst_ProjectExplorerSettings::everyFieldKept()
{
    QFETCH(int, field);
    ProjectExplorerSettings stored;
    stored.environmentId = QUuid::createUuid();
    // Copied after the id is set, so the two records differ in nothing but the field changed
    // below.
    ProjectExplorerSettings changed = stored;
    // Pointers into the changed record, in the order of the row names: field 3 flips
    // showCompilerOutput, for example.
    bool *const flags[] = {&changed.buildBeforeDeploy, &changed.deployBeforeRun,
                           &changed.saveBeforeBuild, &changed.showCompilerOutput,
                           &changed.showRunOutput, &changed.showDebugOutput,
                           &changed.cleanOldAppOutput, &changed.mergeStdErrAndStdOut,
                           &changed.wrapAppOutput, &changed.useJom,
                           &changed.autoRestoreLastSession, &changed.promptToStopRunControl};
    if (field < 12)
        *flags[field] = !*flags[field];
    else if (field == 12)
        changed.maxAppOutputLines = 7;
    else if (field == 13)
        changed.stopBeforeBuild = ProjectExplorerSettings::StopAll;
    else
        changed.environmentId = QUuid::createUuid();
    // Both operators are asked, so that a field left out of either one shows up.
    QVERIFY(!(changed == stored));
    QVERIFY(changed != stored);

    const QString path = iniPath(QLatin1String("field") + QString::number(field));
    {
        QSettings writer(path, QSettings::IniFormat);
        Internal::writeProjectExplorerSettings(changed, &writer);
    }
    const QSettings reader(path, QSettings::IniFormat);
    QVERIFY(Internal::readProjectExplorerSettings(&reader) == changed);
}

void tst_ProjectExplorerSettings::update_data()
{
    QTest::addColumn<bool>("otherId");
    QTest::addColumn<bool>("changeFlag");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("equal record") << false << false << false;
    QTest::newRow("changed flag") << false << true << true;
    // The flag differs here as well, yet nothing is emitted: a record with another id is refused
    // as a whole, not merged.
    QTest::newRow("other id") << true << true << false;
}

void tst_ProjectExplorerSettings::update()
{
    QFETCH(bool, otherId);
    QFETCH(bool, changeFlag);
    QFETCH(bool, emitted);
    // A new plugin object for each row, created before the static functions are used, so that a
    // row starts from the unread record and not from what the last row set.
    ProjectExplorerPlugin plugin;
    const ProjectExplorerSettings initial = ProjectExplorerPlugin::projectExplorerSettings();
    // Until start-up reads the record: no stop mode and no id.
    QCOMPARE(initial.stopBeforeBuild, ProjectExplorerSettings::StopNone);
    QVERIFY(initial.environmentId.isNull());

    ProjectExplorerSettings pes = initial;
    // The initial id is null, so a created one is certain to differ.
    if (otherId)
        pes.environmentId = QUuid::createUuid();
    if (changeFlag)
        pes.saveBeforeBuild = !pes.saveBeforeBuild;
    QSignalSpy changed(&plugin, &ProjectExplorerPlugin::settingsChanged);
    ProjectExplorerPlugin::updateProjectExplorerSettings(pes);
    // A refused or equal record must leave the current one untouched as well as stay silent, which
    // the next check covers.
    QCOMPARE(changed.count(), emitted ? 1 : 0);
    QVERIFY(ProjectExplorerPlugin::projectExplorerSettings() == (emitted ? pes : initial));
}

// A core application without a GUI is enough, as no widgets are created.
QTEST_GUILESS_MAIN(tst_ProjectExplorerSettings)

#include "tst_projectexplorersettings.moc"
