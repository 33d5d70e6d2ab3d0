/*
 * Tests the locator filter that finds help keywords: which keywords match and in what order, when
 * an earlier result is used again, and what choosing a keyword signals. The help files are built
 * once, and each data row registers copies of them in a collection of its own. A search is
 * prepared on the test's thread and matched on another, while the test handles events. To tell a
 * cached result from a fresh one, tests write a keyword into a registered copy between two
 * searches and look whether it turns up.
 */
#include <auto/help/qchbuilder.h>
#include <core/helpmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <help/helpindexfilter.h>
#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <help/qhelpdbreader.h>

#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <algorithm>
#include <memory>

using namespace Core;
using Help::Internal::HelpIndexFilter;
using ExtensionSystem::PluginManager;

class tst_HelpIndexFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void matches_data();
    void matches();
    void shortTextsReadAFewRowsPerFile_data();
    void shortTextsReadAFewRowsPerFile();
    void cacheAndRereading_data();
    void cacheAndRereading();
    void cancelledSearchKeepsCache_data();
    void cancelledSearchKeepsCache();
    void accept_data();
    void accept();
    void noHelpFiles();
    void hostileHelpFiles_data();
    void hostileHelpFiles();

private:
    QString makeQch(const QString &name, const QStringList &keywords);
    void registerFiles(const QStringList &names);
    void addKeyword(const QString &name, const QString &keyword);
    QStringList search(HelpIndexFilter &filter, const QString &text, bool cancelled = false);

    PluginManager *m_pluginManager = nullptr;
    QScopedPointer<QTemporaryDir> m_dir;
    // Has to be created after the settings are in place and destroyed before they are taken away,
    // as init() and cleanup() do.
    std::unique_ptr<HelpManager> m_manager;
    // From the short name, such as "named", to the help file built for it. These files are copied
    // and not changed.
    QHash<QString, QString> m_files;
    // Folder of the current data row, with its settings and its copies of the help files.
    QString m_runDir;
};

// Keywords "name" or "name#anchor"; all point into index.html.
QString tst_HelpIndexFilter::makeQch(const QString &name, const QStringList &keywords)
{
    QString entries;
    for (const QString &keyword : keywords) {
        // "QString#one" gives the name "QString" and the reference "index.html#one"; without a "#"
        // the anchor is empty and the reference is the plain page.
        const QString text = keyword.section(QLatin1Char('#'), 0, 0);
        const QString anchor = keyword.section(QLatin1Char('#'), 1);
        entries += QString("<keyword name=\"%1\" ref=\"index.html%2\"/>\n")
                .arg(text.toHtmlEscaped(), anchor.isEmpty() ? QString() : "#" + anchor);
    }
    // Name and entries go in with one arg() call, so a percent sign within a keyword is not taken
    // for a place marker.
    const QString project = QString(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>org.example.%1</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <filterSection>\n"
        "    <keywords>\n%2</keywords>\n"
        "    <files><file>index.html</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n").arg(name, entries);
    return QchBuilder::generate(m_dir->path(), name, {
        {"doc.qhp", project.toUtf8()},
        {"index.html", "<html><head><title>Page " + name.toUtf8() + "</title></head></html>"}});
}

void tst_HelpIndexFilter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    m_pluginManager = new PluginManager;
    // Lets the signal spy in accept() record the map of links that linksActivated carries.
    qRegisterMetaType<QMap<QString, QUrl>>();

    // Built once; each test registers the ones it needs in a fresh collection.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QStringList many;
    // Gives kw000 to kw249. The numbers are padded to three digits, so the order of the text is
    // that of the numbers, and "kw1" starts exactly the 100 keywords kw100 to kw199.
    for (int i = 0; i < 250; ++i)
        many << QString("kw%1").arg(i, 3, 10, QLatin1Char('0'));
    // "named" holds pairs that differ only in case and names with SQL's special characters. "more"
    // has "QString" under two anchors, so one keyword leads to several pages.
    const QHash<QString, QStringList> files{
        {"named", {"QString", "qstring", "QStringList", "QStringView", "toQString", "String",
                   "string", "Qt", "qt", "it's", "50% off", "500 items", "a_b", "axb"}},
        {"more", {"QString#one", "QString#two", "bOnly#b"}},
        {"many", many}};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString qch = makeQch(it.key(), it.value());
        QVERIFY(!qch.isEmpty());
        m_files.insert(it.key(), qch);
    }
}

void tst_HelpIndexFilter::cleanupTestCase()
{
    delete m_pluginManager;
}

