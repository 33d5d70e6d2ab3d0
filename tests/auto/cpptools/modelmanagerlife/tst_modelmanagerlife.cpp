/*
 * Checks the manager's meta-object and back ends, the environment switches it reads, and how it
 * reacts when the core closes. The parent run sets up the core objects; for each switch it starts
 * this same executable again through runChild(), naming one function and giving it its own
 * environment. A child knows itself by TST_MODELMANAGERLIFE_CHILD and reports through its exit
 * code. Functions meant for one of the two roles skip themselves in the other.
 */
#include <cpptools/cppmodelmanager.h>

#include <testlib/fakeproject.h>

#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/progressmanager/progressmanager_p.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/theme.h>

#include <QFutureInterface>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CppTools;

// The manager's shape and its life with the core around it. Closing the
// core ends collections for good, so that comes last.
class tst_ModelManagerLife : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void metaMethods();
    void backEnds();
    void indexerSwitch_data();
    void indexerSwitch();
    // The functions ending in Child are ordinary slots, so the parent run calls them too; there
    // they skip at once.
    void indexerSwitchChild();
    void dumpSwitch_data();
    void dumpSwitch();
    void dumpSwitchChild();
    void sizeLimit_data();
    void sizeLimit();
    void sizeLimitChild();
    void closingCancelsIndexing();

private:
    // Declared first and therefore destroyed last, after the core objects whose settings file lies
    // in it. Each child process has a folder of its own.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::ICore> m_core;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
};

// Runs one function of this test in a process of its own with the given
// environment; the switches are read once per process.
static void runChild(const char *function, const QMap<QString, QString> &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Switches inherited from the surrounding environment are taken out first, so a child sees
    // only those its test names. Without this, the "unset" rows would depend on the shell the test
    // was started from.
    environment.remove("ORB_NO_CODE_INDEXER");
    environment.remove("ORB_DUMP_PROJECT_INFO");
    environment.remove("ORB_CPP_FILE_SIZE_LIMIT_MB");
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        // A null string means that the variable is to be unset, as in the "unset" row of
        // dumpSwitch_data(). That differs from an empty value, which would still be set.
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    // Output and errors are merged so that the message of a failed check below shows all the child
    // printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With a function name as its argument, QtTest runs just that function, between initTestCase()
    // and cleanupTestCase().
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAll().constData());
}

// Only the presence of the variable matters here. Its value is free to carry what the child should
// expect, such as "off" or "both".
static bool isChild()
{
    return qEnvironmentVariableIsSet("TST_MODELMANAGERLIFE_CHILD");
}

void tst_ModelManagerLife::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A child works without the core. Its manager is made by the first instance() call in the
    // child function, when the environment is already in place.
    if (isChild())
        return;
    // The order matters: the settings are there before the core is made, and the manager comes
    // last, so that it finds the core and the progress manager when it is constructed.
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new Core::ICore(nullptr));
    Utils::setGlobalTheme(new Utils::Theme("test"));
    m_actionManager.reset(new Core::ActionManager);
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_progressManager->init();
    CppModelManager::instance();
}

// Takes the objects down in the reverse order of their making. In a child both pointers are null
// and the calls do nothing.
void tst_ModelManagerLife::cleanupTestCase()
{
    m_progressManager.reset();
    m_actionManager.reset();
}

void tst_ModelManagerLife::metaMethods()
{
    if (isChild())
        QSKIP("child run");
    const QMetaObject *meta = CppModelManager::instance()->metaObject();
    QStringList methods;
    // Starting at methodOffset() leaves out what QObject contributes, so the list holds only what
    // the manager declares itself.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        QString kind = method.methodType() == QMetaMethod::Signal ? "signal" : "slot";
        // An invokable method that is neither signal nor slot would be listed as "slot" without an
        // access word, and so would not match any expected entry.
        if (method.methodType() == QMetaMethod::Slot)
            kind += method.access() == QMetaMethod::Public ? " public" : " private";
        methods << kind + " " + QString::fromLatin1(method.methodSignature());
    }
    // The order counts as well: moc puts signals before slots and keeps the order of declaration
    // within each group. The private slots matter because they are called by name, where a changed
    // signature would fail only at run time.
    const QStringList expected{
        "signal aboutToRemoveFiles(QStringList)",
        "signal documentUpdated(CPlusPlus::Document::Ptr)",
        "signal sourceFilesRefreshed(QSet<QString>)",
        "signal projectPartsUpdated(ProjectExplorer::Project*)",
        "signal projectPartsRemoved(QStringList)",
        "signal globalSnapshotChanged()",
        "signal gcFinished()",
        "signal abstractEditorSupportContentsUpdated(QString,QByteArray)",
        "signal abstractEditorSupportRemoved(QString)",
        "slot public updateModifiedSourceFiles()",
        "slot public GC()",
        "slot private onAboutToLoadSession()",
        "slot private renameIncludes(QString,QString)",
        "slot private onProjectAdded(ProjectExplorer::Project*)",
        "slot private onAboutToRemoveProject(ProjectExplorer::Project*)",
        "slot private onSourceFilesRefreshed()",
        "slot private onCurrentEditorChanged(Core::IEditor*)",
        "slot private onCodeModelSettingsChanged()",
        "slot private onCoreAboutToClose()",
    };
    QCOMPARE(methods, expected);
    // Equal numbers mean that the manager adds no property of its own.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    // The types must be known under exactly these names, since queued signals look up their
    // argument types by name.
    QVERIFY(QMetaType::type("CPlusPlus::Document::Ptr") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<CPlusPlus::Document::DiagnosticMessage>")
            != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QSet<QString>") != QMetaType::UnknownType);
}

