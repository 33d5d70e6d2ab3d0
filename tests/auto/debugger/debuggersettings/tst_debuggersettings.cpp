/*
 * Checks how debugger options get their defaults, are stored under their keys, are read back and
 * are reached through global accessors, and does the same for source path mappings. Each test
 * works on its own ini file in a temporary directory, which init() creates and hands to the plugin
 * manager. Values reach the file through writeSettings() or writeToSettings(), and restart() opens
 * it anew, so that a later read shows what was really stored. Tests of rejected input record
 * assertion texts and warnings in a MessageLog and compare them exactly.
 */
#include <debugger/debuggeractions.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/savedaction.h>

#include <testlib/messagelog.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using ExtensionSystem::PluginManager;
using Utils::SavedAction;

class tst_DebuggerSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshSettingsGiveTheDefaults_data();
    void freshSettingsGiveTheDefaults();
    void freshDumpListsEveryStoredItemUnmarked();
    void changedValueIsMarkedInDump();
    void codesWithoutItemGiveNull();
    void byInstructionShowsItsIconOutsideMenus();
    void storedUnderItsOwnKey_data();
    void storedUnderItsOwnKey();
    void valuesSurviveARestart();
    void insertItemRefusesDuplicateCode();
    void insertItemWarnsAboutMissingDefault();
    void accessorsReachTheSetInstance();

    void mappingsReadPlainAndPatterns();
    void mappingsWriteReplacesEarlierEntries();
    void mappingsEquality();

private:
    // Fetched from the plugin manager on every call, because restart() and cleanup() replace the
    // object and a kept pointer would go stale.
    QSettings *settings() const { return PluginManager::settings(); }
    QString iniPath() const { return m_dir->filePath(QLatin1String("user.ini")); }
    // Stands in for a new start of the program: a new QSettings object on the same file takes the
    // place of the current one.
    void restart() { PluginManager::setSettings(new QSettings(iniPath(), QSettings::IniFormat)); }
    void writeIni(const QByteArray &contents);

    // Created once in initTestCase() and kept for all tests, unlike the directory, which is new
    // for each of them.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_DebuggerSettings::initTestCase()
{
    // Redirects the standard paths to test locations before the plugin manager exists, which keeps
    // the user's own configuration out of the run.
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_DebuggerSettings::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The file does not exist yet, so each test begins with empty settings.
    restart();
}

void tst_DebuggerSettings::cleanup()
{
    // The settings are taken away before the directory that holds their file is removed.
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

// Replaces the whole ini file with the given bytes. The current settings are detached first, so
// that they do not stand between the file and its new contents, and restart() then loads what was
// written.
void tst_DebuggerSettings::writeIni(const QByteArray &contents)
{
    PluginManager::setSettings(nullptr);
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), qint64(contents.size()));
    file.close();
    restart();
}

void tst_DebuggerSettings::freshSettingsGiveTheDefaults_data()
{
    // The codes are enum values; they travel as int because that is what item() is called with.
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("checked");

    QTest::newRow("editor-tooltips-on") << int(UseToolTips) << QVariant(true) << true;
    QTest::newRow("stack-tooltips-on") << int(UseToolTipsInStackView) << QVariant(true) << true;
    QTest::newRow("breakpoint-tooltips-off")
            << int(UseToolTipsInBreakpointsView) << QVariant(false) << false;
    QTest::newRow("by-instruction-never-stored")
            << int(OperateByInstruction) << QVariant(false) << false;
    // The checked column is true just for boolean options that are on. A number such as 20 must
    // not make its action look checked.
    QTest::newRow("watchdog") << int(WatchdogTimeout) << QVariant(20) << false;
    QTest::newRow("stack-depth") << int(MaximalStackDepth) << QVariant(20) << false;
    QTest::newRow("string-length") << int(MaximalStringLength) << QVariant(10000) << false;
    QTest::newRow("display-limit") << int(DisplayStringLimit) << QVariant(100) << false;
    QTest::newRow("plugin-pattern")
            << int(SelectedPluginBreakpointsPattern) << QVariant(QString(".*")) << false;
    QTest::newRow("cdb-symbol-paths") << int(CdbSymbolPaths) << QVariant(QStringList()) << false;
    QTest::newRow("app-on-top") << int(ShowAppOnTop) << QVariant(false) << false;
}

