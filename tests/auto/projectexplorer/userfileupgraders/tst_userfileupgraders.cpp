/*
 * Checks the steps that turn a user file's settings map of one version into that of the next. Most
 * tests go through upgrade(), which builds a project with a chosen id, opens an accessor on it and
 * applies the single step for the given version, so a failure points at one step and not at the
 * chain. The golden rows take a fixture from XML through the step and back to XML and compare the
 * text, while the other tests build small maps in memory for edge cases. The tests share no
 * project or accessor, so they can run alone or in any order.
 */
#include <projectexplorer/formerids.h>
#include <projectexplorer/userfileaccessor.h>
#include <projectexplorer/versionupgrader.h>

#include <testlib/fakeproject.h>
#include <testlib/goldenfile.h>
#include <testlib/settingsfile.h>
#include <utils/persistentsettings.h>

#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Lets a test choose the project id, on which the version 1 step depends: it decides which targets
// are made, or that the result is empty.
class KindProject : public TestLib::FakeProject
{
public:
    explicit KindProject(const char *id) : FakeProject(QLatin1String("test"))
    {
        setId(Core::Id(id));
    }
};

QString dataPath(const QString &name)
{
    // DATA_DIR has to be a string literal from the build, since it is joined with "/" at compile
    // time.
    return QLatin1String(DATA_DIR "/") + name;
}

// Builds a build configuration with one step list and one step that holds a single value. It
// carries no count keys, so a step that is to reach the value has to find the levels by their
// keys.
QVariantMap stepWith(const char *key, const QVariant &value)
{
    return {{"ProjectExplorer.BuildConfiguration.BuildStepList.0",
             QVariantMap{{"ProjectExplorer.BuildStepList.Step.0", QVariantMap{{key, value}}}}}};
}

// A user file whose one target's build configuration holds the step.
QVariantMap fileWithStep(const char *key, const QVariant &value)
{
    return {{"ProjectExplorer.Project.Target.0",
             QVariantMap{{"ProjectExplorer.Target.BuildConfiguration.0", stepWith(key, value)}}}};
}

// Walks down the same four levels that fileWithStep() builds. toMap() gives an empty map for an
// absent or differently typed value, so a lost level ends in an invalid QVariant, and the caller's
// comparison fails instead of the test crashing.
QVariant stepValue(const QVariantMap &file, const char *key)
{
    return file.value("ProjectExplorer.Project.Target.0").toMap()
        .value("ProjectExplorer.Target.BuildConfiguration.0").toMap()
        .value("ProjectExplorer.BuildConfiguration.BuildStepList.0").toMap()
        .value("ProjectExplorer.BuildStepList.Step.0").toMap()
        .value(key);
}

} // namespace

class tst_UserFileUpgraders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chainOfTheUserFile();
    void golden_data();
    void golden();
    void version1OfAnotherProjectKindIsEmptied();
    void version1TargetsOfEachProjectKind_data();
    void version1TargetsOfEachProjectKind();
    void version4MovesEitherPackagingStep_data();
    void version4MovesEitherPackagingStep();
    void version9MobileDeviceTargets_data();
    void version9MobileDeviceTargets();
    void version8Variables_data();
    void version8Variables();
    void version8LongValue();
    void version8RunConfigurationKeys_data();
    void version8RunConfigurationKeys();
    void version8KeepsOtherValues();
    void version16Edges();
    void version17WithoutStickyKeysIsUnchanged();
    void version4WritesTheProFileKeyThatVersion11Reads();
    void deepMapsFromMemory_data();
    void deepMapsFromMemory();

private:
    // Stands outside the slots section, so QTest does not run it as a test.
    QVariantMap upgrade(const char *projectId, int version, const QVariantMap &map);
};

// Applies the step for this version alone; the result is not passed on to later steps. The project
// is declared before the accessor that points to it and is therefore destroyed after it.
QVariantMap tst_UserFileUpgraders::upgrade(const char *projectId, int version,
                                           const QVariantMap &map)
{
    KindProject project(projectId);
    UserFileAccessor accessor(&project);
    VersionUpgrader *upgrader = accessor.upgraderFor(version);
    if (!upgrader) {
        // The warning tells this empty map apart from one that a step has returned, which is a
        // valid result for version 1 with an unknown project id.
        qWarning("no upgrader of version %d", version);
        return {};
    }
    return upgrader->upgrade(map);
}

