/*
 * Tests the help manager with real help files, built on the spot by the help generator, and checks
 * namespaces, links, filters, signals and logged messages. init() gives each test function or data
 * row its own temporary folder and settings file. A typical test creates a manager on the stack,
 * calls setupHelpManager() and then works through the static calls, with signal spies attached to
 * the object. Two managers in consecutive scopes stand for two runs of the program that share
 * settings. Where log output matters, a message handler is installed just around the calls in
 * question.
 */
#include <auto/help/qchbuilder.h>
#include <core/helpmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/requiretool.h>

using namespace Core;
using ExtensionSystem::PluginManager;

// A Qt message handler is a plain function without user data, so what it catches has to go to a
// static list. init() empties it.
static QStringList caughtMessages;

// Messages are only collected while this is installed, not printed. The severity is dropped, so
// the tests compare text alone.
static void catchMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    caughtMessages.append(msg);
}

class tst_HelpManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void replaceByCreationDate_data();
    void replaceByCreationDate();
    void linksForKeyword_data();
    void linksForKeyword();
    void pagesAndIdentifiers();
    void queuedBeforeSetup();
    void installedDocumentation();
    void staleNamespacesAtSetup_data();
    void staleNamespacesAtSetup();
    void unreadableFileSkipped_data();
    void unreadableFileSkipped();
    void refusedRegistrationIsLogged_data();
    void refusedRegistrationIsLogged();
    void filters();
    void userListSurvivesRunWithoutSetup();
    void helpRequests();

private:
    // Builds into m_dir itself; tests that want the file elsewhere rename it afterwards. Callers
    // check the returned path for emptiness before they use it.
    QString makeQch(const QString &name, const QString &nameSpace,
                    const QString &creationDate = QString());
    QSettings *settings() const { return PluginManager::settings(); }

    // Created in initTestCase() and deleted in cleanupTestCase(). If the setup ends early it stays
    // null, and deleting null does nothing.
    PluginManager *m_pluginManager = nullptr;
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_HelpManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    m_pluginManager = new PluginManager;
}

void tst_HelpManager::cleanupTestCase()
{
    delete m_pluginManager;
}

void tst_HelpManager::init()
{
    // reset() deletes the previous QTemporaryDir, which removes its folder with the help files of
    // the test before.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath(QStringLiteral("config/Vortane.ini")),
                                             QSettings::IniFormat));
    caughtMessages.clear();
}

void tst_HelpManager::cleanup()
{
    // Also runs after a failed check. A test that returned between installing and removing the
    // handler would otherwise go on swallowing the messages of later tests.
    qInstallMessageHandler(nullptr);
    // Detaches the settings while their folder still exists; the next init() removes it.
    PluginManager::setSettings(nullptr);
}

QString tst_HelpManager::makeQch(const QString &name, const QString &nameSpace,
                                 const QString &creationDate)
{
    return QchBuilder::build(m_dir->path(), name, nameSpace, creationDate);
}

void tst_HelpManager::replaceByCreationDate_data()
{
    QTest::addColumn<QString>("newDate");
    QTest::addColumn<bool>("replaced");

    // The registered file dates from 10:00:00. Only a strictly later date replaces it: the equal
    // one is ignored, and a single second more is enough.
    QTest::newRow("older") << QStringLiteral("2019-05-01T10:00:00") << false;
    QTest::newRow("equal") << QStringLiteral("2020-05-01T10:00:00") << false;
    QTest::newRow("newer") << QStringLiteral("2020-05-01T10:00:01") << true;
}