void tst_ModelManagerLife::backEnds()
{
    if (isChild())
        QSKIP("child run");
    CppModelManager *manager = CppModelManager::instance();
    QVERIFY(!manager->isClangCodeModelAvailable());
    QVERIFY(manager->indexingSupport());
    CppIndexingSupport *before = manager->indexingSupport();
    // A change of settings must leave the indexing support in place: the same pointer is expected,
    // not merely one that is not null.
    QMetaObject::invokeMethod(manager, "onCodeModelSettingsChanged");
    QCOMPARE(manager->indexingSupport(), before);
    QVERIFY(manager->symbolFinder());
}

// Only the exact value "1" turns indexing off. "yes" and even "1 " with a trailing blank leave it
// on, just like an unset variable.
void tst_ModelManagerLife::indexerSwitch_data()
{
    QTest::addColumn<QByteArray>("value"); // empty: unset
    QTest::addColumn<bool>("indexing");
    QTest::newRow("1") << QByteArray("1") << false;
    QTest::newRow("0") << QByteArray("0") << true;
    QTest::newRow("yes") << QByteArray("yes") << true;
    QTest::newRow("1-with-blank") << QByteArray("1 ") << true;
    QTest::newRow("unset") << QByteArray() << true;
}

// The switch is read when the manager is made, so each value gets a
// process of its own.
void tst_ModelManagerLife::indexerSwitch()
{
    if (isChild())
        QSKIP("child run");
    QFETCH(QByteArray, value);
    QFETCH(bool, indexing);
    // The marker doubles as the expected result, so the child does not have to interpret the
    // switch itself.
    QMap<QString, QString> variables{{"TST_MODELMANAGERLIFE_CHILD", indexing ? "on" : "off"}};
    if (!value.isEmpty())
        variables.insert("ORB_NO_CODE_INDEXER", QString::fromLatin1(value));
    runChild("indexerSwitchChild", variables);
}

void tst_ModelManagerLife::indexerSwitchChild()
{
    if (!isChild())
        QSKIP("run by indexerSwitch");
    const bool indexing = qgetenv("TST_MODELMANAGERLIFE_CHILD") == "on";
    // No such file is written, and none is needed: only the state of the returned future is looked
    // at. With indexing off it comes back cancelled.
    QFuture<void> future
            = CppModelManager::instance()->updateSourceFiles({m_dir.filePath("a.cpp")});
    QCOMPARE(!future.isCanceled(), indexing);
    future.waitForFinished();
}

void tst_ModelManagerLife::dumpSwitch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("reports");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("unset") << QString() << 0;
}

// Each project update writes a report into the temporary folder.
void tst_ModelManagerLife::dumpSwitch()
{
    if (isChild())
        QSKIP("child run");
    QFETCH(QString, value);
    QFETCH(int, reports);
    // Becomes the temporary folder of the child, so reports from other runs are not counted. The
    // child's own QTemporaryDir may be created there too, but QDir::Files leaves folders out.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    runChild("dumpSwitchChild", {{"TST_MODELMANAGERLIFE_CHILD", "dump"},
                                 {"ORB_DUMP_PROJECT_INFO", value},
                                 {"TMPDIR", temp.path()}});
    const QStringList files = QDir(temp.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), reports);
    if (reports) {
        QFile report(QDir(temp.path()).filePath(files.first()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(files.first().contains("updateProjectInfo"));
        // Zero documents is what the snapshot held when the report was written: nothing had been
        // published in that process before.
        QVERIFY(report.readAll().contains("Global/Indexing Snapshot (0 Documents)"));
    }
}

void tst_ModelManagerLife::dumpSwitchChild()
{
    if (!isChild())
        QSKIP("run by dumpSwitch");
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectPart::Ptr part(new ProjectPart);
    part->files.append(ProjectFile("/p/a.cpp", ProjectFile::CXXSource));
    ProjectInfo info(&project);
    info.appendProjectPart(part);
    info.finish();
    // Waits for the end because the project lives on the stack and must outlast the indexing. One
    // update means one report at most, which is the number the parent counts.
    CppModelManager::instance()->updateProjectInfo(info).waitForFinished();
}

// With a limit of 2 only the small file passes. A value that is not a number, such as "two", acts
// like no limit at all.
void tst_ModelManagerLife::sizeLimit_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("indexed");
    QTest::newRow("2-MB") << "2" << "small";
    QTest::newRow("no-limit") << QString() << "both";
    QTest::newRow("invalid") << "two" << "both";
}

