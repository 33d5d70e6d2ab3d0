/*
 * Runs the fetching of syntax definitions against an HTTP server that the test fills with canned
 * answers. The download tests hand URLs to a MultiDefinitionDownloader or to the Manager, then
 * compare the error boxes, the files in the target folder and the server's hit counts; the others
 * feed lists, URLs and names straight to the parsing and checking functions. initTestCase() sets
 * up settings, one installed definition and a presenter that collects error boxes in m_boxes. The
 * Manager is shared by the whole run, so init() offers it an empty list and clears server, boxes
 * and target folder before each test function and data row.
 */
#include <texteditor/generichighlighter/definitiondownloader.h>
#include <texteditor/generichighlighter/definitionmetadata.h>
#include <texteditor/generichighlighter/manager.h>
#include <texteditor/generichighlighter/multidefinitiondownloader.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/entityreferences.h>
#include <testlib/httptestserver.h>

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

// Builds a closed document with one context. The name and the contexts go in as raw XML, so a
// caller passes whole elements and escapes nothing here. The text starts with "<?xml", which
// downloadPass() looks for in the saved files.
static QByteArray definitionFile(const QByteArray &name, const QByteArray &contexts = QByteArray())
{
    return "<?xml version=\"1.0\"?>\n<language name=\"" + name + "\" version=\"1\">\n"
           "<highlighting><contexts><context name=\"Normal\" attribute=\"Normal\">"
           + contexts + "</context></contexts></highlighting></language>\n";
}

// Answers every request with a long body, one byte at a time, for ever: a
// transfer that never stalls long enough to time out. Lives in its own thread.
class TricklingServer : public QTcpServer
{
public:
    // Counted in the server's thread and polled from the test's thread, hence atomic.
    std::atomic_int connections{0};

protected:
    // Runs in the thread the server was moved to, so the socket and timer made here belong to that
    // thread. It replaces the base class's queue of pending connections: nothing has to call
    // nextPendingConnection().
    void incomingConnection(qintptr descriptor) override
    {
        // The server owns the socket and the socket owns the timer, so deleting the server ends
        // every transfer.
        auto socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        ++connections;
        // The head goes out without waiting for the request. At one byte every 50 ms the promised
        // 100000000 bytes would take 5000000 seconds, about 58 days, so the reply cannot complete
        // during a test.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
        auto timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start(50);
    }
};

class tst_DefinitionDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readAvailableDefinitions_data();
    void readAvailableDefinitions();
    void listEntityReferences_data();
    void listEntityReferences();
    void availableDefinitionsUrl();
    void requestAvailableDefinitions();
    void redirectTarget_data();
    void redirectTarget();
    void acceptableFileName_data();
    void acceptableFileName();
    void downloadPass_data();
    void downloadPass();
    void unwritableFolder();
    void targetWithoutSeparator();
    void referencedDefinitions();
    void installedNamesAreNotFetched();
    void destroyedWhileServerTrickles();

private:
    // Ends in a slash, so target() + "a.xml" is a path inside the folder.
    QString target() const { return m_dir.filePath("target/"); }
    // Runs one downloader to its end; the error boxes it showed.
    QStringList runDownloads(const QList<QUrl> &urls, const QString &targetDirectory,
                             const QStringList &knownNames = {});
    // Replaces what the Manager holds as available definitions; a later call drops the entries of
    // an earlier one.
    void offerList(const QByteArray &list);

    // Declared first and so destroyed last: the settings file and the installed definition lie in
    // this folder.
    QTemporaryDir m_dir;
    TestLib::HttpTestServer m_server;
    std::unique_ptr<PluginManager> m_pluginManager;
    QStringList m_boxes;
};

void tst_DefinitionDownloads::initTestCase()
{
    // Sends QStandardPaths to test locations, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.listen());
    m_pluginManager.reset(new PluginManager);
    auto settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    // One installed definition, for the names a download takes as known.
    QVERIFY(QDir().mkpath(m_dir.filePath("installed")));
    QFile installed(m_dir.filePath("installed/known.xml"));
    QVERIFY(installed.open(QIODevice::WriteOnly));
    installed.write(definitionFile("Known"));
    // Closing flushes the text, so the definition is complete on disk when
    // installedNamesAreNotFetched() has the folder read.
    installed.close();
    settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath", m_dir.filePath("installed"));
    settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath", QString());
    // With the fallback location off, definitions that happen to be on the test machine do not
    // join the known names.
    settings->setValue("TextHighlighterSettings/UseFallbackLocation", false);
    PluginManager::setSettings(settings);
    // The presenter captures this object, so cleanupTestCase() has to take it out again. Title and
    // text are joined as in "Download Error: Error downloading one or more definitions.", the form
    // the expected boxes are written in.
    MultiDefinitionDownloader::setErrorPresenter([this](const QString &title, const QString &text) {
        m_boxes.append(title + ": " + text);
    });
}