void tst_HelpManager::replaceByCreationDate()
{
    QFETCH(QString, newDate);
    QFETCH(bool, replaced);

    const QString ns = QStringLiteral("org.example.a");
    const QString first = makeQch(QStringLiteral("first"), ns, QStringLiteral("2020-05-01T10:00:00"));
    const QString second = makeQch(QStringLiteral("second"), ns, newDate);
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    HelpManager manager;
    HelpManager::setupHelpManager();
    QSignalSpy changed(&manager, &HelpManager::documentationChanged);
    // One file comes in as user documentation and the other by the plain call, so the date decides
    // regardless of how the first was registered.
    HelpManager::registerUserDocumentation({first});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(HelpManager::fileFromNamespace(ns), first);

    changed.clear();
    HelpManager::registerDocumentation({second});
    // A replacement reaches listeners as one signal, not as one for the removal and one for the
    // addition. An ignored file causes none.
    QCOMPARE(changed.count(), replaced ? 1 : 0);
    QCOMPARE(HelpManager::fileFromNamespace(ns), replaced ? second : first);
    QCOMPARE(HelpManager::registeredNamespaces(), QStringList(ns));
}

void tst_HelpManager::linksForKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("urls");

    // Both kinds of quote are legal in a keyword and must survive the lookup unchanged.
    QTest::newRow("double-quote") << QStringLiteral("say \"hi\"")
        << QStringList{"Index Page"} << QStringList{"qthelp://org.example.a/doc/index.html#hi"};
    QTest::newRow("single-quote") << QStringLiteral("it's")
        << QStringList{"Index Page"} << QStringList{"qthelp://org.example.a/doc/index.html#its"};
    // The page has no title of its own, so the link's name is put together from the keyword and
    // the file name.
    QTest::newRow("empty-title") << QStringLiteral("no title")
        << QStringList{"no title : page.html"} << QStringList{"qthelp://org.example.a/doc/page.html"};
    // A keyword matches as a whole: "say" does not find say "hi".
    QTest::newRow("part-of-name") << QStringLiteral("say") << QStringList() << QStringList();
    // The quotes and the OR have to count as part of the keyword. Read as query syntax, the
    // condition would hold for any entry and links would come back.
    QTest::newRow("injection") << QStringLiteral("x\" OR \"1\"=\"1")
        << QStringList() << QStringList();
}

void tst_HelpManager::linksForKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, urls);

    const QString qch = makeQch(QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!qch.isEmpty());
    HelpManager manager;
    HelpManager::setupHelpManager();
    HelpManager::registerDocumentation({qch});

    const QMultiMap<QString, QUrl> links = HelpManager::linksForKeyword(keyword);
    QStringList foundUrls;
    for (const QUrl &url : links)
        foundUrls.append(url.toString());
    // The map's keys and its iteration follow the same order, so the title and the URL at one
    // index belong together.
    QCOMPARE(links.keys(), titles);
    QCOMPARE(foundUrls, urls);
}

void tst_HelpManager::pagesAndIdentifiers()
{
    const QString qch = makeQch(QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!qch.isEmpty());
    HelpManager manager;
    HelpManager::setupHelpManager();
    HelpManager::registerDocumentation({qch});

    const QUrl page(QStringLiteral("qthelp://org.example.a/doc/index.html#hi"));
    // The identifier leads to the same anchor as the keyword say "hi", through a separate lookup.
    const QMultiMap<QString, QUrl> links = HelpManager::linksForIdentifier(QStringLiteral("Say::hi"));
    QCOMPARE(links.keys(), QStringList{"Index Page"});
    QCOMPARE(links.first(), page);
    // For an existing page findFile() returns the URL with its fragment intact, while a missing
    // page gives an empty URL.
    QCOMPARE(HelpManager::findFile(page), page);
    QVERIFY(HelpManager::fileData(page).contains("hi there"));
    QCOMPARE(HelpManager::findFile(QUrl(QStringLiteral("qthelp://org.example.a/doc/missing.html"))),
             QUrl());
    QCOMPARE(HelpManager::namespaceFromFile(qch), QStringLiteral("org.example.a"));
}