void tst_UserFileUpgraders::initTestCase()
{
    // Points QStandardPaths at its test locations, away from the real settings of whoever runs the
    // tests.
    QStandardPaths::setTestModeEnabled(true);
}

// The backup names come from these; a wrong or missing step breaks every
// older file.
void tst_UserFileUpgraders::chainOfTheUserFile()
{
    KindProject project("GenericProjectManager.GenericProject");
    UserFileAccessor accessor(&project);
    // The name for version n stands at index n - 1: "1.3+git" at 0 belongs to version 1 and
    // "3.3-pre2" at 16 to version 17. A new step needs its name at the end, and the current
    // version and the loop's limit below raised with it.
    const QStringList names = {"1.3+git", "2.0-alpha+git", "2.0-alpha2+git", "2.1pre1", "2.1pre2",
                               "2.1pre3", "2.1pre4", "2.2pre5", "2.3pre1", "2.5pre1", "2.6pre1",
                               "2.7pre1", "2.8", "3.0-pre1", "3.2-pre1", "3.3-pre1", "3.3-pre2"};
    QCOMPARE(accessor.firstVersion(), 1);
    QCOMPARE(accessor.currentVersion(), 18);
    // Stops one short of the current version: the step of version 17 leads to 18, so 18 has none
    // to ask for here.
    for (int version = 1; version <= 17; ++version) {
        VersionUpgrader *upgrader = accessor.upgraderFor(version);
        // Leaves the test on a null pointer before the next line uses it, and names the version
        // concerned.
        QVERIFY2(upgrader, qPrintable(QString::number(version)));
        QCOMPARE(upgrader->version(), version);
        QCOMPARE(upgrader->versionName(), names.at(version - 1));
    }
}

// Each row names a fixture by its stem: "v3_targets" stands for the input "v3_targets.xml" and the
// result "v3_targets.expected.xml". The version must be the one written in the input, which
// golden() checks first. Version 11 has no row here.
void tst_UserFileUpgraders::golden_data()
{
    QTest::addColumn<QByteArray>("projectId");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("fixture");

    const QByteArray generic = "GenericProjectManager.GenericProject";
    QTest::newRow("v1 generic project: one target, missing configuration skipped")
        << generic << 1 << "v1_generic";
    // The project id matters in this row: with the generic id of the row above, the version 1 step
    // makes one target instead of three.
    QTest::newRow("v1 former qmake project: three targets, active target kept")
        << QByteArray(FormerIds::QMAKE_PROJECT) << 1 << "v1_qmake";
    QTest::newRow("v2 environment keys renamed at every map depth")
        << generic << 2 << "v2_environment";
    QTest::newRow("v3 target values become maps") << generic << 3 << "v3_targets";
    QTest::newRow("v4 packaging moves to deploy, build steps renumbered")
        << generic << 4 << "v4_mobile";
    QTest::newRow("v5 platform A deploy step appended") << generic << 5 << "v5_mobile";
    QTest::newRow("v6 step lists and one deploy configuration") << generic << 6 << "v6_steplists";
    QTest::newRow("v7 target values become maps") << generic << 7 << "v7_targets";
    QTest::newRow("v8 argument strings and percent variables") << generic << 8 << "v8_arguments";
    QTest::newRow("v9 former mobile deploy configurations") << generic << 9 << "v9_mobile";
    QTest::newRow("v10 enabled flag of nested steps") << generic << 10 << "v10_enabled";
    QTest::newRow("v12 run environment keys") << generic << 12 << "v12_environment";
    // "Later" is well defined whatever the order in the file, because a QVariantMap is sorted by
    // key: if two old keys become the same new key, the one that sorts last supplies the value.
    QTest::newRow("v13 the later key in key order wins") << generic << 13 << "v13_environment";
    QTest::newRow("v14 build directory keys") << generic << 14 << "v14_builddirectory";
    QTest::newRow("v15 bookkeeping keys") << generic << 15 << "v15_bookkeeping";
    QTest::newRow("v16 one Android deploy configuration") << generic << 16 << "v16_android_one";
    QTest::newRow("v16 two deploy configurations: B0i0 B0i1 B1i0 B1i1")
        << generic << 16 << "v16_android_two";
    QTest::newRow("v17 sticky keys into maps inside lists") << generic << 17 << "v17_sticky";
}

