/*
 * Drives plugins through their whole life, from resolving dependencies through initialisation and
 * delayed initialisation to shutdown, and compares the calls they receive with an expected log. A
 * test registers metadata and calls read(), then sets behaviours in the Recorder, which decide
 * what a plugin returns or does in a call, then loads and shuts down. The calls end up in the log
 * of that same Recorder as call and plugin name, for example initialize:Base, so one list shows
 * the order across plugins. Delayed initialisation needs the event loop to run between loading and
 * shutdown.
 */
#include "testplugins.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace ExtensionSystem;
using namespace TestPlugins;

using ScenarioSetup = std::function<void(Recorder &)>;
Q_DECLARE_METATYPE(ScenarioSetup)

class tst_PluginLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dependencyMatching_data();
    void dependencyMatching();
    void loadAndShutdownOrder();
    void circularDependency();
    void failedDependency_data();
    void failedDependency();
    void ignoredPluginStaysUnloaded();
    void delayedInitialization_data();
    void delayedInitialization();
    void shutdownWhileDelayedInitializationPending();
    void asynchronousShutdown_data();
    void asynchronousShutdown();
    void leftOverPoolObjectsAreReported();
    void profiling_data();
    void profiling();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginSetup> m_setup;
};

static QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

static QStringList prefixed(const QString &prefix, const QStringList &names)
{
    QStringList result;
    for (const QString &name : names)
        result.append(prefix + QLatin1Char(':') + name);
    return result;
}

static TestPlugin *plugin(Recorder &recorder, const QString &name)
{
    return recorder.plugins.value(name).data();
}

void tst_PluginLoading::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setFrameworkDebugOutput(false);
}

void tst_PluginLoading::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_setup.reset(new PluginSetup);
}

void tst_PluginLoading::cleanup()
{
    m_setup.reset();
    m_dir.reset();
}

// Core has version 3.6.1 and is compatible back to 3.6.0. A dependency resolves when the version
// it asks for lies in that range, ends included, so 3.5.9 is too old and 3.6.2 too new. A missing
// part counts as zero, which makes 3.6 equal to 3.6.0. The name must match as a whole, but case is
// ignored.
void tst_PluginLoading::dependencyMatching_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("resolved");

    QTest::newRow("version") << "Core" << "3.6.1" << true;
    QTest::newRow("compat-version") << "Core" << "3.6.0" << true;
    QTest::newRow("short-version") << "Core" << "3.6" << true;
    QTest::newRow("name-ignores-case") << "cORE" << "3.6.1" << true;
    QTest::newRow("below-compat-version") << "Core" << "3.5.9" << false;
    QTest::newRow("above-version") << "Core" << "3.6.2" << false;
    QTest::newRow("other-name") << "Cores" << "3.6.1" << false;
}

void tst_PluginLoading::dependencyMatching()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(bool, resolved);

    m_setup->addPlugin(metaData("Core", {}, {{"Version", "3.6.1"}, {"CompatVersion", "3.6.0"}}));
    m_setup->addPlugin(metaData("User", {dependency(name, version)}));
    m_setup->read();

    PluginSpec *user = m_setup->spec("User");
    if (resolved) {
        QCOMPARE(user->errorString(), QString());
        QCOMPARE(user->state(), PluginSpec::Resolved);
        QCOMPARE(user->dependencySpecs().value(user->dependencies().first()), m_setup->spec("Core"));
    } else {
        QCOMPARE(user->errorString(),
                 QString("Could not resolve dependency '%1(%2)'").arg(name, version));
    }
}