void tst_DefinitionDownloads::init()
{
    m_server.clear();
    m_boxes.clear();
    // Before the first test there is no such folder yet, which is no error here. What counts is
    // that the folder exists and is empty afterwards.
    QDir(target()).removeRecursively();
    QVERIFY(QDir().mkpath(target()));
    // Without this, a reference in a downloaded file could find an entry left by an earlier test
    // and start a fetch the test does not expect.
    offerList("<Definitions/>");
}

void tst_DefinitionDownloads::cleanupTestCase()
{
    // An empty function replaces the lambda, which must not be called once the test object is
    // gone.
    MultiDefinitionDownloader::setErrorPresenter({});
}

// Spins the event loop for up to 20 seconds. A run that does not end comes back as the box "<not
// finished>", which matches no expected list, so the caller's comparison fails with a readable
// text.
QStringList tst_DefinitionDownloads::runDownloads(const QList<QUrl> &urls,
                                                  const QString &targetDirectory,
                                                  const QStringList &knownNames)
{
    m_boxes.clear();
    MultiDefinitionDownloader downloader(targetDirectory, knownNames);
    // The spy has to be in place before start(). As wait() only counts signals that arrive while
    // it waits, this also requires the downloader to report its end from the event loop and not
    // from within start().
    QSignalSpy finished(&downloader, &MultiDefinitionDownloader::finished);
    downloader.start(urls);
    if (!finished.wait(20000))
        return {"<not finished>"};
    return m_boxes;
}

void tst_DefinitionDownloads::offerList(const QByteArray &list)
{
    QBuffer buffer;
    buffer.setData(list);
    // The reader takes an open device; setData() has to come before open().
    buffer.open(QIODevice::ReadOnly);
    Manager::instance()->readAvailableDefinitions(&buffer);
}

void tst_DefinitionDownloads::readAvailableDefinitions_data()
{
    QTest::addColumn<QByteArray>("list");
    // The four parts are joined by single blanks, so an empty part shows as two blanks in a row or
    // as a blank at the end.
    QTest::addColumn<QStringList>("expected"); // "name version url fileName", sorted

    QTest::newRow("two-entries")
        << QByteArray("<Definitions><Definition name=\"C\" version=\"1\" url=\"http://h/s/c.xml\"/>"
                      "<Definition name=\"D\" version=\"2\" url=\"http://h/d.xml\"/></Definitions>")
        << QStringList{"C 1 http://h/s/c.xml c.xml", "D 2 http://h/d.xml d.xml"};
    // Both entries are named C; the one read last stays, giving version 2 and 2.xml.
    QTest::newRow("duplicate-name-later-wins")
        << QByteArray("<Definitions><Definition name=\"C\" version=\"1\" url=\"http://h/1.xml\"/>"
                      "<Definition name=\"C\" version=\"2\" url=\"http://h/2.xml\"/></Definitions>")
        << QStringList{"C 2 http://h/2.xml 2.xml"};
    // The file name is taken from behind the last slash. "c.xml" has no slash, so the name stays
    // empty and the expected string ends in a blank.
    QTest::newRow("url-without-slash")
        << QByteArray("<Definitions><Definition name=\"C\" version=\"1\" url=\"c.xml\"/></Definitions>")
        << QStringList{"C 1 c.xml "};
    // Definition elements count wherever they are nested, and Item is skipped although it has the
    // same attributes. The missing version gives the two blanks after C.
    QTest::newRow("any-depth-other-elements-ignored")
        << QByteArray("<A><B><Definition name=\"C\" url=\"http://h/c.xml\"/></B>"
                      "<Item name=\"X\" url=\"http://h/x.xml\"/></A>")
        << QStringList{"C  http://h/c.xml c.xml"};
    QTest::newRow("not-xml") << QByteArray("no list here") << QStringList();
    // C is complete before the broken tag of D is reached, so the error costs only D.
    QTest::newRow("read-error-keeps-earlier-entries")
        << QByteArray("<A><Definition name=\"C\" url=\"http://h/c.xml\"/><Definition name=\"D\" </A>")
        << QStringList{"C  http://h/c.xml c.xml"};
}