void tst_DebuggerSettings::freshSettingsGiveTheDefaults()
{
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(bool, checked);

    DebuggerSettings debuggerSettings;
    // Reads from an empty file, so whatever value the item has now must be its default.
    debuggerSettings.readSettings();
    SavedAction *item = debuggerSettings.item(code);
    QVERIFY(item);
    QCOMPARE(item->value(), value);
    QCOMPARE(item->defaultValue(), value);
    QCOMPARE(item->isChecked(), checked);
}

void tst_DebuggerSettings::freshDumpListsEveryStoredItemUnmarked()
{
    DebuggerSettings debuggerSettings;
    debuggerSettings.readSettings();
    const QString dump = debuggerSettings.dump();

    QVERIFY(dump.startsWith("Debugger settings: \n"));
    // The stars mark a value that differs from its default, and with fresh settings there is none.
    QVERIFY2(!dump.contains("  ***"), qPrintable(dump));
    // mid(1) drops the heading. The dump must not end in a line break, because split() would then
    // add an empty entry and the count below would be 67.
    const QStringList lines = dump.split('\n').mid(1);
    // Every item but the five that are never stored.
    QCOMPARE(lines.size(), 66);
    QVERIFY(lines.contains("MaximalStackDepth: 20  (default: 20)"));
    QVERIFY(lines.contains("SelectedPluginBreakpointsPattern: .*  (default: .*)"));
    // The listed name is the key without its group, here "QML.Inspector".
    QVERIFY(lines.contains("QmlInspector.ShowAppOnTop: false  (default: false)"));
}

void tst_DebuggerSettings::changedValueIsMarkedInDump()
{
    // Put into the store before the options are read, as if an earlier run had saved it.
    settings()->setValue("DebugMode/MaximalStackDepth", 50);
    DebuggerSettings debuggerSettings;
    debuggerSettings.readSettings();
    const QStringList lines = debuggerSettings.dump().split('\n');

    QCOMPARE(debuggerSettings.item(MaximalStackDepth)->value().toInt(), 50);
    // Keeps the lines containing stars, so the comparison also fails if an unchanged option is
    // marked.
    const QStringList marked = lines.filter("***");
    QCOMPARE(marked, QStringList("MaximalStackDepth: 50  (default: 20)  ***"));
}

void tst_DebuggerSettings::codesWithoutItemGiveNull()
{
    DebuggerSettings debuggerSettings;
    // Walks the whole range of codes and leaves out the two without an item, 5 and
    // PostMortemDebugging, which the warning below reports as 24.
    for (int code = ConfigureDebugger; code <= ShowAppOnTop; ++code) {
        if (code != 5 && code != PostMortemDebugging)
            QVERIFY2(debuggerSettings.item(code), qPrintable(QString::number(code)));
    }

    // Created after the loop, so that it records nothing but the two failing lookups that follow.
    TestLib::MessageLog log;
    QCOMPARE(debuggerSettings.item(5), nullptr);
    // Makes this object the one behind settingAction(), so the second lookup passes through the
    // global accessor yet reports the same failed condition as the direct call.
    setDebuggerSettings(&debuggerSettings);
    QCOMPARE(settingAction(PostMortemDebugging), nullptr);
    QCOMPARE(log.softAssertions(),
             QStringList({"m_items.value(code, 0)", "m_items.value(code, 0)"}));
    QCOMPARE(log.warnings(), QStringList({"CODE: 5", "CODE: 24"}));
}

void tst_DebuggerSettings::byInstructionShowsItsIconOutsideMenus()
{
    DebuggerSettings debuggerSettings;
    SavedAction *item = debuggerSettings.item(OperateByInstruction);
    QVERIFY(!item->isIconVisibleInMenu());
    // An icon whose image cannot be found may still yield a pixmap of the right size that is fully
    // transparent. Therefore a pixel with some opacity is searched for as well, and both loops
    // stop at the first one.
    const QImage image = item->icon().pixmap(16, 16).toImage();
    QVERIFY(!image.isNull());
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y).alpha() > 0;
    }
    QVERIFY(drawn);
}