void tst_HelpManager::queuedBeforeSetup()
{
    const QString qch = makeQch(QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!qch.isEmpty());
    HelpManager manager;
    QSignalSpy changed(&manager, &HelpManager::documentationChanged);
    QSignalSpy finished(&manager, &HelpManager::setupFinished);

    // Registering before setup is allowed and only queues the files. The duplicate must lead
    // neither to a second registration nor to a second signal.
    HelpManager::registerDocumentation({qch, qch});
    qInstallMessageHandler(catchMessage);
    // Queries, unlike registrations, are not allowed yet: each of the two logs one soft assert and
    // returns an empty result.
    QCOMPARE(HelpManager::registeredNamespaces(), QStringList());
    QCOMPARE(HelpManager::linksForKeyword(QStringLiteral("it's")).size(), 0);
    qInstallMessageHandler(nullptr);
    QCOMPARE(caughtMessages.size(), 2);
    // Only the beginning is compared, as the text goes on with a source file and position.
    for (const QString &message : qAsConst(caughtMessages))
        QVERIFY2(message.startsWith("SOFT ASSERT: \"!d->m_needsSetup\" in file "), qPrintable(message));
    QCOMPARE(changed.count(), 0);

    caughtMessages.clear();
    qInstallMessageHandler(catchMessage);
    HelpManager::setupHelpManager();
    // The second call must have no effect: setupFinished is still counted once, and the queue is
    // not worked off again.
    HelpManager::setupHelpManager();
    qInstallMessageHandler(nullptr);
    QCOMPARE(caughtMessages, QStringList());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(HelpManager::registeredNamespaces(), QStringList("org.example.a"));
}

// Entries are single files or folders whose help files are taken, without
// descending further; missing entries are skipped.
void tst_HelpManager::installedDocumentation()
{
    const QString single = makeQch(QStringLiteral("single"), QStringLiteral("org.example.single"));
    QVERIFY(!single.isEmpty());
    const QString folder = m_dir->filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/deeper")));
    const QString inFolder = makeQch(QStringLiteral("infolder"), QStringLiteral("org.example.folder"));
    // Files are built in the top folder and moved, so that only their place and suffix decide
    // whether they are found.
    QVERIFY(QFile::rename(inFolder, folder + QStringLiteral("/infolder.qch")));
    const QString deeper = makeQch(QStringLiteral("deeper"), QStringLiteral("org.example.deeper"));
    QVERIFY(QFile::rename(deeper, folder + QStringLiteral("/deeper/deeper.qch")));
    const QString other = makeQch(QStringLiteral("other"), QStringLiteral("org.example.other"));
    // The content is a valid help file, so leaving it out shows that the suffix decides within a
    // folder.
    QVERIFY(QFile::rename(other, folder + QStringLiteral("/other.txt")));
    settings()->setValue(QStringLiteral("Help/InstalledDocumentation"),
                         QStringList{single, folder, m_dir->filePath(QStringLiteral("missing"))});

    HelpManager manager;
    HelpManager::setupHelpManager();
    QStringList registered = HelpManager::registeredNamespaces();
    // Sorted because the order of the namespaces is not part of what is tested.
    registered.sort();
    QCOMPARE(registered, (QStringList{"org.example.folder", "org.example.single"}));
}

void tst_HelpManager::staleNamespacesAtSetup_data()
{
    QTest::addColumn<bool>("deleteUserFile");
    QTest::addColumn<bool>("dropInstalledEntry");
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("unchanged") << false << false
        << QStringList{"org.example.installed", "org.example.user"};
    QTest::newRow("user-file-deleted") << true << false << QStringList{"org.example.installed"};
    // The help file itself stays on disk. Losing its entry in the settings is enough for the
    // namespace to be dropped at the next setup.
    QTest::newRow("no-longer-installed") << false << true << QStringList{"org.example.user"};
}