// Each fixture is a hand-written file of that version; the expected file
// is the map the step hands to the next one.
void tst_UserFileUpgraders::golden()
{
    QFETCH(QByteArray, projectId);
    QFETCH(int, version);
    QFETCH(QString, fixture);

    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(Utils::FileName::fromString(dataPath(fixture + ".xml"))));
    const QVariantMap input = reader.restoreValues();
    // Catches a row paired with a fixture of another version here, before the wrong step yields a
    // puzzling difference in the golden text.
    QCOMPARE(input.value("Version").toInt(), version);

    const QVariantMap result = upgrade(projectId.constData(), version, input);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString written = dir.filePath("result.xml");
    {
        // The result is saved as a real user file would be, so the comparison covers what reaches
        // the disk and not only the map. The block ends the writer's life before the file is read
        // back.
        Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(written),
                                               "OrbelinProject");
        QVERIFY(writer.save(result, nullptr));
    }
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Without the writer's time stamp.
    QByteArray text;
    // The time stamp differs from run to run, so its line is left out; it is recognised only if
    // the text starts in the first column.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("<!-- Written by"))
            text += line + '\n';
    }
    // A text with a final newline splits into one empty last part, and the loop ends that one with
    // a newline too: "a\nb\n" becomes "a\nb\n\n". Removing one character restores the original
    // ending.
    text.chop(1);
    QByteArray message;
    QVERIFY2(TestLib::matchesGoldenFile(text, dataPath(fixture + ".expected.xml"), &message),
             message.constData());
}

void tst_UserFileUpgraders::version1OfAnotherProjectKindIsEmptied()
{
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(Utils::FileName::fromString(dataPath("v1_generic.xml"))));
    // The same file gives a full result with the generic project id in golden(), so the empty map
    // here is due to the project id alone.
    QCOMPARE(upgrade("Tarn.TarnProject", 1, reader.restoreValues()), QVariantMap());
}

void tst_UserFileUpgraders::version1TargetsOfEachProjectKind_data()
{
    QTest::addColumn<QByteArray>("projectId");
    QTest::addColumn<QStringList>("targets");

    using namespace FormerIds;
    QTest::newRow("generic") << QByteArray("GenericProjectManager.GenericProject")
                             << QStringList("GenericProjectManager.GenericTarget");
    QTest::newRow("former CMake") << QByteArray(CMAKE_PROJECT) << QStringList(CMAKE_DESKTOP_TARGET);
    // The order counts: the test compares the target at index i with the key that ends in i.
    QTest::newRow("former qmake")
        << QByteArray(QMAKE_PROJECT)
        << QStringList({QMAKE_DESKTOP_TARGET, MOBILE_A_EMULATOR_TARGET, MOBILE_A_DEVICE_TARGET});
    QTest::newRow("former QML") << QByteArray(QML_PROJECT) << QStringList(QML_TARGET);
}

// In version 1 the build configurations hang directly on the project. The step has to make the
// targets that belong to the project kind and give each of them the project's configurations and
// active index, so the three former qmake targets all end up with the one "debug" configuration.
void tst_UserFileUpgraders::version1TargetsOfEachProjectKind()
{
    QFETCH(QByteArray, projectId);
    QFETCH(QStringList, targets);

    const QVariantMap bc{{"Name", "debug"}};
    const QVariantMap result = upgrade(
        projectId.constData(), 1,
        {{"ProjectExplorer.Project.BuildConfigurationCount", 1},
         {"ProjectExplorer.Project.BuildConfiguration.0", bc},
         {"ProjectExplorer.Project.ActiveBuildConfiguration", 0}});
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), targets.size());
    for (int i = 0; i < targets.size(); ++i) {
        const QVariantMap target
            = result.value("ProjectExplorer.Project.Target." + QString::number(i)).toMap();
        QCOMPARE(target.value("ProjectExplorer.ProjectConfiguration.Id").toString(), targets.at(i));
        // Compared as a QVariant because toInt() would give 0 for an absent key as well.
        QCOMPARE(target.value("ProjectExplorer.Target.ActiveBuildConfiguration"), QVariant(0));
        QCOMPARE(target.value("ProjectExplorer.Target.BuildConfiguration.0").toMap().value("Name"),
                 QVariant("debug"));
    }
}