void tst_DebuggerSettings::storedUnderItsOwnKey_data()
{
    // The key is the settings group and the name within it, joined by a slash. The group varies
    // between options, and the stored name need not match the code's name: LoadGdbDumpers is kept
    // as "LoadGdbDumpers2".
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("key");

    QTest::newRow("debug-mode") << int(MaximalStackDepth) << QVariant(7)
                                << "DebugMode/MaximalStackDepth";
    QTest::newRow("stack-tooltips") << int(UseToolTipsInStackView) << QVariant(false)
                                    << "DebugMode/UseToolTipsInStackView";
    QTest::newRow("gdb-dumpers") << int(LoadGdbDumpers) << QVariant(true)
                                 << "DebugMode/LoadGdbDumpers2";
    QTest::newRow("cdb") << int(CdbConsole) << QVariant(true) << "CDB2/CDB_Console";
    QTest::newRow("cdb-list") << int(CdbSourcePaths) << QVariant(QStringList({"a", "b"}))
                              << "CDB2/SourcePaths";
    QTest::newRow("qml-inspector") << int(ShowAppOnTop) << QVariant(true)
                                   << "QML.Inspector/QmlInspector.ShowAppOnTop";
}

void tst_DebuggerSettings::storedUnderItsOwnKey()
{
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(QString, key);

    {
        // The inner block ends the life of the options object before the store is examined.
        DebuggerSettings debuggerSettings;
        debuggerSettings.readSettings();
        debuggerSettings.item(code)->setValue(value);
        debuggerSettings.writeSettings();
    }
    QCOMPARE(settings()->value(key), value);
    const QStringList keys = settings()->allKeys();
    // section('/', 1) is the part after the group, for example "CDB_Console" from
    // "CDB2/CDB_Console". The filter then finds every key containing that name, so the value must
    // not have been written under a second group too.
    QCOMPARE(keys.filter(key.section('/', 1)), QStringList(key));
}

void tst_DebuggerSettings::valuesSurviveARestart()
{
    {
        DebuggerSettings debuggerSettings;
        debuggerSettings.readSettings();
        debuggerSettings.item(UseToolTipsInBreakpointsView)->setValue(true);
        debuggerSettings.item(UseToolTipsInStackView)->setValue(false);
        debuggerSettings.item(WatchdogTimeout)->setValue(45);
        // Covers a line break inside a value, which has to come back unchanged from the ini file.
        debuggerSettings.item(GdbStartupCommands)->setValue("set print pretty\nbt");
        debuggerSettings.item(CdbBreakEvent)->setValue(QStringList({"eh", "av"}));
        // Changed although this option is not stored, to show that it leaves no key behind and is
        // false again after the restart.
        debuggerSettings.item(OperateByInstruction)->setValue(true);
        debuggerSettings.writeSettings();
    }
    QVERIFY(settings()->allKeys().filter("OperateByInstruction").isEmpty());
    restart();

    DebuggerSettings debuggerSettings;
    // Connected before reading, because the one expected signal is sent when the stored false
    // replaces the default true.
    QSignalSpy changed(debuggerSettings.item(UseToolTipsInStackView), &SavedAction::valueChanged);
    debuggerSettings.readSettings();
    QCOMPARE(changed.count(), 1);
    QVERIFY(debuggerSettings.item(UseToolTipsInBreakpointsView)->isChecked());
    QVERIFY(!debuggerSettings.item(UseToolTipsInStackView)->isChecked());
    QVERIFY(!debuggerSettings.item(UseToolTipsInStackView)->value().toBool());
    QCOMPARE(debuggerSettings.item(WatchdogTimeout)->value().toInt(), 45);
    QCOMPARE(debuggerSettings.item(GdbStartupCommands)->value().toString(),
             QString("set print pretty\nbt"));
    QCOMPARE(debuggerSettings.item(CdbBreakEvent)->value().toStringList(),
             QStringList({"eh", "av"}));
    // The true set before the restart is gone and the default applies.
    QCOMPARE(debuggerSettings.item(OperateByInstruction)->value(), QVariant(false));
}

