/*
 * Checks how a project keeps its targets, settings, contexts and languages, in memory and in its
 * user file. QtTest calls initTestCase first; it registers three kits that later tests look up by
 * id. The restore tests build a settings map by hand, with target entries that targetMap takes
 * from a throwaway project, pass it to fromMap and compare toMap with what should be left. The
 * file tests use separate subfolders of one temporary folder, so none reads another's user file.
 * The signal tests count or log emissions, including those that must not come.
 */
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/settingsaccessor.h>
#include <projectexplorer/target.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeproject.h>
#include <texteditor/icodestylepreferences.h>
#include <utils/persistentsettings.h>

#include <QPointer>
#include <QSettings>
#include <QtTest>

#include <limits>
#include <memory>

using namespace ProjectExplorer;

namespace {

// These must match the keys fromMap reads and toMap writes; a key renamed only there makes the map
// comparisons fail.
const char ACTIVE_KEY[] = "ProjectExplorer.Project.ActiveTarget";
const char COUNT_KEY[] = "ProjectExplorer.Project.TargetCount";
const char TARGET_PREFIX[] = "ProjectExplorer.Project.Target.";
const char EDITOR_KEY[] = "ProjectExplorer.Project.EditorSettings";
const char PLUGIN_KEY[] = "ProjectExplorer.Project.PluginSettings";

// Makes the inherited restore, context and language functions callable from the tests, and lets a
// test refuse the setup of a target.
class TestProject : public TestLib::FakeProject
{
public:
    explicit TestProject(const QString &projectFile = QString())
        : FakeProject(QLatin1String("test"), {}, projectFile)
    {
        ownsTree = true;
    }

    using Project::fromMap;
    using Project::setProjectContext;
    using Project::setProjectLanguage;

    // Records the target before deciding, so that a refused one is listed too.
    bool setupTarget(Target *target) override
    {
        setUpTargets << target;
        return refuseSetup ? false : Project::setupTarget(target);
    }

    bool refuseSetup = false;
    // Guarded pointers turn null when their target is destroyed, so a test can ask whether a
    // target is gone without touching freed memory.
    QList<QPointer<Target>> setUpTargets;
};

// Plain decimal without sign or padding: index 2 gives "ProjectExplorer.Project.Target.2".
QString targetKey(int index)
{
    return QLatin1String(TARGET_PREFIX) + QString::number(index);
}

// Keeps the order of the targets, so comparing the result checks their order as well as their
// kits.
QStringList kitIds(const QList<Target *> &targets)
{
    QStringList ids;
    for (const Target *t : targets)
        ids << t->kit()->id().toString();
    return ids;
}

} // namespace

class tst_Project : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void restoreDropsWhatItCannotRestore_data();
    void restoreDropsWhatItCannotRestore();
    void restoreReadsOnlySavedSpelling();
    void targetSignals();
    void activeTargetRules();
    void createTargetRefusedBySetup();
    void contextsAndLanguages();
    void saveWithoutTargetsKeepsTheUserFile();
    void userFileRoundTrip();
    void userFileOfANewerVersionIsNotRead();
    void makeUnique_data();
    void makeUnique();

private:
    QVariantMap targetMap(const char *kitId);

    // Declared before the settings objects and so destroyed after them: QSettings may still write
    // its ini file when it is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QSettings> m_globalSettings;
};