void tst_UserFileUpgraders::version4MovesEitherPackagingStep_data()
{
    QTest::addColumn<QString>("stepId");
    QTest::newRow("platform A package creation") << FormerIds::MOBILE_PACKAGE_CREATION_STEP;
    QTest::newRow("platform B signing") << FormerIds::MOBILE_B_SIGNING_STEP;
}

void tst_UserFileUpgraders::version4MovesEitherPackagingStep()
{
    QFETCH(QString, stepId);
    const QVariantMap ordinary{{"ProjectExplorer.ProjectConfiguration.Id", "Make"}};
    const QVariantMap packaging{{"ProjectExplorer.ProjectConfiguration.Id", stepId}};
    // The target is of platform A in both rows, so the platform B signing step is expected to move
    // by its own id, whatever platform the target has.
    const QVariantMap target{
        {"ProjectExplorer.ProjectConfiguration.Id", FormerIds::MOBILE_A_DEVICE_TARGET},
        {"ProjectExplorer.Target.BuildConfiguration.0",
         QVariantMap{{"ProjectExplorer.BuildConfiguration.BuildStep.0", ordinary},
                     {"ProjectExplorer.BuildConfiguration.BuildStep.1", packaging},
                     {"ProjectExplorer.BuildConfiguration.BuildStepsCount", 2}}}};
    const QVariantMap result = upgrade("GenericProjectManager.GenericProject", 4,
                                       {{"ProjectExplorer.Project.Target.0", target}});
    // Of the two build steps the packaging one at index 1 becomes deploy step 0. The build count
    // falls from 2 to 1, and the deploy count, which the input lacks, appears as 1. Comparing the
    // whole map also shows a "BuildStep.1" left behind.
    const QVariantMap expected{{"ProjectExplorer.BuildConfiguration.BuildStep.0", ordinary},
                               {"ProjectExplorer.BuildConfiguration.BuildStepsCount", 1},
                               {"ProjectExplorer.BuildConfiguration.DeployStep.0", packaging},
                               {"ProjectExplorer.BuildConfiguration.DeployStepsCount", 1}};
    QCOMPARE(result.value("ProjectExplorer.Project.Target.0").toMap()
                 .value("ProjectExplorer.Target.BuildConfiguration.0").toMap(), expected);
}

void tst_UserFileUpgraders::version9MobileDeviceTargets_data()
{
    QTest::addColumn<QString>("targetId");
    // Tells whether the target's deploy configurations are to take the former mobile id; otherwise
    // the target must come back unchanged.
    QTest::addColumn<bool>("marked");
    QTest::newRow("platform A") << FormerIds::MOBILE_A_DEVICE_TARGET << true;
    QTest::newRow("platform C") << FormerIds::MOBILE_C_DEVICE_TARGET << true;
    QTest::newRow("platform D") << FormerIds::MOBILE_D_DEVICE_TARGET << true;
    QTest::newRow("platform B") << FormerIds::MOBILE_B_DEVICE_TARGET << false;
    QTest::newRow("desktop") << FormerIds::QMAKE_DESKTOP_TARGET << false;
}