// Name order and dependency order differ on purpose; every plugin has at most
// one dependency, so the queue is fully determined.
void tst_PluginLoading::loadAndShutdownOrder()
{
    m_setup->addPlugin(metaData("Alpha", {dependency("Zeta")}));
    m_setup->addPlugin(metaData("Beta", {dependency("Alpha")}));
    m_setup->addPlugin(metaData("Delta", {dependency("Omega", "1.0", "optional")}));
    m_setup->addPlugin(metaData("Epsilon", {dependency("Theta", "1.0", "test")}));
    m_setup->addPlugin(metaData("Omega"));
    m_setup->addPlugin(metaData("Theta"));
    m_setup->addPlugin(metaData("Zeta"));
    m_setup->read();
    // Specs are taken in name order and each is preceded by its dependency. Alpha pulls in Zeta,
    // Beta finds Alpha already queued, and Delta pulls in Omega because an optional dependency
    // still orders the queue. A test dependency does not, so Epsilon comes before Theta.
    const QStringList queue = {"Zeta", "Alpha", "Beta", "Omega", "Delta", "Epsilon", "Theta"};
    QSignalSpy changed(PluginManager::instance(), &PluginManager::pluginsChanged);
    QSignalSpy done(PluginManager::instance(), &PluginManager::initializationDone);

    PluginManager::loadPlugins();

    // A plugin is initialised after what it depends on, while extensionsInitialized runs
    // backwards, so dependents get that call before their dependencies do.
    QCOMPARE(m_setup->recorder.log, prefixed("initialize", queue)
                                        + prefixed("extensionsInitialized", reversed(queue)));
    QCOMPARE(changed.count(), 1);
    for (const PluginSpec *spec : PluginManager::plugins()) {
        QCOMPARE(spec->state(), PluginSpec::Running);
        QCOMPARE(spec->plugin()->pluginSpec(), spec);
    }
    // loadPlugins() returns before delayed initialisation has finished; the signal arrives only
    // once done.wait() runs the event loop.
    QCOMPARE(done.count(), 0);
    QVERIFY(done.wait());
    QCOMPARE(m_setup->calls("delayedInitialize"), reversed(queue));

    m_setup->recorder.log.clear();
    PluginManager::instance()->shutdown();
    // Stopping follows the queue and deletion runs it backwards, so a plugin is deleted before the
    // ones it depends on. The specs outlive their plugins and end in state Deleted with a null
    // plugin pointer.
    QCOMPARE(m_setup->recorder.log,
             prefixed("aboutToShutdown", queue) + prefixed("delete", reversed(queue)));
    for (const PluginSpec *spec : PluginManager::plugins()) {
        QCOMPARE(spec->state(), PluginSpec::Deleted);
        QCOMPARE(spec->plugin(), static_cast<IPlugin *>(nullptr));
    }
}

void tst_PluginLoading::circularDependency()
{
    m_setup->addPlugin(metaData("A", {dependency("B")}));
    m_setup->addPlugin(metaData("B", {dependency("A")}));
    m_setup->addPlugin(metaData("C"));
    m_setup->read();

    const QString cycle = "Circular dependency detected:\n"
                          "B(1.0) depends on\n"
                          "A(1.0) depends on\n"
                          "B(1.0)";
    // The first placeholder is the dependency and the second its own error text, so messages nest.
    // A quotes the cycle as the reason B failed, and B then quotes the whole text of A.
    const QString failed = "Cannot load plugin because dependency failed to load: %1(1.0)\n"
                           "Reason: %2";
    const QString aText = failed.arg("B", cycle);
    QCOMPARE(m_setup->spec("A")->errorString(), aText);
    QCOMPARE(m_setup->spec("B")->errorString(), failed.arg("A", aText));
    QVERIFY(m_setup->spec("A")->hasError());
    QVERIFY(m_setup->spec("B")->hasError());

    // The cycle is already reported after read(). Loading then passes over A and B, which leave no
    // entry in the log, while C runs through its full life.
    PluginManager::loadPlugins();
    PluginManager::instance()->shutdown();
    QCOMPARE(m_setup->recorder.log,
             QStringList({"initialize:C", "extensionsInitialized:C", "aboutToShutdown:C",
                          "delete:C"}));
}