void tst_Project::initTestCase()
{
    // Moves the standard paths to test locations, away from the user's own files. This has to come
    // before the managers are created and the kits restored.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    m_settings = std::make_unique<QSettings>(m_dir.filePath("user/vortane.ini"),
                                             QSettings::IniFormat);
    m_globalSettings = std::make_unique<QSettings>(m_dir.filePath("install/vortane.ini"),
                                                   QSettings::IniFormat);
    // Only plain pointers are handed over; the unique_ptr members keep the objects for the whole
    // run.
    ExtensionSystem::PluginManager::setSettings(m_settings.get());
    ExtensionSystem::PluginManager::setGlobalSettings(m_globalSettings.get());
    new SessionManager(this);
    new KitManager(this);
    KitManager::restoreKits();
    QVERIFY(KitManager::isLoaded());
    // The only kits the tests register. "Test.Kit.Deleted" is left out on purpose of the lookup,
    // so it stands for a kit that is gone.
    for (const char *id : {"Test.Kit.A", "Test.Kit.B", "Test.Kit.C"}) {
        auto k = new Kit(Core::Id(id));
        k->setUnexpandedDisplayName(QLatin1String(id));
        QVERIFY(KitManager::registerKit(k));
    }
}

// What a project's target of that kit stores, so that a restore can give back its input.
QVariantMap tst_Project::targetMap(const char *kitId)
{
    TestProject scratch;
    Kit *k = KitManager::find(Core::Id(kitId));
    // An unknown kit cannot make a target, so the map holds just the id. That is enough for a
    // restore to look for the kit and name it in its warning.
    if (!k)
        return {{"ProjectExplorer.ProjectConfiguration.Id", QString::fromLatin1(kitId)}};
    auto t = new Target(&scratch, k);
    scratch.addTarget(t);
    return t->toMap();
}

void tst_Project::restoreDropsWhatItCannotRestore_data()
{
    QTest::addColumn<QStringList>("stored"); // kit per index, "-" for a missing entry
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("active");
    QTest::addColumn<QList<int>>("kept");    // indices of the stored targets restored
    QTest::addColumn<int>("activeKept");     // index among the kept ones
    QTest::addColumn<QStringList>("warnings");

    // The active index 1 points at the dropped target, so the first one left becomes active.
    // Stored indices 0 and 2 become 0 and 1.
    QTest::newRow("deleted-kit")
            << QStringList({"Test.Kit.A", "Test.Kit.Deleted", "Test.Kit.B"}) << 3 << 1
            << QList<int>({0, 2}) << 0
            << QStringList({"Warning: No kit 'Test.Kit.Deleted' found. Continuing."});
    // The first target of a kit wins. Index 1 is unaffected by the loss of index 2 and stays
    // active.
    QTest::newRow("duplicate-target")
            << QStringList({"Test.Kit.A", "Test.Kit.B", "Test.Kit.A"}) << 3 << 1
            << QList<int>({0, 1}) << 1
            << QStringList({"Warning: Duplicated target id found, not restoring second target "
                            "with id 'Test.Kit.A'. Continuing."});
    // An active index outside the stored targets falls back to the first target and drops nothing.
    QTest::newRow("count-3-active-5")
            << QStringList({"Test.Kit.A", "Test.Kit.B", "Test.Kit.C"}) << 3 << 5
            << QList<int>({0, 1, 2}) << 0 << QStringList();
    // A gap is skipped without a warning. The active index refers to the stored numbering: 2 is
    // Test.Kit.B, which ends up at position 1.
    QTest::newRow("missing-entry")
            << QStringList({"-", "Test.Kit.A", "Test.Kit.B"}) << 3 << 2
            << QList<int>({1, 2}) << 1 << QStringList();
    // The count limits what is read: with 1, the entry at index 1 is ignored although it exists
    // and is marked active.
    QTest::newRow("entries-beyond-count")
            << QStringList({"Test.Kit.A", "Test.Kit.B"}) << 1 << 1
            << QList<int>({0}) << 0 << QStringList();
    // A stored count far past the entries costs no more than the entries.
    QTest::newRow("count-far-past-entries")
            << QStringList({"Test.Kit.A", "-", "Test.Kit.B"}) << std::numeric_limits<int>::max()
            << 2 << QList<int>({0, 2}) << 1 << QStringList();
    // A QVariantMap sorts its keys as text, which puts "Target.10" before "Target.2". The restore
    // must go by number: index 2 comes first, and the active index 10 ends up at position 1.
    QStringList sparse;
    for (int i = 0; i < 11; ++i)
        sparse << QString("-");
    sparse[2] = "Test.Kit.B";
    sparse[10] = "Test.Kit.A";
    QTest::newRow("index-order-not-text-order")
            << sparse << 11 << 10 << QList<int>({2, 10}) << 1 << QStringList();
    // A negative count restores nothing, so there is no active target and -1 is saved for it.
    QTest::newRow("negative-count")
            << QStringList({"Test.Kit.A"}) << -1 << 0 << QList<int>() << -1 << QStringList();
}