// Sizes count in whole decimal megabytes: 2,999,999 bytes are 2 MB.
void tst_ModelManagerLife::sizeLimit()
{
    if (isChild())
        QSKIP("child run");
    QFETCH(QString, limit);
    QFETCH(QString, indexed);
    runChild("sizeLimitChild", {{"TST_MODELMANAGERLIFE_CHILD", indexed},
                                {"ORB_CPP_FILE_SIZE_LIMIT_MB", limit}});
}

void tst_ModelManagerLife::sizeLimitChild()
{
    if (!isChild())
        QSKIP("run by sizeLimit");
    const QString small = m_dir.filePath("small.cpp");
    const QString large = m_dir.filePath("large.cpp");
    // The two sizes lie one byte apart on either side of a step: 2,999,999 bytes count as 2 MB,
    // which does not exceed the limit of 2, while 3,000,000 count as 3 and do.
    for (const auto &file : {qMakePair(small, 2999999), qMakePair(large, 3000000)}) {
        QFile out(file.first);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(QByteArray(file.second, ' ')) == file.second);
    }
    CppModelManager *manager = CppModelManager::instance();
    QSet<QString> refreshed;
    // Direct, because waitForFinished() below runs no event loop that could deliver a queued call
    // in time.
    connect(manager, &CppModelManager::sourceFilesRefreshed, this,
            [&](const QSet<QString> &files) { refreshed += files; }, Qt::DirectConnection);
    manager->updateSourceFiles({small, large}).waitForFinished();
    const bool both = qgetenv("TST_MODELMANAGERLIFE_CHILD") == "both";
    QCOMPARE(refreshed, both ? QSet<QString>({small, large}) : QSet<QString>({small}));
}

void tst_ModelManagerLife::closingCancelsIndexing()
{
    if (isChild())
        QSKIP("child run");
    CppModelManager *manager = CppModelManager::instance();
    // Two tasks are made by hand and stay running, so the test needs no real indexing. They differ
    // in the id they are registered under, and only the one with the id of the indexing task may
    // be cancelled.
    QFutureInterface<void> index;
    index.reportStarted();
    QFutureInterface<void> other;
    other.reportStarted();
    Core::ProgressManager::addTask(index.future(), "Parsing C/C++ Files",
                                   Core::Id("CppTools.Task.Index"));
    Core::ProgressManager::addTask(other.future(), "Other", Core::Id("Other.Task"));

    // The progress manager cancels everything at closing itself, so the
    // manager's own reaction is asked for directly.
    QMetaObject::invokeMethod(manager, "onCoreAboutToClose");
    QVERIFY(index.isCanceled());
    QVERIFY(!other.isCanceled());
    // Cancelling does not finish a future; both are ended explicitly so that nothing keeps waiting
    // for them.
    index.reportFinished();
    other.reportFinished();

    // No collection any more, neither at once nor later.
    manager->replaceDocument(CPlusPlus::Document::create("/p/unreachable.h"));
    QSignalSpy finished(manager, &CppModelManager::gcFinished);
    manager->GC();
    // GC() works at once when it works at all, so the count can be checked without waiting.
    QCOMPARE(finished.count(), 0);
    QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, nullptr));
    // A removed project normally leads to a delayed collection. The wait is well beyond that
    // delay, so its running out shows that none was started.
    QVERIFY(!finished.wait(1500));
    QVERIFY(manager->document("/p/unreachable.h"));

    // The reaction is wired to the core.
    QVERIFY(disconnect(m_core.get(), &Core::ICore::coreAboutToClose, manager, nullptr));
}

QTEST_MAIN(tst_ModelManagerLife)

#include "tst_modelmanagerlife.moc"