// Rows vary Base and the kind of dependency User has on it; the log column covers loading and
// shutdown together. A plugin that fails to initialise is deleted during the backward pass that
// calls extensionsInitialized. So User goes before Base in the initialize-fails row, and in the
// optional row delete:Base comes after extensionsInitialized:User.
void tst_PluginLoading::failedDependency_data()
{
    QTest::addColumn<QJsonObject>("baseMetaData");
    QTest::addColumn<QString>("dependencyType");
    QTest::addColumn<bool>("baseFails");
    QTest::addColumn<QString>("userError");
    QTest::addColumn<QStringList>("log");

    const QString failed = "Cannot load plugin because dependency failed to load: Base(1.0)\n"
                           "Reason: %1";
    // Base has no error text of its own here, so the reason in the message of User ends up empty.
    QTest::newRow("unavailable-on-host")
        << QJsonObject{{"Platform", "No Such Platform"}} << QString() << false
        << failed.arg(QString()) << QStringList();
    // A failed plugin is deleted at once and never stopped or deleted again.
    QTest::newRow("initialize-fails")
        << QJsonObject() << QString() << true << failed.arg("Plugin initialization failed: broken")
        << QStringList({"initialize:Base", "delete:User", "delete:Base"});
    // Being off by default does not keep Base out when User requires it; it is loaded and shut
    // down like any other plugin.
    QTest::newRow("disabled-but-required")
        << QJsonObject{{"DisabledByDefault", true}} << QString() << false << QString()
        << QStringList({"initialize:Base", "initialize:User", "extensionsInitialized:User",
                        "extensionsInitialized:Base", "aboutToShutdown:Base",
                        "aboutToShutdown:User", "delete:User", "delete:Base"});
    // An optional dependency orders the loading but never blocks it.
    QTest::newRow("optional-initialize-fails")
        << QJsonObject() << QString("optional") << true << QString()
        << QStringList({"initialize:Base", "initialize:User", "extensionsInitialized:User",
                        "delete:Base", "aboutToShutdown:User", "delete:User"});
    // Base stays in state Read; it is queued once, so User is queued behind it
    // and only fails when it is moved to Loaded.
    QTest::newRow("dependency-unresolved")
        << QJsonObject{{"Dependencies", QJsonArray{dependency("Missing")}}} << QString() << false
        << failed.arg("Could not resolve dependency 'Missing(1.0)'") << QStringList();
}

void tst_PluginLoading::failedDependency()
{
    QFETCH(QJsonObject, baseMetaData);
    QFETCH(QString, dependencyType);
    QFETCH(bool, baseFails);
    QFETCH(QString, userError);
    QFETCH(QStringList, log);

    m_setup->addPlugin(metaData("Base", {}, baseMetaData));
    m_setup->addPlugin(metaData("User", {dependency("Base", "1.0", dependencyType)}));
    m_setup->read();
    // In every row User has no error after read(); a failure of Base reaches it only during
    // loadPlugins().
    QCOMPARE(m_setup->spec("User")->errorString(), QString());
    if (baseFails) {
        m_setup->recorder.behaviours["Base"].initializeResult = false;
        m_setup->recorder.behaviours["Base"].initializeError = "broken";
    }

    PluginManager::loadPlugins();
    QCOMPARE(m_setup->spec("User")->errorString(), userError);
    PluginManager::instance()->shutdown();
    QCOMPARE(m_setup->recorder.log, log);
}

void tst_PluginLoading::ignoredPluginStaysUnloaded()
{
    auto installation = new QSettings(m_dir->filePath("installation.ini"), QSettings::IniFormat);
    installation->setValue("Plugins/Ignored", QStringList{"Skipped"});
    PluginManager::setGlobalSettings(installation);
    m_setup->addPlugin(metaData("Kept"));
    m_setup->addPlugin(metaData("Skipped"));
    m_setup->read();

    PluginManager::loadPlugins();
    PluginManager::instance()->shutdown();

    // An ignored plugin still has its spec read and resolved, but goes no further: no plugin
    // object is attached, and shutdown leaves the state at Resolved and does not move it to
    // Deleted.
    QCOMPARE(m_setup->spec("Skipped")->state(), PluginSpec::Resolved);
    QCOMPARE(m_setup->spec("Skipped")->plugin(), static_cast<IPlugin *>(nullptr));
    QCOMPARE(m_setup->recorder.log,
             QStringList({"initialize:Kept", "extensionsInitialized:Kept", "aboutToShutdown:Kept",
                          "delete:Kept"}));
}