void tst_Project::restoreDropsWhatItCannotRestore()
{
    QFETCH(QStringList, stored);
    QFETCH(int, count);
    QFETCH(int, active);
    QFETCH(QList<int>, kept);
    QFETCH(int, activeKept);
    QFETCH(QStringList, warnings);

    QVariantMap input;
    input.insert(QLatin1String(COUNT_KEY), count);
    input.insert(QLatin1String(ACTIVE_KEY), active);
    input.insert(QLatin1String(EDITOR_KEY), QVariantMap({{"EditorConfiguration.TabSize", 3}}));
    // Stays unchanged in the expected map, which checks that plugin settings pass through a
    // restore and a save.
    input.insert(QLatin1String(PLUGIN_KEY), QVariantMap({{"Some.Plugin", QStringList({"a"})}}));
    QList<QVariantMap> targetMaps;
    // A map is added for "-" too, though it is not put into the input. This keeps targetMaps
    // aligned with stored, so that the indices in kept fit both.
    for (int i = 0; i < stored.size(); ++i) {
        targetMaps << targetMap(stored.at(i).toLatin1().constData());
        if (stored.at(i) != "-")
            input.insert(targetKey(i), targetMaps.last());
    }

    // Has to be set up before fromMap. QtTest fails the test if an announced message does not
    // arrive, so this also checks that the warning is given.
    for (const QString &warning : qAsConst(warnings))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    TestProject project;
    QCOMPARE(project.fromMap(input, nullptr), Project::Ok);

    QStringList expectedKits;
    for (int i : kept)
        expectedKits << stored.at(i);
    QCOMPARE(kitIds(project.targets()), expectedKits);
    // indexOf() gives -1 when there is no active target, which is what the negative-count row
    // expects.
    QCOMPARE(project.targets().indexOf(project.activeTarget()), activeKept);

    // Saving gives back the input without what was dropped.
    QVariantMap expected = input;
    // All old entries go first, then the kept ones are added under consecutive numbers. With kept
    // {0, 2} the map of index 2 moves to Target.1, and no Target.2 may remain.
    for (int i = 0; i < stored.size(); ++i)
        expected.remove(targetKey(i));
    for (int i = 0; i < kept.size(); ++i)
        expected.insert(targetKey(i), targetMaps.at(kept.at(i)));
    expected.insert(QLatin1String(COUNT_KEY), kept.size());
    expected.insert(QLatin1String(ACTIVE_KEY), activeKept);
    // The editor settings come back as the editor configuration writes them.
    QCOMPARE(project.editorConfiguration()->codeStyle()->tabSettings().tabSize, 3);
    expected.insert(QLatin1String(EDITOR_KEY), project.editorConfiguration()->toMap());
    QCOMPARE(project.toMap(), expected);
}