void tst_DebuggerSettings::insertItemRefusesDuplicateCode()
{
    DebuggerSettings debuggerSettings;
    SavedAction *original = debuggerSettings.item(UseToolTips);
    auto duplicate = new SavedAction(&debuggerSettings);
    // The key, default 1 and value 2 differ from those of the original item, so the warning can be
    // seen to describe the rejected one.
    duplicate->setSettingsKey("DebugMode", "Other");
    duplicate->setDefaultValue(1);
    duplicate->setValue(2);

    TestLib::MessageLog log;
    debuggerSettings.insertItem(UseToolTips, duplicate);
    QCOMPARE(log.softAssertions(), QStringList("!m_items.contains(code)"));
    // The 18 is the number of the UseToolTips code, and the quoted part is the text form of the
    // duplicate.
    QCOMPARE(log.warnings(),
             QStringList("18 \"value: 2  defaultvalue: 1  settingskey: DebugMode/Other\""));
    // The first item stays in place; the duplicate belongs to the settings object as its parent
    // but is not reachable by code.
    QCOMPARE(debuggerSettings.item(UseToolTips), original);
}

void tst_DebuggerSettings::insertItemWarnsAboutMissingDefault()
{
    DebuggerSettings debuggerSettings;
    auto item = new SavedAction(&debuggerSettings);
    // Has a settings key but no default value, which is the combination insertItem() complains
    // about. An item with an empty key would pass the condition.
    item->setSettingsKey("DebugMode", "Orphan");

    TestLib::MessageLog log;
    // 500 is an otherwise unused code, so the duplicate check plays no part here.
    debuggerSettings.insertItem(500, item);
    QCOMPARE(log.softAssertions(),
             QStringList("item->settingsKey().isEmpty() || item->defaultValue().isValid()"));
    QCOMPARE(log.warnings(), QStringList("NO DEFAULT VALUE FOR Orphan"));
    // In contrast to a duplicate, the item is inserted despite the warning.
    QCOMPARE(debuggerSettings.item(500), item);
}

void tst_DebuggerSettings::accessorsReachTheSetInstance()
{
    auto debuggerSettings = std::make_unique<DebuggerSettings>();
    setDebuggerSettings(debuggerSettings.get());
    QCOMPARE(settingAction(UseToolTips), debuggerSettings->item(UseToolTips));
    QVERIFY(boolSetting(UseToolTips));
    QVERIFY(!boolSetting(AutoQuit));
    // Triggering a checkable action toggles it, and the option's value has to follow from false to
    // true.
    debuggerSettings->item(AutoQuit)->trigger();
    QVERIFY(boolSetting(AutoQuit));

    // Gone with its object: a late caller gets a report, not a dangling pointer.
    debuggerSettings.reset();
    TestLib::MessageLog log;
    QCOMPARE(settingAction(UseToolTips), nullptr);
    // Without an instance the answer is false, even though the default of this option is true.
    // Both lookups leave one report each.
    QVERIFY(!boolSetting(UseToolTips));
    QCOMPARE(log.softAssertions(), QStringList({"theDebuggerSettings", "theDebuggerSettings"}));
}