void tst_HelpIndexFilter::init()
{
    // Qt Test calls init() for each data row, so the number gives every row an unused folder.
    static int run = 0;
    m_runDir = m_dir->filePath(QString("run%1").arg(++run));
    QVERIFY(QDir().mkpath(m_runDir));
    // Comes before the help manager, which derives the place of its collection from these
    // settings.
    PluginManager::setSettings(new QSettings(m_runDir + "/config/Vortane.ini",
                                             QSettings::IniFormat));
    m_manager.reset(new HelpManager);
    HelpManager::setupHelpManager();
}

void tst_HelpIndexFilter::cleanup()
{
    // Undoes init() in reverse order.
    m_manager.reset();
    PluginManager::setSettings(nullptr);
}

// The help files are built once; each test registers copies it may change.
void tst_HelpIndexFilter::registerFiles(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names) {
        paths << m_runDir + "/" + name + ".qch";
        QVERIFY(QFile::copy(m_files.value(name), paths.last()));
    }
    HelpManager::registerUserDocumentation(paths);
    // Each file has a namespace of its own, so fewer namespaces than names would mean that a file
    // was not registered.
    QCOMPARE(HelpManager::registeredNamespaces().size(), names.size());
}

void tst_HelpIndexFilter::addKeyword(const QString &name, const QString &keyword)
{
    Utils::SqliteDatabase db;
    // Opens the registered copy for writing, not the file it was copied from.
    QVERIFY(db.open(HelpManager::fileFromNamespace("org.example." + name), false));
    // Takes namespace and page from a row that is already there, so the new keyword is complete
    // enough to be found; without such a row nothing would be inserted.
    Utils::SqliteStatement insert(db, "INSERT INTO IndexTable (Name, NamespaceId, FileId) "
                                      "SELECT ?, NamespaceId, FileId FROM IndexTable LIMIT 1");
    insert.bindText(0, keyword);
    QVERIFY(insert.stepDone());
}

// Searches as the locator does: prepared on this thread, matched on another
// while this one keeps handling events.
QStringList tst_HelpIndexFilter::search(HelpIndexFilter &filter, const QString &text,
                                        bool cancelled)
{
    filter.prepareSearch(text);
    // The filter is captured by reference, which holds because the loop below does not go on
    // before the other thread is done.
    QFuture<QList<LocatorFilterEntry>> result = QtConcurrent::run([&filter, text, cancelled] {
        QFutureInterface<LocatorFilterEntry> future;
        future.reportStarted();
        // Cancelled before the matching starts, so the outcome does not depend on timing.
        if (cancelled)
            future.cancel();
        return filter.matchesFor(future, text);
    });
    // Waiting for the result without handling events would stall anything the matching thread
    // needs from this one.
    while (!result.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QStringList names;
    for (const LocatorFilterEntry &entry : result.result()) {
        names << entry.displayName;
        // An entry needs only its name and its filter. One with anything more adds a text that no
        // test expects, so the comparison in the caller fails.
        if (entry.filter != &filter || entry.internalData.isValid() || !entry.extraInfo.isEmpty())
            names << "<bad entry>";
    }
    return names;
}

void tst_HelpIndexFilter::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("prefixed");
    QTest::addColumn<QStringList>("contained");

    // Small letters ignore case. In the order of the results capitals come before small letters,
    // which puts "qstring" behind "QStringView".
    QTest::newRow("lower-case-ignores-case")
        << "qstr" << QStringList{"QString", "QStringList", "QStringView", "qstring"}
        << QStringList{"toQString"};
    QTest::newRow("capital-is-case-sensitive")
        << "QString" << QStringList{"QString", "QStringList", "QStringView"}
        << QStringList{"toQString"};
    QTest::newRow("prefix-before-contained")
        << "str" << QStringList{"String", "string"}
        << QStringList{"QString", "QStringList", "QStringView", "qstring", "toQString"};
    QTest::newRow("capitals-sort-first") << "qt" << QStringList{"Qt", "qt"} << QStringList();
    QTest::newRow("quote") << "it's" << QStringList{"it's"} << QStringList();
    // Taken as a LIKE pattern, "50%" would find "500 items" as well.
    QTest::newRow("percent-is-no-wildcard") << "50%" << QStringList{"50% off"} << QStringList();
    // Taken as a LIKE pattern, "a_b" would find "axb" as well.
    QTest::newRow("underscore-is-no-wildcard") << "a_b" << QStringList{"a_b"} << QStringList();
    QTest::newRow("in-two-files-once") << "bonly" << QStringList{"bOnly"} << QStringList();
    QTest::newRow("nothing") << "zzz" << QStringList() << QStringList();
}