// "Target.01" or "Target.+1" is no entry a save writes nor one an index finds.
void tst_Project::restoreReadsOnlySavedSpelling()
{
    // Read loosely as numbers, the three odd spellings would mean the indices 1, 2 and 0, all
    // below the count of 3. Only the entry made by targetKey may be restored.
    QVariantMap input;
    input.insert(QLatin1String(COUNT_KEY), 3);
    input.insert(QLatin1String(TARGET_PREFIX) + QString("01"), targetMap("Test.Kit.A"));
    input.insert(QLatin1String(TARGET_PREFIX) + QString("+2"), targetMap("Test.Kit.B"));
    input.insert(QLatin1String(TARGET_PREFIX) + QString("0 "), targetMap("Test.Kit.C"));
    input.insert(targetKey(2), targetMap("Test.Kit.C"));
    // A message handler is a plain function pointer, so the lambda cannot capture and needs a
    // static list. The list outlives the call and is therefore cleared first.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtWarningMsg)
                    warnings << message;
            });
    TestProject project;
    // The result is kept and checked later, because a failing QCOMPARE returns at once and would
    // leave the handler installed.
    const Project::RestoreResult result = project.fromMap(input, nullptr);
    qInstallMessageHandler(previous);
    QCOMPARE(result, Project::Ok);
    QCOMPARE(kitIds(project.targets()), QStringList({"Test.Kit.C"}));
    // Not even tried as a second Target.2.
    QCOMPARE(warnings, QStringList());
}

void tst_Project::targetSignals()
{
    TestProject project;
    QStringList log;
    // All four signals write to one log, so the test sees their order across signals and not just
    // their number.
    connect(&project, &Project::addedTarget, this, [&](Target *t) {
        log << "added " + t->kit()->id().toString();
    });
    connect(&project, &Project::activeTargetChanged, this, [&](Target *t) {
        log << "active " + (t ? t->kit()->id().toString() : QString("null"));
    });
    connect(&project, &Project::aboutToRemoveTarget, this, [&] { log << "aboutToRemove"; });
    connect(&project, &Project::removedTarget, this, [&] { log << "removed"; });

    Kit *a = KitManager::find(Core::Id("Test.Kit.A"));
    // createTarget does not add the target; the log has a single "added" entry, from addTarget.
    // Once the target is added, a second createTarget for the same kit returns null.
    Target *t = project.createTarget(a);
    QVERIFY(t);
    project.addTarget(t);
    QVERIFY(!project.createTarget(a));
    // Adding a second target for the same kit trips a soft assert, which prints a debug message,
    // and leaves the list as it was.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: "));
    project.addTarget(new Target(&project, a));
    QCOMPARE(project.targets().size(), 1);

    QVERIFY(project.removeTarget(t));
    // The active target is already null when aboutToRemoveTarget comes, so a listener there no
    // longer finds the leaving target active.
    QCOMPARE(log, QStringList({"added Test.Kit.A", "active Test.Kit.A", "active null",
                               "aboutToRemove", "removed"}));
    QVERIFY(!project.activeTarget());
    QVERIFY(!project.removeTarget(t));
}

void tst_Project::activeTargetRules()
{
    TestProject project;
    QList<Target *> targets;
    for (const char *id : {"Test.Kit.A", "Test.Kit.B", "Test.Kit.C"}) {
        targets << new Target(&project, KitManager::find(Core::Id(id)));
        project.addTarget(targets.last());
    }
    QCOMPARE(project.activeTarget(), targets.at(0));
    // The spies start after the targets are added, so the activation of the first target is not
    // counted.
    QSignalSpy activeChanged(&project, &Project::activeTargetChanged);
    QSignalSpy environmentChanged(&project, &Project::environmentChanged);
    project.setActiveTarget(targets.at(0));
    QCOMPARE(activeChanged.count(), 0);
    QCOMPARE(environmentChanged.count(), 0);
    // Only the active target's changes are relayed.
    QSignalSpy buildDirectoryChanged(&project, &Project::buildDirectoryChanged);
    emit targets.at(1)->environmentChanged();
    emit targets.at(1)->buildDirectoryChanged();
    QCOMPARE(environmentChanged.count(), 0);
    QCOMPARE(buildDirectoryChanged.count(), 0);
    emit targets.at(0)->environmentChanged();
    emit targets.at(0)->buildDirectoryChanged();
    QCOMPARE(environmentChanged.count(), 1);
    QCOMPARE(buildDirectoryChanged.count(), 1);
    QVERIFY(Project::projectDirectory(Utils::FileName()).isEmpty());

    // Removing the active first target activates the second; any other, the first.
    QVERIFY(project.removeTarget(targets.at(0)));
    QCOMPARE(project.activeTarget(), targets.at(1));
    // The local list still holds all three pointers, so index 2 is Test.Kit.C even though the
    // project now has only B and C. Removing C makes B, now the first, active again.
    project.setActiveTarget(targets.at(2));
    QVERIFY(project.removeTarget(targets.at(2)));
    QCOMPARE(project.activeTarget(), targets.at(1));
    QCOMPARE(kitIds(project.targets()), QStringList("Test.Kit.B"));
}