void tst_UserFileUpgraders::version9MobileDeviceTargets()
{
    QFETCH(QString, targetId);
    QFETCH(bool, marked);
    // "Other" is there to show that the step replaces the id and keeps the remaining values.
    const QVariantMap dc{{"ProjectExplorer.ProjectConfiguration.Id", "Deploy"}, {"Other", 1}};
    // Two equal configurations, so that a step that stops after the first one fails.
    const QVariantMap target{{"ProjectExplorer.ProjectConfiguration.Id", targetId},
                             {"ProjectExplorer.Target.DeployConfiguration.0", dc},
                             {"ProjectExplorer.Target.DeployConfiguration.1", dc}};
    const QVariantMap result = upgrade("GenericProjectManager.GenericProject", 9,
                                       {{"ProjectExplorer.Project.Target.0", target}});
    // Starting from the input makes the unmarked rows a check that nothing at all has changed, and
    // lets the marked rows state just the two new ids.
    QVariantMap expected = target;
    if (marked) {
        QVariantMap markedDc = dc;
        markedDc.insert("ProjectExplorer.ProjectConfiguration.Id",
                        FormerIds::MOBILE_DEPLOY_CONFIGURATION);
        expected.insert("ProjectExplorer.Target.DeployConfiguration.0", markedDc);
        expected.insert("ProjectExplorer.Target.DeployConfiguration.1", markedDc);
    }
    QCOMPARE(result.value("ProjectExplorer.Project.Target.0").toMap(), expected);
}

// A plain name runs over letters, digits and underscores, a braced one up to its closing brace,
// and both end as %NAME%. Text that forms no complete variable stays as it is. The two directory
// names become %{sourceDir} and %{buildDir}, but only as whole names.
void tst_UserFileUpgraders::version8Variables_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two plain variables") << "$HOME/bin/$TOOL" << "%HOME%/bin/%TOOL%";
    QTest::newRow("adjacent braced variables") << "${A}${B}" << "%A%%B%";
    QTest::newRow("name ends at a non-name character") << "$A_1-x" << "%A_1%-x";
    QTest::newRow("name runs to the end") << "x$END" << "x%END%";
    // The second dollar does two things: it ends the name A and starts the variable B.
    QTest::newRow("variable right after a plain one") << "$A$B" << "%A%%B%";
    QTest::newRow("non-ASCII letters belong to the name") << QString::fromUtf8("$Äb/c")
                                                          << QString::fromUtf8("%Äb%/c");
    QTest::newRow("lone dollar") << "$" << "$";
    QTest::newRow("dollar before a blank") << "a $ b" << "a $ b";
    QTest::newRow("unfinished braced name") << "${A" << "${A";
    // A doubled dollar keeps the name after it from being replaced, although "$A" alone would
    // become "%A%".
    QTest::newRow("doubled dollar") << "$$A" << "$$A";
    QTest::newRow("source dir") << "$SOURCEDIR/out" << "%{sourceDir}/out";
    QTest::newRow("build dir in percents") << "%BUILDDIR%\\bin" << "%{buildDir}\\bin";
    QTest::newRow("braced build dir") << "${BUILDDIR}" << "%{buildDir}";
    QTest::newRow("parenthesised source dir stays") << "$(SOURCEDIR)" << "$(SOURCEDIR)";
    QTest::newRow("longer name is not the source dir") << "$SOURCEDIRS" << "%SOURCEDIRS%";
    // With a single dollar this is an ordinary braced variable, and the colon is simply part of
    // its name. Only after a doubled dollar, as in the next row, does the form with "%{" come out.
    QTest::newRow("braced document variable") << "${CURRENT_DOCUMENT:fileName}"
                                              << "%CURRENT_DOCUMENT:fileName%";
    // The first dollar stays and only the second turns into a percent sign; the braces and the
    // name are kept.
    QTest::newRow("document variable after a doubled dollar")
        << "$${CURRENT_DOCUMENT:fileName}" << "$%{CURRENT_DOCUMENT:fileName}";
    QTest::newRow("other variable after a doubled dollar") << "$${OTHER}" << "$${OTHER}";
    // The inner variable would be replaced if it stood alone; inside the braces of another name it
    // is left untouched.
    QTest::newRow("document variable inside another braced name")
        << "$${X$${CURRENT_DOCUMENT:path}}" << "$${X$${CURRENT_DOCUMENT:path}}";
    // These are names of QFileInfo getters. "dirName", used in the last row, is not among them, so
    // that text has to stay.
    for (const char *name : {"absoluteFilePath", "absolutePath", "baseName", "canonicalPath",
                             "canonicalFilePath", "completeBaseName", "completeSuffix", "fileName",
                             "filePath", "path", "suffix"}) {
        QTest::newRow(qPrintable(QString("document variable %1").arg(name)))
            << QString("$${CURRENT_DOCUMENT:%1}").arg(name)
            << QString("$%{CURRENT_DOCUMENT:%1}").arg(name);
    }
    QTest::newRow("not a document variable") << "$${CURRENT_DOCUMENT:dirName}"
                                             << "$${CURRENT_DOCUMENT:dirName}";
}