// The three plugins do not depend on each other, so the queue is A, B, C and delayed
// initialisation runs it backwards from C. A plugin that returns true makes the manager go back to
// the event loop before the next one, so the posted event gets in between. With false, all three
// calls and the done signal come first.
void tst_PluginLoading::delayedInitialization_data()
{
    QTest::addColumn<bool>("firstDelays");
    QTest::addColumn<QStringList>("events");

    // "event" is posted to the event loop by the first delayed initialisation.
    QTest::newRow("none-delays")
        << false << QStringList({"delayedInitialize:C", "delayedInitialize:B",
                                 "delayedInitialize:A", "done", "event"});
    QTest::newRow("first-delays")
        << true << QStringList({"delayedInitialize:C", "event", "delayedInitialize:B",
                                "delayedInitialize:A", "done"});
}

void tst_PluginLoading::delayedInitialization()
{
    QFETCH(bool, firstDelays);
    QFETCH(QStringList, events);

    for (const char *name : {"A", "B", "C"})
        m_setup->addPlugin(metaData(name));
    m_setup->read();
    Recorder &recorder = m_setup->recorder;
    QElapsedTimer clock;
    clock.start();
    qint64 firstCall = -1;
    qint64 secondCall = -1;
    recorder.behaviours["C"].delayedInitializeResult = firstDelays;
    recorder.behaviours["C"].onDelayedInitialize = [&] {
        firstCall = clock.elapsed();
        QTimer::singleShot(0, [&recorder] { recorder.log.append("event"); });
    };
    recorder.behaviours["B"].onDelayedInitialize = [&] { secondCall = clock.elapsed(); };
    connect(PluginManager::instance(), &PluginManager::initializationDone, this,
            [&recorder] { recorder.log.append("done"); });

    PluginManager::loadPlugins();
    const auto delayedEvents = [&recorder] {
        QStringList result;
        for (const QString &entry : qAsConst(recorder.log)) {
            if (entry.startsWith("delayedInitialize:") || entry == "event" || entry == "done")
                result.append(entry);
        }
        return result;
    };
    QTRY_COMPARE(delayedEvents(), events);
    // The time between the calls shows that the manager really pauses after C asked for it, and
    // does not just let one event pass.
    if (firstDelays)
        QVERIFY2(secondCall - firstCall >= 15, qPrintable(QString::number(secondCall - firstCall)));
    PluginManager::instance()->shutdown();
}

// After loadPlugins() the delayed calls are still waiting for the event loop. Shutdown has to
// cancel them, or they would come due after the plugins are deleted.
void tst_PluginLoading::shutdownWhileDelayedInitializationPending()
{
    for (const char *name : {"A", "B"})
        m_setup->addPlugin(metaData(name));
    m_setup->read();
    QSignalSpy done(PluginManager::instance(), &PluginManager::initializationDone);

    PluginManager::loadPlugins();
    m_setup->recorder.log.clear();
    PluginManager::instance()->shutdown();
    QTest::qWait(60);

    QCOMPARE(done.count(), 0);
    QCOMPARE(m_setup->recorder.log,
             QStringList({"aboutToShutdown:A", "aboutToShutdown:B", "delete:B", "delete:A"}));
}

// Async and Late form the queue in that order. An asynchronous plugin has to report that it is
// finished, and nothing is deleted until all of them have reported. A plugin without that mode,
// such as Late in the first row, needs no report.
void tst_PluginLoading::asynchronousShutdown_data()
{
    QTest::addColumn<ScenarioSetup>("setup");
    QTest::addColumn<QStringList>("log");

    const auto async = [](Recorder &recorder, const QString &name, std::function<void()> hook) {
        recorder.behaviours[name].shutdownMode = IPlugin::Asynchronous;
        recorder.behaviours[name].onAboutToShutdown = hook;
    };
    const QStringList waited = {"aboutToShutdown:Async", "aboutToShutdown:Late",
                                "finished:Async", "delete:Late", "delete:Async"};

    QTest::newRow("finishes-from-event-loop") << ScenarioSetup([async](Recorder &r) {
        async(r, "Async", [&r] {
            QTimer::singleShot(30, plugin(r, "Async"), &TestPlugin::finishShutdown);
        });
    }) << waited;
    // Late finishes after 20 ms and Async after 60 ms, so the first report must not end the wait.
    QTest::newRow("both-pending") << ScenarioSetup([async](Recorder &r) {
        async(r, "Async", [&r] {
            QTimer::singleShot(60, plugin(r, "Async"), &TestPlugin::finishShutdown);
        });
        async(r, "Late", [&r] {
            QTimer::singleShot(20, plugin(r, "Late"), &TestPlugin::finishShutdown);
        });
    }) << QStringList({"aboutToShutdown:Async", "aboutToShutdown:Late", "finished:Late",
                       "finished:Async", "delete:Late", "delete:Async"});
    // The next two finish before any event loop could wait for them.
    QTest::newRow("finishes-inside-aboutToShutdown") << ScenarioSetup([async](Recorder &r) {
        async(r, "Async", [&r] { plugin(r, "Async")->finishShutdown(); });
    }) << QStringList({"aboutToShutdown:Async", "finished:Async", "aboutToShutdown:Late",
                       "delete:Late", "delete:Async"});
    // Async does nothing when told to stop and is finished by Late, which is stopped after it. The
    // report arrives during the stop pass, so there is nothing left to wait for, and the log
    // matches the first row.
    QTest::newRow("finishes-during-stop-pass") << ScenarioSetup([async](Recorder &r) {
        async(r, "Async", {});
        r.behaviours["Late"].onAboutToShutdown = [&r] { plugin(r, "Async")->finishShutdown(); };
    }) << waited;
}