void tst_DefinitionDownloads::readAvailableDefinitions()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, expected);

    // Old must be gone at the end of every row, also where the new list is not XML at all: reading
    // replaces the entries, it does not add to them.
    offerList("<Definitions><Definition name=\"Old\" url=\"http://h/old.xml\"/></Definitions>");
    QBuffer buffer(&list);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QList<DefinitionMetaDataPtr> entries = Manager::instance()->readAvailableDefinitions(&buffer);
    QStringList actual;
    for (const DefinitionMetaDataPtr &entry : entries) {
        actual.append(QStringList{entry->name, entry->version, entry->url.toString(),
                                  entry->fileName}.join(' '));
        // The lookup by name has to agree with the returned list.
        QCOMPARE(Manager::instance()->availableDefinition(entry->name), entry);
    }
    // The order of the returned entries is not part of the check; the expected rows are written in
    // sorted order.
    actual.sort();
    QCOMPARE(actual, expected);
    QVERIFY(!Manager::instance()->availableDefinition("Old"));
}

void tst_DefinitionDownloads::listEntityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

void tst_DefinitionDownloads::listEntityReferences()
{
    QFETCH(int, references);

    // The references stand in the name attribute, so their expansion ends up in the name of the
    // one entry.
    QByteArray list = TestLib::referringDocument(
        "Definitions", "<Definitions><Definition url=\"http://h/c.xml\" name=\"", references,
        "\"/></Definitions>");
    QBuffer buffer(&list);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString error;
    const QList<DefinitionMetaDataPtr> entries = DefinitionMetaData::readDownloadList(&buffer,
                                                                                      &error);
    // The row's number of references decides which of two outcomes is right: a refusal with no
    // entries and a message, or one entry with the full name.
    if (TestLib::entityReferencesRefused(references)) {
        QVERIFY(entries.isEmpty());
        QCOMPARE(error, TestLib::entityReferencesRefusal("The list of definitions"));
        // Without a place for the message, it is a warning.
        buffer.seek(0);
        // Has to be announced before the call that warns. Qt Test also fails the test if the
        // message does not come, so this checks that the warning is given with exactly this text.
        // The buffer was rewound because the first read had used it up.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(error));
        QVERIFY(Manager::instance()->readAvailableDefinitions(&buffer).isEmpty());
        return;
    }
    QCOMPARE(entries.size(), 1);
    // With 3 references the name is the entity's text three times over.
    QCOMPARE(entries.first()->name, TestLib::referredEntityText().repeated(references));
    QCOMPARE(error, QString());
}

void tst_DefinitionDownloads::availableDefinitionsUrl()
{
    // With the key gone, the built-in repository is used. The test asks for https and some host,
    // without tying itself to a particular one.
    PluginManager::settings()->remove("TextHighlighterSettings/DefinitionsRepository");
    const QUrl url = Manager::availableDefinitionsUrl();
    QCOMPARE(url.scheme(), QString("https"));
    QVERIFY(!url.host().isEmpty());
    QCOMPARE(url.path(), QString("/syntax/update-5.17.xml"));

    // The setting supplies scheme, host and port; the path of the list is added to it. The value
    // stays in the settings after this test, which is why requestAvailableDefinitions() sets its
    // own.
    PluginManager::settings()->setValue("TextHighlighterSettings/DefinitionsRepository",
                                        "http://127.0.0.1:8");
    QCOMPARE(Manager::availableDefinitionsUrl(),
             QUrl("http://127.0.0.1:8/syntax/update-5.17.xml"));
}