// The make command is rewritten by the variable pass and the document
// variable pass alike.
void tst_UserFileUpgraders::version8Variables()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The test needs a key whose value goes through both passes, since rows for either kind of
    // variable share this one function.
    const char key[] = "GenericProjectManager.GenericMakeStep.MakeCommand";
    const QVariantMap result = upgrade("GenericProjectManager.GenericProject", 8,
                                       fileWithStep(key, value));
    QCOMPARE(stepValue(result, key).toString(), expected);
}

// A file may hold a value of megabytes with a variable every few characters;
// each one once rewrote the whole rest of the text.
void tst_UserFileUpgraders::version8LongValue()
{
    // Each round adds 8 characters with two variables, which makes 1.6 million characters and
    // 400000 variables. No time is measured: a pass that moves the rest of the text for each
    // variable shows itself by hardly coming to an end.
    const int count = 200000;
    QString value;
    QString expected;
    for (int i = 0; i < count; ++i) {
        value += QLatin1String("$A ${B}-");
        expected += QLatin1String("%A% %B%-");
    }
    // The text ends in a braced name that is never closed, so the search for the brace runs to the
    // very end and must leave these characters alone.
    value += QLatin1String("${C");
    expected += QLatin1String("${C");
    const char key[] = "ProjectExplorer.ProcessStep.Command";
    const QVariantMap result = upgrade("GenericProjectManager.GenericProject", 8,
                                       fileWithStep(key, value));
    QCOMPARE(stepValue(result, key).toString(), expected);
}

void tst_UserFileUpgraders::version8RunConfigurationKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    using namespace FormerIds;
    // Holds an argument with a blank, an empty one and a variable, the three cases in which
    // quoting and plain joining differ or the variables pass shows.
    const QVariant list = QStringList({"a b", "", "$C"});
    // Windows quoting for the system's own and the former managers' arguments.
    const QVariant quoted = QString("\"a b\" \"\" %C%");
    // Joined with blanks and without quotes, and the empty argument vanishes: there is one blank
    // between "b" and "%C%", not two. The boundary inside "a b" is lost as well, unlike in the
    // quoted form.
    const QVariant plain = QString("a b %C%");
    for (const char *key : {"ProjectExplorer.CustomExecutableRunConfiguration.Arguments",
                            QMAKE_RUN_CONFIGURATION_ARGUMENTS, CMAKE_RUN_CONFIGURATION_ARGUMENTS})
        QTest::newRow(key) << QString(key) << list << quoted;
    for (const char *key : {MOBILE_RUN_CONFIGURATION_ARGUMENTS,
                            MOBILE_B_DEVICE_RUN_CONFIGURATION_ARGUMENTS})
        QTest::newRow(key) << QString(key) << list << plain;
    // No variables pass for the viewer's arguments.
    QTest::newRow(QML_RUN_CONFIGURATION_VIEWER_ARGUMENTS)
        << QString(QML_RUN_CONFIGURATION_VIEWER_ARGUMENTS) << list << QVariant("a b $C");
    QTest::newRow("working directory stays a text")
        << "ProjectExplorer.CustomExecutableRunConfiguration.WorkingDirectory"
        << QVariant("$BUILDDIR/x") << QVariant("%{buildDir}/x");
    // Only argument keys turn a list into one text. Here each item is rewritten on its own and the
    // list keeps its two items.
    QTest::newRow("list of variables stays a list")
        << "ProjectExplorer.CustomExecutableRunConfiguration.Executable"
        << QVariant(QStringList({"$A", "b"})) << QVariant(QStringList({"%A%", "b"}));
    // The key ends like an argument key but is not a known one, so neither the joining nor the
    // variables pass may touch its value.
    QTest::newRow("other key") << "Other.Arguments" << list << list;
}