void tst_Project::createTargetRefusedBySetup()
{
    TestProject project;
    project.refuseSetup = true;
    QVERIFY(!project.createTarget(KitManager::find(Core::Id("Test.Kit.A"))));
    QCOMPARE(project.setUpTargets.size(), 1);
    // The target was made and offered for setup, then destroyed when setup refused it, so the
    // caller gets null and nothing is left over.
    QVERIFY(project.setUpTargets.first().isNull());
    QVERIFY(project.targets().isEmpty());
}

void tst_Project::contextsAndLanguages()
{
    TestProject project;
    QSignalSpy contextUpdated(&project, &Project::projectContextUpdated);
    QSignalSpy languagesUpdated(&project, &Project::projectLanguagesUpdated);

    // Setting an equal context again must not emit.
    project.setProjectContext(Core::Context(Core::Id("Ctx.A")));
    project.setProjectContext(Core::Context(Core::Id("Ctx.A")));
    QCOMPARE(contextUpdated.count(), 1);

    const Core::Id cxx("Lang.Cxx");
    const Core::Id c("Lang.C");
    // Only real changes emit: adding Cxx makes 1, the repeat adds nothing, C makes 2. Below,
    // removing Cxx makes 3 and removing it again changes nothing.
    project.setProjectLanguage(cxx, true);
    project.setProjectLanguage(cxx, true);
    project.setProjectLanguage(c, true);
    QCOMPARE(languagesUpdated.count(), 2);
    QCOMPARE(project.projectLanguages().size(), 2);
    project.setProjectLanguage(cxx, false);
    project.setProjectLanguage(cxx, false);
    QCOMPARE(languagesUpdated.count(), 3);
    QCOMPARE(project.projectLanguages(), Core::Context(c));
}

void tst_Project::saveWithoutTargetsKeepsTheUserFile()
{
    const QString projectFile = m_dir.filePath("untouched/TARN");
    QVERIFY(QDir().mkpath(m_dir.filePath("untouched")));
    // Has an XML declaration and a comment but no settings, so a restore finds nothing it can use.
    const QByteArray contents = "<?xml version=\"1.0\"?>\n<!-- left as the user wrote it -->\n";
    QFile user(projectFile + ".user");
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write(contents);
    user.close();

    TestProject project(projectFile);
    QStringList questions;
    // Answers the question in code and notes its title, so the test can check that exactly one was
    // asked.
    const SettingsAnswerer previous = SettingsAccessor::setAnswerer(
            [&questions](QWidget *, const SettingsQuestion &q) {
        questions << q.title;
        return QMessageBox::Ok;
    });
    QCOMPARE(project.restoreSettings(nullptr), Project::Ok);
    SettingsAccessor::setAnswerer(previous);
    QCOMPARE(questions, QStringList("No Valid Settings Found"));
    QVERIFY(project.targets().isEmpty());
    QSignalSpy aboutToSave(&project, &Project::aboutToSaveSettings);
    project.saveSettings();
    // The signal is emitted even though the file is then left alone, byte for byte.
    QCOMPARE(aboutToSave.count(), 1);

    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), contents);
}