void tst_HelpIndexFilter::matches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, prefixed);
    QFETCH(QStringList, contained);

    registerFiles({"named", "more"});
    HelpIndexFilter filter;
    const QStringList found = search(filter, text);
    // Keywords that start with the text come first and in a fixed order, so this part is compared
    // as it is.
    QCOMPARE(found.mid(0, prefixed.size()), prefixed);
    // The keywords that merely contain the text come in no set order.
    QStringList rest = found.mid(prefixed.size());
    rest.sort();
    QCOMPARE(rest, contained);
    // QString is in both files, and twice in one of them.
    QCOMPARE(search(filter, "QString").count("QString"), 1);
}

void tst_HelpIndexFilter::shortTextsReadAFewRowsPerFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hits");

    // An empty text gives at most 200 keywords of a file: 200 of the 250 in "many", and from
    // "more" its 2 different ones, "QString" and "bOnly".
    QTest::newRow("empty") << "" << 200 + 2;
    // One character is limited like the empty text; "more" has no keyword with a "k".
    QTest::newRow("one-character") << "k" << 200;
    // From two characters on the limit no longer shows: all 250 keywords are found.
    QTest::newRow("two-characters") << "kw" << 250;
    QTest::newRow("narrower") << "kw1" << 100;
}

void tst_HelpIndexFilter::shortTextsReadAFewRowsPerFile()
{
    QFETCH(QString, text);
    QFETCH(int, hits);

    registerFiles({"many", "more"});
    HelpIndexFilter filter;
    const QStringList found = search(filter, text);
    QCOMPARE(found.size(), hits);
    // All of them start with the text.
    QVERIFY(std::is_sorted(found.cbegin(), found.cend()));
}

void tst_HelpIndexFilter::cacheAndRereading_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("reread");

    // "qstr" extends "qs", so its matches are among those already found and no file is read.
    QTest::newRow("extended-from-cache") << "qs" << "qstr" << "" << false;
    QTest::newRow("same-text-from-cache") << "qstr" << "qstr" << "" << false;
    // What one character finds may be cut short, as the row limit above shows, so it cannot be
    // narrowed to a longer text.
    QTest::newRow("after-one-character") << "q" << "qstr" << "" << true;
    // The same letters, but the capitals make the search respect case, so the earlier result is
    // not used.
    QTest::newRow("capitals-reread") << "qstring" << "QString" << "" << true;
    // "str" also matches keywords such as "String", which a search for "qstr" does not find.
    QTest::newRow("not-extended") << "qstr" << "str" << "" << true;
    QTest::newRow("documentation-changed") << "qs" << "qstr" << "documentationChanged" << true;
    QTest::newRow("collection-changed") << "qs" << "qstr" << "collectionFileChanged" << true;
    QTest::newRow("setup-finished") << "qs" << "qstr" << "setupFinished" << true;
    QTest::newRow("locator-refresh") << "qs" << "qstr" << "refresh" << true;
}

void tst_HelpIndexFilter::cacheAndRereading()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, between);
    QFETCH(bool, reread);

    registerFiles({"named"});
    HelpIndexFilter filter;
    // Fills the cache, and shows that the first search worked before anything is changed.
    QVERIFY(search(filter, first).contains("QString"));
    // Only a search that reads the files again sees it.
    addKeyword("named", "QStringNew");

    if (between == "documentationChanged") {
        // Only the signal is sent and the registration stays as it was, so rereading can come from
        // nothing but the signal.
        emit m_manager->documentationChanged();
    } else if (between == "collectionFileChanged") {
        emit m_manager->collectionFileChanged();
    } else if (between == "setupFinished") {
        emit m_manager->setupFinished();
    } else if (between == "refresh") {
        // Run on another thread, as the locator does with a refresh.
        QFuture<void> refreshed = QtConcurrent::run([&filter] {
            QFutureInterface<void> future;
            filter.refresh(future);
        });
        refreshed.waitForFinished();
    }
    const QStringList found = search(filter, second);
    // A keyword from before has to be found either way. "QString" respects case and so cannot find
    // "qstring".
    QVERIFY(found.contains(second == "QString" ? "QString" : "qstring"));
    // "QStringNew" matches every second text, so it is absent only where the cache was used.
    QCOMPARE(found.contains("QStringNew"), reread);
}

void tst_HelpIndexFilter::cancelledSearchKeepsCache_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("found");

    // Would reread if the cancelled text had become the cached one.
    QTest::newRow("shorter-than-cancelled") << "qstrin"
        << QStringList{"QString", "QStringList", "QStringView", "qstring", "toQString"};
    // Would come from an emptied cache.
    QTest::newRow("longer-than-cancelled") << "qstringl" << QStringList{"QStringList"};
}