void tst_PluginLoading::asynchronousShutdown()
{
    QFETCH(ScenarioSetup, setup);
    QFETCH(QStringList, log);

    m_setup->addPlugin(metaData("Async"));
    m_setup->addPlugin(metaData("Late", {dependency("Async")}));
    m_setup->read();
    setup(m_setup->recorder);
    PluginManager::loadPlugins();
    m_setup->recorder.log.clear();

    // A shutdown that waits for a report already given would hang. The watchdog has to exist
    // before the call, and its flag tells such a hang from a normal return.
    Watchdog watchdog;
    PluginManager::instance()->shutdown();

    QVERIFY(!watchdog.fired);
    QCOMPARE(m_setup->recorder.log, log);
}

void tst_PluginLoading::leftOverPoolObjectsAreReported()
{
    QObject leftOver;
    m_setup->addPlugin(metaData("Leaky"));
    m_setup->read();
    m_setup->recorder.behaviours["Leaky"].onInitialize = [&leftOver] {
        PluginManager::addObject(&leftOver);
    };
    PluginManager::loadPlugins();

    DebugCapture capture;
    PluginManager::instance()->shutdown();

    // The second message contains the address of the object, so the expected text is built with
    // QDebug itself. trimmed() removes the blank that QDebug can leave at the end.
    QString list;
    QDebug(&list) << "The following objects left in the plugin manager pool:"
                  << QList<QObject *>{&leftOver};
    QCOMPARE(capture.lines.mid(capture.lines.size() - 2),
             QStringList({"There are 1 objects left in the plugin manager pool.",
                          list.trimmed()}));
    // Taken out by hand so that the pool does not keep a pointer to a local variable that is about
    // to go away.
    PluginManager::removeObject(&leftOver);
}

// One timing line of the profile. The marker is an angle bracket, opening for the end and closing
// for the start of a step, plus the name of the step. absolute is the running time and delta the
// time since the previous timing line, both in ms.
struct ReportLine
{
    QString marker;
    QString plugin;
    int absolute;
    int delta;
};

// Giving the option twice also turns on a log line for an object added to the pool.
void tst_PluginLoading::profiling_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("logsPoolAdditions");

    QTest::newRow("once") << QStringList({"-profile"}) << false;
    QTest::newRow("twice") << QStringList({"-profile", "-profile"}) << true;
}