void tst_DefinitionDownloads::requestAvailableDefinitions()
{
    Manager *manager = Manager::instance();
    PluginManager::settings()->setValue("TextHighlighterSettings/DefinitionsRepository",
                                        m_server.base());
    // The repository may have moved the list.
    m_server.redirect("/syntax/update-5.17.xml", "/moved/update.xml");
    m_server.answer("/moved/update.xml",
                    {200, "<Definitions><Definition name=\"C\" version=\"3\" url=\"http://h/c.xml\"/>"
                          "</Definitions>", QByteArray()});
    // Both spies are made before the first request and kept for all three, so the counts below
    // cover the whole test.
    QSignalSpy ready(manager, &Manager::definitionsMetaDataReady);
    QSignalSpy failed(manager, &Manager::errorDownloadingDefinitionsMetaData);
    manager->requestAvailableDefinitions();
    QVERIFY(ready.wait(10000));
    // The signal's first argument is the list of entries, wrapped in a QVariant by the spy.
    const auto entries = ready.first().first().value<QList<DefinitionMetaDataPtr>>();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first()->version, QString("3"));

    // A failed request leaves the last list in place.
    m_server.answer("/syntax/update-5.17.xml", {500, "<Definitions/>", QByteArray()});
    // The 500 reply carries a readable empty list. If its body were used in spite of the status, C
    // would vanish.
    manager->requestAvailableDefinitions();
    QVERIFY(failed.wait(10000));
    // Still the one signal from the first request: a failure must not announce a list.
    QCOMPARE(ready.count(), 1);
    QVERIFY(manager->availableDefinition("C"));

    // So does one that is too large to be a list.
    m_server.answer("/syntax/update-5.17.xml",
                    {200, QByteArray(17 * 1024 * 1024, ' ') + "<Definitions/>", QByteArray()});
    // The body is 17 MiB of blanks and then a valid empty list, so here too C would be lost if the
    // reply were read.
    manager->requestAvailableDefinitions();
    QVERIFY(failed.wait(20000));
    QCOMPARE(ready.count(), 1);
    QVERIFY(manager->availableDefinition("C"));
}

void tst_DefinitionDownloads::redirectTarget_data()
{
    QTest::addColumn<QUrl>("current");
    QTest::addColumn<QUrl>("target");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("absolute") << QUrl("http://h/a.xml") << QUrl("http://g/b.xml")
                              << QUrl("http://g/b.xml");
    // "../e/b.xml" is resolved against the folder /d/: up to the root, then down into e.
    QTest::newRow("relative") << QUrl("http://h/d/a.xml") << QUrl("../e/b.xml")
                              << QUrl("http://h/e/b.xml");
    // "/b.xml" has no scheme of its own and takes https from the current URL, so it is not a step
    // down to http.
    QTest::newRow("relative-to-https") << QUrl("https://h/d/a.xml") << QUrl("/b.xml")
                                       << QUrl("https://h/b.xml");
    QTest::newRow("http-to-https") << QUrl("http://h/a.xml") << QUrl("https://h/a.xml")
                                   << QUrl("https://h/a.xml");
    // A refusal is an empty QUrl. Going from http to https is allowed, the way back is not.
    QTest::newRow("https-to-http-refused") << QUrl("https://h/a.xml") << QUrl("http://h/a.xml")
                                           << QUrl();
    QTest::newRow("file-refused") << QUrl("http://h/a.xml") << QUrl("file:///etc/passwd") << QUrl();
    QTest::newRow("ftp-refused") << QUrl("http://h/a.xml") << QUrl("ftp://h/a.xml") << QUrl();
    QTest::newRow("data-refused") << QUrl("http://h/a.xml") << QUrl("data:,x") << QUrl();
}

// Calls the static function directly, so no server takes part.
void tst_DefinitionDownloads::redirectTarget()
{
    QFETCH(QUrl, current);
    QFETCH(QUrl, target);
    QFETCH(QUrl, expected);
    QCOMPARE(DefinitionDownloader::redirectTarget(current, target), expected);
}

void tst_DefinitionDownloads::acceptableFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("plain") << "c.xml" << true;
    // The suffix is compared without regard to case.
    QTest::newRow("upper-case-suffix") << "C.XML" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot-dot") << ".." << false;
    QTest::newRow("slash") << "a/b.xml" << false;
    // Refused on every platform, not only where a backslash separates folders.
    QTest::newRow("backslash") << "a\\b.xml" << false;
    QTest::newRow("other-suffix") << "x.txt" << false;
    // ".xml" has to be the end of the name; here the end is ".sh".
    QTest::newRow("suffix-only-inside") << "x.xml.sh" << false;
}

void tst_DefinitionDownloads::acceptableFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, acceptable);
    QCOMPARE(DefinitionDownloader::isAcceptableFileName(name), acceptable);
}