void tst_Project::userFileRoundTrip()
{
    const QString projectFile = m_dir.filePath("roundtrip/TARN");
    QVERIFY(QDir().mkpath(m_dir.filePath("roundtrip")));
    // Lives outside the block, so the first project is destroyed before the second one reads the
    // file.
    QVariantMap written;
    {
        TestProject project(projectFile);
        project.addTarget(project.createTarget(KitManager::find(Core::Id("Test.Kit.A"))));
        project.addTarget(project.createTarget(KitManager::find(Core::Id("Test.Kit.B"))));
        project.setActiveTarget(project.targets().at(1));
        project.setPluginSettings({{"Some.Plugin", 42}});
        project.saveSettings();
        written = project.toMap();
    }

    // Reads the file directly, because a restored project would not show the version entries or
    // the document type.
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(Utils::FileName::fromString(projectFile + ".user")));
    QCOMPARE(reader.restoreValue("Version").toInt(), 18);
    QCOMPARE(reader.restoreValue("ProjectExplorer.Project.Updater.FileVersion").toInt(), 18);
    QFile file(projectFile + ".user");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<!DOCTYPE OrbelinProject>"));

    TestProject restored(projectFile);
    QSignalSpy loaded(&restored, &Project::settingsLoaded);
    QCOMPARE(restored.restoreSettings(nullptr), Project::Ok);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(kitIds(restored.targets()), QStringList({"Test.Kit.A", "Test.Kit.B"}));
    // Comparing the whole map also covers the active target and the plugin settings, which have no
    // check of their own here.
    QCOMPARE(restored.toMap(), written);
}

void tst_Project::userFileOfANewerVersionIsNotRead()
{
    const QString projectFile = m_dir.filePath("newversion/TARN");
    QVariantMap data;
    data.insert(QLatin1String(COUNT_KEY), 1);
    data.insert(targetKey(0), targetMap("Test.Kit.A"));
    // One above the 18 that a save writes in userFileRoundTrip.
    data.insert("Version", 19);
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(projectFile + ".user"),
                                           "OrbelinProject");
    QVERIFY(writer.save(data, nullptr));

    TestProject project(projectFile);
    const SettingsAnswerer previous = SettingsAccessor::setAnswerer(
            [](QWidget *, const SettingsQuestion &) { return QMessageBox::Ok; });
    // The unread file is no error: the restore reports Ok and the project simply has no targets.
    QCOMPARE(project.restoreSettings(nullptr), Project::Ok);
    SettingsAccessor::setAnswerer(previous);
    QVERIFY(project.targets().isEmpty());
}

void tst_Project::makeUnique_data()
{
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QString>("result");

    // A free name is returned as it is; otherwise numbering starts at 2 and the lowest free number
    // wins, so "Debug2" is chosen even when "Debug3" is taken.
    QTest::newRow("unused") << "Debug" << QStringList({"Release"}) << "Debug";
    QTest::newRow("used") << "Debug" << QStringList({"Debug"}) << "Debug2";
    QTest::newRow("used-with-2") << "Debug" << QStringList({"Debug", "Debug2"}) << "Debug3";
    QTest::newRow("gap") << "Debug" << QStringList({"Debug", "Debug3"}) << "Debug2";
    // Takes "Debug" and "Debug2" to "Debug3000", 3000 names in all, so the next free one is
    // "Debug3001".
    QStringList many{"Debug"};
    for (int i = 2; i <= 3000; ++i)
        many << QString("Debug%1").arg(i);
    QTest::newRow("many-taken") << "Debug" << many << "Debug3001";
}

void tst_Project::makeUnique()
{
    QFETCH(QString, preferred);
    QFETCH(QStringList, used);
    QFETCH(QString, result);
    QCOMPARE(Project::makeUnique(preferred, used), result);
}

// Runs with a QCoreApplication, under which no widget can be created; questions therefore have to
// be answered in code.
QTEST_GUILESS_MAIN(tst_Project)

#include "tst_project.moc"