void tst_PluginLoading::profiling()
{
    QFETCH(QStringList, options);
    QFETCH(bool, logsPoolAdditions);

    QObject poolObject;
    m_setup->addPlugin(metaData("Slow"));
    m_setup->addPlugin(metaData("User", {dependency("Slow")}));
    m_setup->read();
    m_setup->recorder.behaviours["Slow"].onInitialize = [&poolObject] {
        QThread::msleep(30); // so that the totals are not all zero
        PluginManager::addObject(&poolObject);
    };
    // Capturing starts before parseOptions(), which turns profiling on, so that the start message
    // is the first line.
    DebugCapture capture;
    QString error;
    QVERIFY(PluginManager::parseOptions(QStringList{"app"} + options, {}, nullptr, &error));
    QSignalSpy done(PluginManager::instance(), &PluginManager::initializationDone);
    PluginManager::loadPlugins();
    QVERIFY(done.wait());
    PluginManager::removeObject(&poolObject);
    PluginManager::instance()->shutdown();

    QVERIFY(!capture.lines.isEmpty());
    QCOMPARE(capture.lines.first(), QString("Profiling started"));

    // Numbers are eight characters wide and right-aligned, so 30 is printed with six blanks before
    // it. Seven blanks or digits followed by one digit allow for that padding and still require a
    // number.
    const QRegularExpression reportPattern(
        "^([<>][A-Za-z]+) {2,}(Slow|User) {2,}([ \\d]{7}\\d)ms \\(([ \\d]{7}\\d)ms\\)$");
    const QRegularExpression summaryPattern(
        "^(Slow|User) {2,}([ \\d]{7}\\d)ms   \\( ([ \\d]\\d\\.\\d\\d|100\\.00)% \\)$");
    const QRegularExpression poolPattern("^  QObject {37}([ \\d]{7}\\d)ms$");
    QVector<ReportLine> reports;
    QHash<QString, int> totalsFromReports;
    QStringList summaryOrder;
    QHash<QString, int> summaryTotals;
    int total = -1;
    int poolLines = 0;
    for (const QString &line : qAsConst(capture.lines)) {
        const QRegularExpressionMatch report = reportPattern.match(line);
        if (report.hasMatch()) {
            QCOMPARE(line.indexOf(report.captured(2)), 23); // both columns 22 wide
            reports.append({report.captured(1), report.captured(2),
                            report.captured(3).trimmed().toInt(),
                            report.captured(4).trimmed().toInt()});
            // The summary is printed before shutdown, so the stop and delete lines that follow it
            // are not part of its totals. A total of -1 means that the line with the total is
            // still to come.
            if (total < 0)
                totalsFromReports[report.captured(2)] += reports.last().delta;
            continue;
        }
        const QRegularExpressionMatch summary = summaryPattern.match(line);
        if (summary.hasMatch()) {
            summaryOrder.append(summary.captured(1));
            summaryTotals.insert(summary.captured(1), summary.captured(2).trimmed().toInt());
            continue;
        }
        if (line.startsWith("Total: ")) {
            QVERIFY2(QRegularExpression("^Total: [ \\d]{7}\\dms$").match(line).hasMatch(),
                     qPrintable(line));
            total = line.mid(7, 8).trimmed().toInt();
            continue;
        }
        if (poolPattern.match(line).hasMatch())
            ++poolLines;
    }

    const QStringList markers = {">loadLibrary", "<loadLibrary", ">initializePlugin",
                                 "<initializePlugin", ">initializeExtensions",
                                 "<initializeExtensions", ">delayedInitialize",
                                 "<delayedInitialize", ">stop", "<stop", ">delete", "<delete"};
    // Lines of the two plugins can alternate, so they are filtered by name before the order of
    // steps is compared.
    for (const QString &name : {QString("Slow"), QString("User")}) {
        QStringList seen;
        for (const ReportLine &report : qAsConst(reports)) {
            if (report.plugin == name)
                seen.append(report.marker);
        }
        QCOMPARE(seen, markers);
    }
    int previous = 0;
    // The delta counts from the previous timing line of either plugin, starting at 0: lines at 2
    // and 32 ms have deltas 2 and 30. Time between two steps is thus charged to the plugin whose
    // line comes next, and the plugin totals add up to the overall total.
    for (const ReportLine &report : qAsConst(reports)) {
        QCOMPARE(report.delta, report.absolute - previous);
        previous = report.absolute;
    }

    QCOMPARE(summaryTotals, totalsFromReports);
    QCOMPARE(summaryTotals.value("Slow") + summaryTotals.value("User"), total);
    // The summary is sorted by time, quickest first; with two plugins, comparing first and last is
    // enough.
    QVERIFY(summaryTotals.value(summaryOrder.first()) <= summaryTotals.value(summaryOrder.last()));
    QVERIFY(total >= 30);
    QCOMPARE(poolLines, logsPoolAdditions ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_PluginLoading)

#include "tst_pluginloading.moc"