// Each row gives the URLs to fetch, the files that must then be in the target folder, sorted by
// name, and the text of the one box expected, empty for none.
void tst_DefinitionDownloads::downloadPass_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("box");

    // The wording depends on whether anything was saved: "one or more" if at least one file was,
    // "selected definition(s)" if none was. The sentence on access rights follows when a file name
    // is refused or the folder cannot be written, not after a failed transfer.
    const QString some = "Download Error: Error downloading one or more definitions.";
    const QString all = "Download Error: Error downloading selected definition(s).";
    const QString rights = "\nPlease check the directory's access rights.";

    QTest::newRow("three-saved") << QStringList{"/a.xml", "/b.xml", "/c.xml"}
                                 << QStringList{"a.xml", "b.xml", "c.xml"} << "";
    QTest::newRow("one-404-of-three") << QStringList{"/a.xml", "/gone.xml", "/c.xml"}
                                      << QStringList{"a.xml", "c.xml"} << some;
    QTest::newRow("all-failing") << QStringList{"/gone.xml", "/gone2.xml"} << QStringList() << all;
    // r2, r3, r4 and r5 redirect, and the fifth request gets the file. It is saved as a.xml, so
    // the name comes from the last URL and not from the one asked for.
    QTest::newRow("four-redirects-followed") << QStringList{"/r2"} << QStringList{"a.xml"} << "";
    // Starting at r1 makes five redirects, which would need a sixth request for the file.
    QTest::newRow("five-redirects-not-run") << QStringList{"/r1"} << QStringList() << all;
    QTest::newRow("relative-redirect") << QStringList{"/old/b.xml"} << QStringList{"b.xml"} << "";
    QTest::newRow("redirect-to-file-refused") << QStringList{"/tofile.xml"} << QStringList() << all;
    // The server does offer /x.txt, so the name alone causes the failure. a.xml is saved all the
    // same, hence the "one or more" wording.
    QTest::newRow("name-txt-refused") << QStringList{"/x.txt", "/a.xml"} << QStringList{"a.xml"}
                                      << some + rights;
    QTest::newRow("name-dot-dot-refused") << QStringList{"/d/.."} << QStringList() << all + rights;
    // %5C is an encoded backslash. The check has to see the decoded name a\b.xml to refuse it.
    QTest::newRow("name-backslash-refused") << QStringList{"/a%5Cb.xml"} << QStringList()
                                            << all + rights;
    QTest::newRow("scheme-refused") << QStringList{"file:///etc/hostname"} << QStringList() << all;
    // 17 MiB is over the limit for a reply, and the failure counts as one of transfer, without the
    // hint on access rights.
    QTest::newRow("oversized-reply") << QStringList{"/huge.xml"} << QStringList() << all;
    // The reference search costs work in step with the file, also on a hostile one.
    QTest::newRow("reference-value-unclosed") << QStringList{"/unclosed.xml"}
                                              << QStringList{"unclosed.xml"} << "";
    QTest::newRow("references-many") << QStringList{"/many.xml"} << QStringList{"many.xml"} << "";
    QTest::newRow("references-distinct") << QStringList{"/distinct.xml"}
                                         << QStringList{"distinct.xml"} << "";
}