void tst_UserFileUpgraders::version8RunConfigurationKeys()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    const QVariantMap input{{"ProjectExplorer.Project.Target.0",
                             QVariantMap{{"ProjectExplorer.Target.RunConfiguration.0",
                                          QVariantMap{{key, value}}}}}};
    const QVariantMap result = upgrade("GenericProjectManager.GenericProject", 8, input);
    const QVariant actual = result.value("ProjectExplorer.Project.Target.0").toMap()
                                .value("ProjectExplorer.Target.RunConfiguration.0").toMap()
                                .value(key);
    // Compared as a QVariant, since some rows expect a text and others a list.
    QCOMPARE(actual, expected);
}

// Values under a level's prefix that are not maps are not levels.
void tst_UserFileUpgraders::version8KeepsOtherValues()
{
    // Both kinds of level are tried, a target that is a text and a run configuration that is a
    // number. Going through toMap() unchecked would turn either into an empty map, and the value
    // would be lost.
    const QVariantMap input{{"ProjectExplorer.Project.Target.0", "text"},
                            {"ProjectExplorer.Project.Target.1",
                             QVariantMap{{"ProjectExplorer.Target.RunConfiguration.0", 5}}}};
    QCOMPARE(upgrade("GenericProjectManager.GenericProject", 8, input), input);
}

void tst_UserFileUpgraders::version16Edges()
{
    const QVariantMap noTargets{{"Other", 1}};
    // Without a target count or targets there is nothing to move, and the step must not add keys
    // of its own.
    QCOMPARE(upgrade("GenericProjectManager.GenericProject", 16, noTargets), noTargets);

    // The display name tells apart steps that share an id.
    const auto step = [](const char *id, const char *name) {
        return QVariantMap{{"ProjectExplorer.ProjectConfiguration.Id", id},
                           {"ProjectExplorer.ProjectConfiguration.DisplayName", name}};
    };
    // The search stops once both steps are found: the later package step stays.
    const QVariantMap deployList{
        {"ProjectExplorer.BuildStepList.StepsCount", 3},
        {"ProjectExplorer.BuildStepList.Step.0", step(FormerIds::QMAKE_ANDROID_DEPLOY_QT_STEP, "qt")},
        {"ProjectExplorer.BuildStepList.Step.1",
         step(FormerIds::QMAKE_ANDROID_PACKAGE_INSTALLATION_STEP, "first")},
        {"ProjectExplorer.BuildStepList.Step.2",
         step(FormerIds::QMAKE_ANDROID_PACKAGE_INSTALLATION_STEP, "second")}};
    // The build list starts with no steps, so the steps found in it afterwards can only come from
    // the deploy list.
    const QVariantMap buildList{{"ProjectExplorer.ProjectConfiguration.Id",
                                 "ProjectExplorer.BuildSteps.Build"},
                                {"ProjectExplorer.BuildStepList.StepsCount", 0}};
    const QVariantMap target{
        {"ProjectExplorer.Target.DeployConfigurationCount", 1},
        {"ProjectExplorer.Target.DeployConfiguration.0",
         QVariantMap{{"ProjectExplorer.BuildConfiguration.BuildStepList.0", deployList}}},
        // The second build configuration is missing: it is dropped, not made up.
        {"ProjectExplorer.Target.BuildConfigurationCount", 2},
        {"ProjectExplorer.Target.BuildConfiguration.0",
         QVariantMap{{"ProjectExplorer.BuildConfiguration.BuildStepListCount", 1},
                     {"ProjectExplorer.BuildConfiguration.BuildStepList.0", buildList}}}};
    const QVariantMap result = upgrade("GenericProjectManager.GenericProject", 16,
                                       {{"ProjectExplorer.Project.TargetCount", 1},
                                        {"ProjectExplorer.Project.Target.0", target}});
    const QVariantMap upgraded = result.value("ProjectExplorer.Project.Target.0").toMap();
    // The count must follow the dropped configuration, from 2 to 1, or it would promise one that
    // is not in the map.
    QCOMPARE(upgraded.value("ProjectExplorer.Target.BuildConfigurationCount"), QVariant(1));
    QVERIFY(!upgraded.contains("ProjectExplorer.Target.BuildConfiguration.1"));
    const QVariantMap steps = upgraded.value("ProjectExplorer.Target.BuildConfiguration.0").toMap()
                                  .value("ProjectExplorer.BuildConfiguration.BuildStepList.0").toMap();
    // Two of the three deploy steps arrive. The package step leads, although it stands second in
    // the deploy list, and its name shows that it is the earlier of the two package steps.
    QCOMPARE(steps.value("ProjectExplorer.BuildStepList.StepsCount"), QVariant(2));
    QCOMPARE(steps.value("ProjectExplorer.BuildStepList.Step.0").toMap()
                 .value("ProjectExplorer.ProjectConfiguration.DisplayName"), QVariant("first"));
}