void tst_DebuggerSettings::mappingsReadPlainAndPatterns()
{
    // Entries 1 and 4 share the source "/src/b", so the later target "/b2" must win. Entry 2
    // begins with a parenthesis and is therefore a pattern, while entry 5 has parentheses further
    // inside and stays a plain path.
    writeIni("[SourcePathMappings]\n"
             "1\\Source=/src/b\n1\\Target=/b1\n"
             "2\\Source=(/build/[^/]+)/x\n2\\Target=/x\n"
             "3\\Source=/src/a\n3\\Target=/a\n"
             "4\\Source=/src/b\n4\\Target=/b2\n"
             "5\\Source=/paren(in)/middle\n5\\Target=/m\n"
             "size=5\n");

    SourcePathMappingOptions options;
    options.readFromSettings();
    SourcePathMappingOptions::SourcePathMap plain;
    plain.insert("/src/a", "/a");
    plain.insert("/src/b", "/b2");
    plain.insert("/paren(in)/middle", "/m");
    QCOMPARE(options.plainMappings, plain);
    QCOMPARE(options.patternMappings.size(), 1);
    const QRegExp pattern = options.patternMappings.first().first;
    QCOMPARE(pattern.pattern(), QString("(/build/[^/]+)/x"));
    QCOMPARE(pattern.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(pattern.patternSyntax(), QRegExp::RegExp);
    QCOMPARE(options.patternMappings.first().second, QString("/x"));

    options.writeToSettings();
    restart();
    // Five entries were read but four are written, because the two for "/src/b" have become one.
    QCOMPARE(settings()->value("SourcePathMappings/size").toInt(), 4);
    QStringList written;
    // Numbering starts at 1, as in the arrays that QSettings writes.
    for (int i = 1; i <= 4; ++i) {
        const QString entry = QString("SourcePathMappings/%1/").arg(i);
        written << settings()->value(entry + "Source").toString() + " -> "
                   + settings()->value(entry + "Target").toString();
    }
    // Plain mappings come first, sorted by source, and the patterns follow. This is why
    // "/paren(in)/middle" moves from the last place to the first.
    QCOMPARE(written, QStringList({"/paren(in)/middle -> /m", "/src/a -> /a", "/src/b -> /b2",
                                   "(/build/[^/]+)/x -> /x"}));

    SourcePathMappingOptions again;
    again.readFromSettings();
    QVERIFY(again == options);
    // Reading anew replaces the record rather than adding to it.
    again.readFromSettings();
    QCOMPARE(again.patternMappings.size(), 1);
}

void tst_DebuggerSettings::mappingsWriteReplacesEarlierEntries()
{
    SourcePathMappingOptions options;
    options.plainMappings.insert("/one", "/1");
    options.plainMappings.insert("/two", "/2");
    options.patternMappings.append({QRegExp("(/three)"), "/3"});
    // Writes three entries, so that the shorter write below has something to leave behind if old
    // entries are not removed.
    options.writeToSettings();

    options.plainMappings.remove("/two");
    options.patternMappings.clear();
    options.writeToSettings();
    restart();
    // Comparing all keys shows that entries 2 and 3 are gone, not merely hidden by a smaller size.
    QCOMPARE(settings()->allKeys(),
             QStringList({"SourcePathMappings/1/Source", "SourcePathMappings/1/Target",
                          "SourcePathMappings/size"}));

    // Writing empty mappings removes the remaining entry but keeps the size key with the value 0.
    SourcePathMappingOptions().writeToSettings();
    restart();
    QCOMPARE(settings()->allKeys(), QStringList("SourcePathMappings/size"));
    QCOMPARE(settings()->value("SourcePathMappings/size").toInt(), 0);
    // The object still holds "/one" from before, so equality with an empty one proves that reading
    // clears it even when there is nothing to read.
    options.readFromSettings();
    QVERIFY(options == SourcePathMappingOptions());
}

void tst_DebuggerSettings::mappingsEquality()
{
    SourcePathMappingOptions base;
    base.plainMappings.insert("/s", "/t");
    base.patternMappings.append({QRegExp("(a)"), "/p"});
    base.patternMappings.append({QRegExp("(b)"), "/q"});

    SourcePathMappingOptions same = base;
    QVERIFY(same == base);
    QVERIFY(!(same != base));

    // The copies from here on each differ from the base in one respect: a plain target, a pattern,
    // a pattern's target and the order of the patterns.
    SourcePathMappingOptions otherTarget = base;
    otherTarget.plainMappings["/s"] = "/u";
    SourcePathMappingOptions otherPattern = base;
    otherPattern.patternMappings[1].first = QRegExp("(c)");
    SourcePathMappingOptions otherPatternTarget = base;
    otherPatternTarget.patternMappings[0].second = "/r";
    SourcePathMappingOptions swapped = base;
    // The same two pairs in another order count as different, so the order of patterns is part of
    // the value.
    swapped.patternMappings.swapItemsAt(0, 1);
    for (const SourcePathMappingOptions &other :
         {otherTarget, otherPattern, otherPatternTarget, swapped}) {
        // Both operators are checked for every copy, so that they cannot contradict each other.
        QVERIFY(other != base);
        QVERIFY(!(other == base));
    }
}

QTEST_MAIN(tst_DebuggerSettings)

#include "tst_debuggersettings.moc"