void tst_HelpManager::staleNamespacesAtSetup()
{
    QFETCH(bool, deleteUserFile);
    QFETCH(bool, dropInstalledEntry);
    QFETCH(QStringList, remaining);

    const QString user = makeQch(QStringLiteral("user"), QStringLiteral("org.example.user"));
    QVERIFY(!user.isEmpty());
    // Installed documentation comes as a folder of help files.
    const QString installedDir = m_dir->filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(installedDir));
    const QString built = makeQch(QStringLiteral("installed"), QStringLiteral("org.example.installed"));
    QVERIFY(QFile::rename(built, installedDir + QStringLiteral("/installed.qch")));
    settings()->setValue(QStringLiteral("Help/InstalledDocumentation"), QStringList(installedDir));

    {
        // First run: the scope's end destroys the manager, as leaving the program would. What it
        // left behind is the starting point of the second one.
        HelpManager manager;
        HelpManager::setupHelpManager();
        HelpManager::registerUserDocumentation({user});
        QStringList registered = HelpManager::registeredNamespaces();
        registered.sort();
        QCOMPARE(registered, (QStringList{"org.example.installed", "org.example.user"}));
    }
    // The installed namespace is registered too, but its file must not get into the user's list.
    QCOMPARE(settings()->value(QStringLiteral("Help/UserDocumentation")).toStringList(),
             QStringList(user));

    // Both changes happen between the two runs, while no manager exists that could notice them.
    if (deleteUserFile)
        QVERIFY(QFile::remove(user));
    if (dropInstalledEntry)
        settings()->remove(QStringLiteral("Help/InstalledDocumentation"));

    {
        // Second run on the same settings: setup has to compare the namespaces registered earlier
        // with what is present now.
        HelpManager manager;
        HelpManager::setupHelpManager();
        QStringList registered = HelpManager::registeredNamespaces();
        registered.sort();
        QCOMPARE(registered, remaining);
    }
    // A user file that went away leaves the user's list as well.
    QCOMPARE(settings()->value(QStringLiteral("Help/UserDocumentation")).toStringList(),
             deleteUserFile ? QStringList() : QStringList(user));
}

void tst_HelpManager::unreadableFileSkipped_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: the file does not exist
    QTest::newRow("missing") << QByteArray();
    // Empty but not null, so the file is created with zero bytes, whereas the null array above
    // creates none.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("not-a-help-file") << QByteArray("plain text\n");
}