void tst_DefinitionDownloads::downloadPass()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, saved);
    QFETCH(QString, box);

    // The copies below /new/ serve the relative redirect from /old/b.xml.
    for (const char *name : {"a", "b", "c"}) {
        m_server.answer(QByteArray("/") + name + ".xml", {200, definitionFile(name), QByteArray()});
        m_server.answer(QByteArray("/new/") + name + ".xml", {200, definitionFile(name), QByteArray()});
    }
    // r1 -> r2 -> ... -> r5 -> /a.xml: five requests from r2 end at the file.
    for (int i = 1; i <= 5; ++i)
        m_server.redirect("/r" + QByteArray::number(i), "/r" + QByteArray::number(i + 1));
    // The loop has just sent r5 on to r6, which has no answer. This replaces that last step so
    // that the chain ends at a file.
    m_server.redirect("/r5", "/a.xml");
    m_server.redirect("/old/b.xml", "../new/b.xml");
    m_server.redirect("/tofile.xml", "file:///etc/hostname");
    m_server.answer("/x.txt", {200, definitionFile("x"), QByteArray()});
    // The path "/d/.." may reach the server as it stands or shortened to "/d/" or "/". All three
    // are answered, so that the row fails by the file name and not by a 404.
    m_server.answer("/d/..", {200, definitionFile("d"), QByteArray()});
    m_server.answer("/d/", {200, definitionFile("d"), QByteArray()});
    m_server.answer("/", {200, definitionFile("d"), QByteArray()});
    m_server.answer("/a%5Cb.xml", {200, definitionFile("e"), QByteArray()});
    m_server.answer("/huge.xml", {200, QByteArray(17 * 1024 * 1024, ' '), QByteArray()});
    // After the opening quote come 256 KiB of "#" and no closing quote. A search that ran on to
    // the end of the file from each "##" would do so about 131000 times.
    m_server.answer("/unclosed.xml", {200, definitionFile("u") + "<x context=\""
                                               + QByteArray("##").repeated(128 * 1024),
                                      QByteArray()});
    // One name, 200000 times over. Neither it nor the distinct names below are in the offered
    // list, so no further download and no box may follow.
    m_server.answer("/many.xml", {200, definitionFile("m")
                                           + QByteArray("<x context=\"##x\"/>").repeated(200000),
                                  QByteArray()});
    // Names n0 to n199999, all different, so that the set of names already seen grows with the
    // file.
    QByteArray distinct = definitionFile("n");
    for (int i = 0; i < 200000; ++i)
        distinct += "<x context=\"##n" + QByteArray::number(i) + "\"/>";
    m_server.answer("/distinct.xml", {200, distinct, QByteArray()});

    QList<QUrl> urls;
    // A path beginning with a slash is put on the test server; anything else is a complete URL, as
    // in the file: row.
    for (const QString &path : qAsConst(paths))
        urls.append(path.startsWith('/') ? m_server.url(path) : QUrl(path));
    const QStringList boxes = runDownloads(urls, target());
    // At most one box for a whole run, also when several downloads fail.
    QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
    // Hidden files are listed too, so a leftover partial file under a dotted name would be
    // noticed.
    QCOMPARE(QDir(target()).entryList(QDir::Files | QDir::Hidden, QDir::Name), saved);
    for (const QString &name : qAsConst(saved)) {
        QFile file(target() + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("<?xml"));
    }
}