void tst_UserFileUpgraders::version17WithoutStickyKeysIsUnchanged()
{
    QVariantMap map = fileWithStep("Key", 1);
    QCOMPARE(upgrade("GenericProjectManager.GenericProject", 17, map), map);
    // An empty list of sticky keys counts as none at all: the map stays equal, and the empty list
    // itself is kept in it.
    map.insert("UserStickyKeys", QVariantList());
    QCOMPARE(upgrade("GenericProjectManager.GenericProject", 17, map), map);
}

void tst_UserFileUpgraders::version4WritesTheProFileKeyThatVersion11Reads()
{
    // One step builds the key from two parts and the other uses a constant of its own. If the two
    // drifted apart, the value written in version 4 would no longer be found in version 11.
    QCOMPARE(QLatin1String(FormerIds::MOBILE_RUN_CONFIGURATION) + QLatin1String(".ProFile"),
             QLatin1String(FormerIds::MOBILE_RUN_CONFIGURATION_PRO_FILE));
}

void tst_UserFileUpgraders::deepMapsFromMemory_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("oldKey");
    QTest::addColumn<QString>("newKey");

    // Those that walk every level: renamed keys, and the sticky keys spread.
    const auto row = [](int version, const char *oldKey, const char *newKey) {
        // The version serves as the row's name. newRow() copies it, so the temporary string may go
        // at the end of the statement.
        QTest::newRow(qPrintable(QString::number(version)))
            << version << QString(oldKey) << QString(newKey);
    };
    row(2, FormerIds::CMAKE_BUILD_CONFIGURATION_USER_ENVIRONMENT_CHANGES,
        "ProjectExplorer.BuildConfiguration.UserEnvironmentChanges");
    row(10, "ProjectExplorer.ProcessStep.Enabled", "ProjectExplorer.BuildStep.Enabled");
    row(12, FormerIds::CMAKE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES,
        "PE.UserEnvironmentChanges");
    row(15, "ProjectExplorer.Project.Updater.EnvironmentId", "EnvironmentId");
    // Nothing is renamed in this row, so old and new key are the same, and the test skips its
    // check that the old one is gone.
    row(17, "UserStickyKeys", "UserStickyKeys");
}

void tst_UserFileUpgraders::deepMapsFromMemory()
{
    QFETCH(int, version);
    QFETCH(QString, oldKey);
    QFETCH(QString, newKey);

    // Deeper than a file can hold: the walk stops at the file's limit.
    const int depth = 20000;
    // The old key is placed in the nested levels, not just at the top, so that the result can show
    // how the walk treats a level below the first.
    const QVariantMap map = TestLib::nestedSettingsMap(depth, 1, {{oldKey, QStringList("K")}});
    QVariantMap result;
    // On a small stack a walk that recursed through all 20000 levels would overflow. The lambda
    // writes to the local result, which is read only after this call.
    TestLib::runOnSmallStack([&] {
        result = upgrade("GenericProjectManager.GenericProject", version, map);
    });
    // Stopping the walk must not cut the map: the levels below the limit have to be there still,
    // even though they are not upgraded.
    QCOMPARE(TestLib::nestedSettingsDepth(result), depth);
    // Looks at the outermost level and the one below it, both well within the limit, so both must
    // have been upgraded.
    for (const QVariantMap &level : {result, result.value("M").toMap()}) {
        QCOMPARE(level.value(newKey).toStringList(), QStringList("K"));
        if (newKey != oldKey)
            QVERIFY(!level.contains(oldKey));
    }
}

// Runs with a QCoreApplication only, so code reached from these tests must not create widgets.
QTEST_GUILESS_MAIN(tst_UserFileUpgraders)

#include "tst_userfileupgraders.moc"