// A file without a namespace is passed over without a word.
void tst_HelpManager::unreadableFileSkipped()
{
    QFETCH(QByteArray, contents);
    const QString file = m_dir->filePath(QStringLiteral("bad.qch"));
    // Testing isEmpty() here would turn the "empty" row into a second "missing" one.
    if (!contents.isNull()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    HelpManager manager;
    HelpManager::setupHelpManager();
    QSignalSpy changed(&manager, &HelpManager::documentationChanged);
    qInstallMessageHandler(catchMessage);
    HelpManager::registerDocumentation({file});
    qInstallMessageHandler(nullptr);
    QCOMPARE(caughtMessages, QStringList());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(HelpManager::registeredNamespaces(), QStringList());
}

void tst_HelpManager::refusedRegistrationIsLogged_data()
{
    QTest::addColumn<bool>("replacement");

    QTest::newRow("new-namespace") << false;
    QTest::newRow("replacement") << true;
}

void tst_HelpManager::refusedRegistrationIsLogged()
{
    QFETCH(bool, replacement);

    const QString ns = QStringLiteral("org.example.a");
    const QString older = makeQch(QStringLiteral("older"), ns, QStringLiteral("2020-01-01T00:00:00"));
    const QString newer = makeQch(QStringLiteral("newer"), ns, QStringLiteral("2021-01-01T00:00:00"));
    QVERIFY(!older.isEmpty() && !newer.isEmpty());

    HelpManager manager;
    HelpManager::setupHelpManager();
    // Has to happen before the trigger exists, as this registration must still succeed.
    if (replacement)
        HelpManager::registerDocumentation({older});
    {
        // The collection refuses every new namespace from now on.
        Utils::SqliteDatabase db;
        // Opened after setup, when the collection's tables exist. The scope closes this connection
        // before the manager writes again.
        QVERIFY(db.open(HelpManager::collectionFilePath(), false));
        // The trigger is stored in the collection file and so also acts on the manager's own
        // connection. It blocks inserts only: when replacing, the old namespace can still be
        // removed before adding the new one fails.
        QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON NamespaceTable "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    QSignalSpy changed(&manager, &HelpManager::documentationChanged);
    qInstallMessageHandler(catchMessage);
    HelpManager::registerDocumentation({newer});
    qInstallMessageHandler(nullptr);

    QCOMPARE(caughtMessages, QStringList(QStringLiteral(
        "Error registering namespace 'org.example.a' from file '%1': "
        "Cannot register namespace 'org.example.a'.").arg(newer)));
    // A replaced registration is gone either way, so listeners must hear of it.
    QCOMPARE(changed.count(), replacement ? 1 : 0);
    // Empty for both rows: either nothing was registered before, or the older file was removed and
    // the newer one refused.
    QCOMPARE(HelpManager::registeredNamespaces(), QStringList());
}

void tst_HelpManager::filters()
{
    const QString qch = makeQch(QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!qch.isEmpty());
    HelpManager manager;
    HelpManager::setupHelpManager();
    HelpManager::registerDocumentation({qch});
    QSignalSpy changed(&manager, &HelpManager::collectionFileChanged);

    // Comes from the help file alone: a filter name with its list of attributes.
    const HelpManager::Filters fixed{{"Example 1.0", {"example"}}};
    QCOMPARE(HelpManager::fixedFilters(), fixed);
    QCOMPARE(HelpManager::userDefinedFilters(), HelpManager::Filters());

    HelpManager::addUserDefinedFilter(QStringLiteral("Mine"), {"example", "extra"});
    // A name that a help file defines never counts as the user's own.
    HelpManager::addUserDefinedFilter(QStringLiteral("Example 1.0"), {"extra"});
    // The addition under the fixed name signals a change as well, even though it does not become a
    // user filter.
    QCOMPARE(changed.count(), 2);
    const HelpManager::Filters mine{{"Mine", {"example", "extra"}}};
    QCOMPARE(HelpManager::userDefinedFilters(), mine);
    // One fixed and one user-defined filter; the name added twice appears once.
    QCOMPARE(HelpManager::filters().size(), 2);

    // Removing an unknown name changes nothing and must stay silent, so the count remains 2.
    HelpManager::removeUserDefinedFilter(QStringLiteral("Unknown"));
    QCOMPARE(changed.count(), 2);
    HelpManager::removeUserDefinedFilter(QStringLiteral("Mine"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(HelpManager::userDefinedFilters(), HelpManager::Filters());
}

void tst_HelpManager::userListSurvivesRunWithoutSetup()
{
    // The file need not exist, as nothing here opens it; only the stored path matters.
    const QStringList stored{m_dir->filePath(QStringLiteral("user.qch"))};
    settings()->setValue(QStringLiteral("Help/UserDocumentation"), stored);
    {
        // Created and destroyed without setup, so it never took over the stored list. Writing its
        // own empty list on the way out would wipe the user's entries.
        HelpManager manager;
    }
    QCOMPARE(settings()->value(QStringLiteral("Help/UserDocumentation")).toStringList(), stored);
}

void tst_HelpManager::helpRequests()
{
    HelpManager manager;
    QSignalSpy requested(&manager, &HelpManager::helpRequested);
    // Needs no setup, since the request is only passed on as a signal.
    HelpManager::handleHelpRequest(QStringLiteral("qthelp://org.example.a/doc/a page.html"));
    HelpManager::handleHelpRequest(QUrl(QStringLiteral("qthelp://org.example.a/doc/b.html")),
                                   HelpManager::ExternalWindowAlways);
    QCOMPARE(requested.count(), 2);
    // The string's blank survives the conversion to a URL, and path() returns it decoded.
    QCOMPARE(requested.at(0).at(0).toUrl().path(), QStringLiteral("/doc/a page.html"));
    // No location was given in the first call, so this is the default; the second call passes its
    // own through.
    QCOMPARE(requested.at(0).at(1).value<HelpManager::HelpViewerLocation>(),
             HelpManager::HelpModeAlways);
    QCOMPARE(requested.at(1).at(1).value<HelpManager::HelpViewerLocation>(),
             HelpManager::ExternalWindowAlways);
}

// No widgets are involved, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(tst_HelpManager)

#include "tst_helpmanager.moc"