void tst_DefinitionDownloads::unwritableFolder()
{
    // Tests may run as root: no folder can exist below a regular file.
    QFile blocker(m_dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_server.answer("/a.xml", {200, definitionFile("a"), QByteArray()});
    m_server.answer("/b.xml", {200, definitionFile("b"), QByteArray()});

    // The folder would have to be created below the regular file "blocker", which fails for any
    // user. Two files fail, and still one box is shown.
    const QStringList boxes = runDownloads({m_server.url("/a.xml"), m_server.url("/b.xml")},
                                           m_dir.filePath("blocker/definitions/"));
    QCOMPARE(boxes, QStringList{"Download Error: Error downloading selected definition(s).\n"
                                "Please check the directory's access rights."});
}

void tst_DefinitionDownloads::targetWithoutSeparator()
{
    m_server.answer("/a.xml", {200, definitionFile("a"), QByteArray()});
    QString folder = target();
    // Simply joining folder and name would now give "targeta.xml" next to the folder instead of
    // "a.xml" in it.
    folder.chop(1);
    QCOMPARE(runDownloads({m_server.url("/a.xml")}, folder), QStringList());
    QVERIFY(QFile::exists(target() + "a.xml"));
}

void tst_DefinitionDownloads::referencedDefinitions()
{
    // a refers to Other twice and to Known and Unlisted; b refers to Other too.
    m_server.answer("/a.xml", {200, definitionFile("A", "<IncludeRules context=\"##Other\"/>"
                                                        "<DetectChar context = \"Sub##Other\"/>"
                                                        "<IncludeRules context=\"##Known\"/>"
                                                        "<IncludeRules context=\"##Unlisted\"/>"),
                               QByteArray()});
    // The definition's name is what follows "##"; "#pop" in front of it is not part of the name.
    m_server.answer("/b.xml", {200, definitionFile("B", "<Int context=\"#pop##Other\"/>"),
                               QByteArray()});
    m_server.answer("/lib/other.xml", {200, definitionFile("Other", "<IncludeRules context=\"##A\"/>"),
                                       QByteArray()});
    m_server.answer("/known.xml", {200, definitionFile("Known"), QByteArray()});
    // Unlisted is missing here on purpose: a reference to a name that is not offered is passed
    // over without a box.
    offerList("<Definitions>"
              "<Definition name=\"Other\" url=\"" + m_server.base().toUtf8() + "/lib/other.xml\"/>"
              "<Definition name=\"Known\" url=\"" + m_server.base().toUtf8() + "/known.xml\"/>"
              "<Definition name=\"A\" url=\"" + m_server.base().toUtf8() + "/a.xml\"/>"
              "</Definitions>");

    const QStringList boxes = runDownloads({m_server.url("/a.xml"), m_server.url("/b.xml")},
                                           target(), {"Known"});
    QCOMPARE(boxes, QStringList());
    QCOMPARE(QDir(target()).entryList(QDir::Files, QDir::Name),
             QStringList({"a.xml", "b.xml", "other.xml"}));
    // Three references in two files lead to one fetch, as a name is scheduled once. The same rule
    // ends the circle: Other brings in A, and A's reference to Other starts nothing new.
    QCOMPARE(m_server.hits("/lib/other.xml"), 1);
    // Known is offered and referred to, but it was passed in as a known name.
    QCOMPARE(m_server.hits("/known.xml"), 0);
    // Other's reference back to A is a name the first pass did not schedule: fetched again.
    QCOMPARE(m_server.hits("/a.xml"), 2);
}

void tst_DefinitionDownloads::installedNamesAreNotFetched()
{
    Manager *manager = Manager::instance();
    // Registration ends with a signal, and the names of installed definitions are there only after
    // it.
    QSignalSpy registered(manager, &Manager::highlightingFilesRegistered);
    manager->registerHighlightingFiles();
    QVERIFY(registered.wait(10000));
    QVERIFY(!manager->definitionIdForName("Known").isEmpty());

    m_server.answer("/a.xml", {200, definitionFile("A", "<IncludeRules context=\"##Known\"/>"
                                                        "<IncludeRules context=\"##Other\"/>"),
                               QByteArray()});
    m_server.answer("/known.xml", {200, definitionFile("Known"), QByteArray()});
    m_server.answer("/other.xml", {200, definitionFile("Other"), QByteArray()});
    offerList("<Definitions>"
              "<Definition name=\"Known\" url=\"" + m_server.base().toUtf8() + "/known.xml\"/>"
              "<Definition name=\"Other\" url=\"" + m_server.base().toUtf8() + "/other.xml\"/>"
              "</Definitions>");
    // Unlike in referencedDefinitions(), no known names are passed. The Manager has to supply
    // Known from the definitions it has registered.
    manager->startDownloads({m_server.url("/a.xml")}, target());
    QVERIFY(manager->isDownloading());
    // Polls while the event loop runs, since the download moves on only there.
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isDownloading(), 20000);
    QCOMPARE(m_boxes, QStringList());
    QCOMPARE(m_server.hits("/other.xml"), 1);
    QCOMPARE(m_server.hits("/known.xml"), 0);
}

void tst_DefinitionDownloads::destroyedWhileServerTrickles()
{
    QThread serverThread;
    // Made without a parent, because moveToThread() refuses an object that has one.
    auto server = new TricklingServer;
    QVERIFY(server->listen(QHostAddress::LocalHost));
    // The port is read while the server still belongs to this thread.
    const QUrl url(QString("http://127.0.0.1:%1/slow.xml").arg(server->serverPort()));
    server->moveToThread(&serverThread);
    // The deletion is carried out in the server's own thread as that thread ends, together with
    // its sockets and timers.
    connect(&serverThread, &QThread::finished, server, &QObject::deleteLater);
    serverThread.start();

    // Quitting deletes the downloader; that must end the download, not wait for it.
    auto downloader = std::make_unique<MultiDefinitionDownloader>(target(), QStringList());
    downloader->start({url});
    QTRY_VERIFY_WITH_TIMEOUT(server->connections > 0, 20000);
    // Leaves time for about six bytes at 50 ms each, so the downloader is destroyed in the middle
    // of the body and not while it is still connecting.
    QTest::qWait(300);
    downloader.reset();
    // A download given up this way counts as no error: no box, and no partial file under the final
    // name.
    QCOMPARE(m_boxes, QStringList());
    QVERIFY(!QFile::exists(target() + "slow.xml"));

    // A QThread must not be destroyed while it runs, so the test waits for its end before
    // serverThread goes out of scope.
    serverThread.quit();
    serverThread.wait();
}

// A QCoreApplication is enough, since the presenter catches the error boxes before any widget is
// needed.
QTEST_GUILESS_MAIN(tst_DefinitionDownloads)

#include "tst_definitiondownloads.moc"