void tst_HelpIndexFilter::cancelledSearchKeepsCache()
{
    QFETCH(QString, next);
    QFETCH(QStringList, found);

    registerFiles({"named"});
    HelpIndexFilter filter;
    QVERIFY(search(filter, "qstr").contains("QStringList"));
    // The cancelled search gives nothing, and must leave both the cached text "qstr" and its
    // matches in place.
    QCOMPARE(search(filter, "qstring", true), QStringList());
    addKeyword("named", "QStringNew");
    // "qstrin" extends "qstr" but not the cancelled "qstring". From the kept cache it gives five
    // names; a reread would add "QStringNew" as a sixth.
    QCOMPARE(search(filter, next), found);
}

void tst_HelpIndexFilter::accept_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<bool>("single");

    QTest::newRow("one-page") << "bOnly" << QStringList{"qthelp://org.example.more/doc/index.html#b"}
        << true;
    QTest::newRow("pages-in-two-files") << "QString"
        << QStringList{"qthelp://org.example.more/doc/index.html#one",
                       "qthelp://org.example.more/doc/index.html#two",
                       "qthelp://org.example.named/doc/index.html"} << false;
    // A keyword without pages takes the way of several pages, with an empty map.
    QTest::newRow("no-longer-there") << "gone" << QStringList() << false;
}

void tst_HelpIndexFilter::accept()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, links);
    QFETCH(bool, single);

    registerFiles({"named", "more"});
    HelpIndexFilter filter;
    QSignalSpy one(&filter, &HelpIndexFilter::linkActivated);
    QSignalSpy several(&filter, &HelpIndexFilter::linksActivated);
    // Only the name is given, so the filter has to look up the pages itself when the entry is
    // accepted.
    filter.accept(LocatorFilterEntry(&filter, keyword, QVariant()));

    // Exactly one of the two signals is sent: the first for a single page, the second for none or
    // several.
    QCOMPARE(one.count(), single ? 1 : 0);
    QCOMPARE(several.count(), single ? 0 : 1);
    QStringList urls;
    if (single) {
        urls << one.first().first().toUrl().toString();
    } else {
        const auto map = several.first().first().value<QMap<QString, QUrl>>();
        for (const QUrl &url : map)
            urls << url.toString();
        QCOMPARE(several.first().at(1).toString(), keyword);
    }
    // The map is ordered by its keys, not by the addresses, so they are sorted to match the row.
    urls.sort();
    QCOMPARE(urls, links);
}

void tst_HelpIndexFilter::noHelpFiles()
{
    HelpIndexFilter filter;
    QCOMPARE(search(filter, ""), QStringList());
    QCOMPARE(search(filter, "qstr"), QStringList());
    QCOMPARE(filter.id(), Id("HelpIndexFilter"));
    QCOMPARE(filter.shortcutString(), QString("?"));
    QVERIFY(!filter.isIncludedByDefault());
}

void tst_HelpIndexFilter::hostileHelpFiles_data()
{
    TestLib::addHostileFileRows();
    // Needs a kind because the test fetches one, but is told from the other rows by its tag.
    QTest::newRow("help-file-padded-past-limit") << TestLib::HostileFile::Sparse;
}

// A registered help file replaced by one of these gives no keywords and no
// wait; the locator has nowhere to say why. A real help file padded past the
// limit is refused too, though SQLite would read it.
void tst_HelpIndexFilter::hostileHelpFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString path = m_runDir + "/hostile.qch";
    // Declared outside the branch, so that the maker lives until the search is over.
    std::unique_ptr<TestLib::HostileFileMaker> maker;
    if (QByteArray(QTest::currentDataTag()) == "help-file-padded-past-limit") {
        QVERIFY(QFile::copy(m_files.value("named"), path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // One byte past the limit is enough; the database at the start of the file stays whole.
        QVERIFY(file.resize(QHelpDBReader::maxFileSize + 1));
    } else {
        // A growing file stays under the limit: it is read, and is no database.
        const qint64 size = kind == TestLib::HostileFile::Growing ? qint64(8 << 20)
                                                                  : QHelpDBReader::maxFileSize + 1;
        maker = std::make_unique<TestLib::HostileFileMaker>(kind, path, size, 4096);
        QVERIFY(maker->ok());
    }
    HelpIndexFilter filter;
    // Called with the path itself, so neither a registration nor the cache has a part in the
    // result.
    QVERIFY(filter.searchMatches(path, "QString", 10).isEmpty());
}

QTEST_MAIN(tst_HelpIndexFilter)

#include "tst_helpindexfilter.moc"
