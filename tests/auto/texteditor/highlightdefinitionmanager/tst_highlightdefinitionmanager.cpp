/*
 * Tests the generic highlighter's definition manager from outside: definition files are written to
 * a temporary user and fallback folder, the manager is told to register them, and its lookups,
 * loads and error messages are compared with expected values. Registration is asynchronous, so a
 * test writes its files first, then waits for the manager's signal, then asks. The manager is one
 * instance shared by all tests and keeps its last registration and cached definitions, while the
 * folders are emptied before every test row. A few tests bypass the manager's state and call the
 * metadata reader or the scanning class directly.
 */
#include <texteditor/filesizelimits.h>
#include <texteditor/generichighlighter/context.h>
#include <texteditor/generichighlighter/definitionmetadata.h>
#include <texteditor/generichighlighter/highlightersettings.h>
#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/manager.h>

#include <core/actionmanager/actionmanager.h>
#include <core/ioutputpane.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>

#include <QtTest>

#include <memory>

using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

// child inherits from p1 and p2 in that order, p1 from grand; the loop types
// name each other as parents.
static const char kTestTypes[] =
    "<?xml version=\"1.0\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-vt-grand\"><comment>g</comment></mime-type>\n"
    "  <mime-type type=\"application/x-vt-p1\"><comment>p1</comment>\n"
    "    <sub-class-of type=\"application/x-vt-grand\"/></mime-type>\n"
    "  <mime-type type=\"application/x-vt-p2\"><comment>p2</comment></mime-type>\n"
    "  <mime-type type=\"application/x-vt-child\"><comment>c</comment>\n"
    "    <sub-class-of type=\"application/x-vt-p1\"/>\n"
    "    <sub-class-of type=\"application/x-vt-p2\"/></mime-type>\n"
    "  <mime-type type=\"application/x-vt-loop-a\"><comment>a</comment>\n"
    "    <sub-class-of type=\"application/x-vt-loop-b\"/></mime-type>\n"
    "  <mime-type type=\"application/x-vt-loop-b\"><comment>b</comment>\n"
    "    <sub-class-of type=\"application/x-vt-loop-a\"/></mime-type>\n"
    "  <mime-type type=\"application/x-vt-none\"><comment>n</comment></mime-type>\n"
    "</mime-info>\n";

// The smallest definition these tests load: one context whose attribute names the single itemData.
// The arguments go in unescaped, so contextBody can carry rule elements, but a name holding a
// quote or an ampersand would break the XML. All five values go to one arg() call, so a percent
// sign in one of them is not taken as a placeholder for the next.
static QByteArray definitionText(const QString &name, const QString &mimeTypes = QString(),
                                 const QString &extensions = QString(), int priority = 0,
                                 const QString &contextBody = QString())
{
    return QString("<?xml version=\"1.0\"?>\n"
                   "<language name=\"%1\" version=\"1\" mimetype=\"%2\" extensions=\"%3\""
                   " priority=\"%4\">\n<highlighting>\n"
                   "<contexts><context name=\"Normal\" attribute=\"Normal Text\">%5</context>"
                   "</contexts>\n"
                   "<itemDatas><itemData name=\"Normal Text\" defStyleNum=\"dsNormal\"/>"
                   "</itemDatas>\n</highlighting>\n</language>\n")
        .arg(name, mimeTypes, extensions, QString::number(priority), contextBody)
        .toUtf8();
}

class tst_HighlightDefinitionManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // QtTest pairs the slots by name: the rows added in lookups_data() are fed one at a time to
    // lookups(), with init() run before each row.
    void lookups_data();
    void lookups();
    void readDefinitionMetaData_data();
    void readDefinitionMetaData();
    void metaDataEntityReferences_data();
    void metaDataEntityReferences();
    void requestsDuringScanCollapse();
    void definitionsAreCached();
    void unreadableFileIsTriedAgain();
    void failedDefinitionsAreCachedAsNull_data();
    void failedDefinitionsAreCachedAsNull();
    void referencesBetweenDefinitions();
    void hostileDefinitionFiles_data();
    void hostileDefinitionFiles();
    void searchPaths_data();
    void searchPaths();
    void emptySearchPathIsSkipped();

private:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // The helpers return bool instead of checking for themselves, because QVERIFY only leaves the
    // function it stands in. Wrapped in QVERIFY by the caller, a failure ends the test itself.
    bool writeFile(const QString &relative, const QByteArray &bytes) const;
    bool registerFiles() const;
    QStringList generalMessageLines() const;

    // Declared first and so destroyed last: the settings file and both definition folders live in
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<Core::MessageManager> m_messageManager;
    // Parent widget handed to the messages pane when its view is asked for.
    std::unique_ptr<QWidget> m_paneHost;
};

bool tst_HighlightDefinitionManager::writeFile(const QString &relative,
                                               const QByteArray &bytes) const
{
    // Truncating matters when a test replaces a file with shorter text. The folder must exist
    // already, as QFile creates none. The file is closed when the function returns, so a scan
    // started afterwards sees all the bytes.
    QFile file(path(relative));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

bool tst_HighlightDefinitionManager::registerFiles() const
{
    // The spy is connected before the request, so the signal cannot slip by between the two.
    // wait() runs the event loop until the signal arrives and gives false after 10 seconds. It
    // counts only signals that come while it waits.
    QSignalSpy spy(Manager::instance(), &Manager::highlightingFilesRegistered);
    Manager::instance()->registerHighlightingFiles();
    return spy.wait(10000);
}

QStringList tst_HighlightDefinitionManager::generalMessageLines() const
{
    const QList<Core::IOutputPane *> panes = PluginManager::objectsOfType<Core::IOutputPane>();
    if (panes.size() != 1)
        return {"<no pane>"};
    auto view = qobject_cast<Core::OutputWindow *>(panes.first()->outputWidget(m_paneHost.get()));
    if (!view)
        return {"<no view>"};
    // Skipping empty parts keeps a trailing line break from counting as a line, so the growth of
    // this list equals the number of messages, given that each fits on one line.
    return view->toPlainText().split('\n', Qt::SkipEmptyParts);
}

void tst_HighlightDefinitionManager::initTestCase()
{
    // Comes first, so that later queries for standard locations yield the test ones and not the
    // folders of the user running the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile("types.xml", kTestTypes));
    // The lookup rows depend on these types and their parents, so the file has to be written and
    // added before the first row runs.
    Utils::MimeDatabase::addMimeTypes(path("types.xml"));
    // Made once here: init() only empties these folders and writeFile() cannot create them.
    QVERIFY(QDir().mkpath(path("user")));
    QVERIFY(QDir().mkpath(path("fallback")));

    m_pluginManager.reset(new PluginManager);
    // Both folders are set and the fallback is switched on, so every registration in these tests
    // scans the two of them, the user folder first.
    auto settings = new QSettings(path("user.ini"), QSettings::IniFormat);
    settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath", path("user"));
    settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath", path("fallback"));
    settings->setValue("TextHighlighterSettings/UseFallbackLocation", true);
    PluginManager::setSettings(settings);

    // The messages pane registers its actions.
    m_actionManager.reset(new Core::ActionManager);
    m_paneHost.reset(new QWidget);
    m_messageManager.reset(new Core::MessageManager);
    Core::MessageManager::init();
}

void tst_HighlightDefinitionManager::cleanupTestCase()
{
    // Reverse order of creation: the message manager goes while the action manager that holds its
    // actions still exists. The plugin manager stays until the test object is destroyed.
    m_messageManager.reset();
    m_paneHost.reset();
    m_actionManager.reset();
}

// Runs before every test function and every data row. It clears the disk only: what the manager
// registered earlier stays in force until a test calls registerFiles() again.
void tst_HighlightDefinitionManager::init()
{
    for (const char *folder : {"user", "fallback"}) {
        QDir dir(path(folder));
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &file : files)
            QVERIFY(dir.remove(file));
    }
}

void tst_HighlightDefinitionManager::lookups_data()
{
    // Definitions: "file|name|mime types|extensions|priority"; the query is
    // "name:", "mime:", "file:" or "document:" followed by "mime|path".
    QTest::addColumn<QStringList>("definitions");
    QTest::addColumn<QString>("query");
    // Path relative to the temporary folder, or empty when no definition may be found.
    QTest::addColumn<QString>("expected");

    // By file name alone a.xml would come first, so this shows that folder order outranks file
    // order and that the first definition of a name wins.
    QTest::newRow("user-folder-first")
        << QStringList{"fallback/a.xml|L|||0", "user/b.xml|L|||0"} << "name:L" << "user/b.xml";
    // In plain character order B.xml would precede a.xml and win the name. Ignoring case, a.xml is
    // scanned first.
    QTest::newRow("names-ordered-without-case")
        << QStringList{"user/B.xml|L|||0", "user/a.xml|L|||0"} << "name:L" << "user/a.xml";
    // b.xml loses the name L to a.xml, and with it the claim on its MIME type, although no other
    // definition wants that type.
    QTest::newRow("loser-mime-types-not-registered")
        << QStringList{"user/a.xml|L|||0", "user/b.xml|L|application/x-vt-p2||0"}
        << "mime:application/x-vt-p2" << "";
    QTest::newRow("higher-priority-keeps-mime")
        << QStringList{"user/a.xml|A|application/x-vt-p2||5", "user/b.xml|B|application/x-vt-p2||1"}
        << "mime:application/x-vt-p2" << "user/a.xml";
    // The opposite of the rule for names: at equal priority the definition scanned later replaces
    // the earlier one, so the fallback folder wins here.
    QTest::newRow("equal-priority-later-scan-wins")
        << QStringList{"user/a.xml|A|application/x-vt-p2||3", "fallback/a.xml|B|application/x-vt-p2||3"}
        << "mime:application/x-vt-p2" << "fallback/a.xml";
    // The order of visits is child, p1, p2, grand, so P is met before G. Going depth first, p1
    // would lead to grand and G would win.
    QTest::newRow("parents-breadth-first")
        << QStringList{"user/g.xml|G|application/x-vt-grand||0", "user/p.xml|P|application/x-vt-p2||0"}
        << "mime:application/x-vt-child" << "user/p.xml";
    QTest::newRow("grand-parent")
        << QStringList{"user/g.xml|G|application/x-vt-grand||0"}
        << "mime:application/x-vt-child" << "user/g.xml";
    // The walk goes from loop-a to loop-b and back to loop-a. It has to notice the repeat and end
    // with no result, since neither type has a definition.
    QTest::newRow("parent-loop")
        << QStringList{"user/g.xml|G|application/x-vt-grand||0"}
        << "mime:application/x-vt-loop-a" << "";
    // The pattern does match x.neg. The priority of -1 alone keeps the definition out of lookups
    // by file name, while the next row still finds it by MIME type.
    QTest::newRow("negative-priority-never-by-name")
        << QStringList{"user/a.xml|A|application/x-vt-p2|*.neg|-1"} << "file:x.neg" << "";
    QTest::newRow("negative-priority-by-mime")
        << QStringList{"user/a.xml|A|application/x-vt-p2|*.neg|-1"}
        << "mime:application/x-vt-p2" << "user/a.xml";
    QTest::newRow("pattern-case-sensitive")
        << QStringList{"user/a.xml|A||*.C|0"} << "file:/src/x.c" << "";
    // The name x.C decides. The folder src.c, with its small letter, plays no part.
    QTest::newRow("pattern-matches-file-name")
        << QStringList{"user/a.xml|A||*.C|0"} << "file:/src.c/x.C" << "user/a.xml";
    // x.cpp begins with a match for *.c, which must not be enough. The second pattern matters too:
    // if both were joined into one alternation with anchors only at its outer ends, *.c would lose
    // its end anchor and match.
    QTest::newRow("pattern-matches-whole-name")
        << QStringList{"user/a.xml|A||*.c;b|0"} << "file:/src/x.cpp" << "";
    QTest::newRow("pattern-character-set")
        << QStringList{"user/a.xml|A||[ab].x;*.y|0"} << "file:b.x" << "user/a.xml";
    // The highest priority sits in the middle, so neither taking the first match nor taking the
    // last one would pass.
    QTest::newRow("higher-priority-by-name")
        << QStringList{"user/a.xml|A||*.h|1", "user/b.xml|B||*.h|3", "user/c.xml|C||*.h|2"}
        << "file:x.h" << "user/b.xml";
    // The MIME type picks A, and A's own pattern fits x.p, so A stays even though B fits as well
    // with priority 9 against 0.
    QTest::newRow("document-keeps-mime-choice-that-matches")
        << QStringList{"user/a.xml|A|application/x-vt-p2|*.p|0", "user/b.xml|B||*.p|9"}
        << "document:application/x-vt-p2|/d/x.p" << "user/a.xml";
    // A is picked by MIME type, but *.p does not fit x.q, so the lookup by name takes over and
    // gives B.
    QTest::newRow("document-name-beats-mime-choice-that-does-not-match")
        << QStringList{"user/a.xml|A|application/x-vt-p2|*.p|0", "user/b.xml|B||*.q|0"}
        << "document:application/x-vt-p2|/d/x.q" << "user/b.xml";
    QTest::newRow("document-without-mime-definition")
        << QStringList{"user/b.xml|B||*.q|0"} << "document:application/x-vt-none|x.q"
        << "user/b.xml";
    // With an empty path there is no name to test A's pattern against, and the choice by MIME type
    // stands.
    QTest::newRow("document-without-path")
        << QStringList{"user/a.xml|A|application/x-vt-p2|*.p|0"}
        << "document:application/x-vt-p2|" << "user/a.xml";
    QTest::newRow("document-nothing")
        << QStringList{"user/a.xml|A|application/x-vt-p2|*.p|0"}
        << "document:application/x-vt-none|x.q" << "";
}

void tst_HighlightDefinitionManager::lookups()
{
    QFETCH(QStringList, definitions);
    QFETCH(QString, query);
    QFETCH(QString, expected);

    for (const QString &definition : qAsConst(definitions)) {
        // split() keeps empty parts, so "user/a.xml|L|||0" gives five fields with two empty ones,
        // and the priority is at index 4.
        const QStringList fields = definition.split('|');
        QVERIFY(writeFile(fields[0], definitionText(fields[1], fields[2], fields[3],
                                                    fields[4].toInt())));
    }
    QVERIFY(registerFiles());

    Manager *manager = Manager::instance();
    Utils::MimeDatabase database;
    // Only the first colon separates: "file:/src/x.c" gives the kind "file" and the argument
    // "/src/x.c".
    const int colon = query.indexOf(':');
    const QString kind = query.left(colon);
    const QString argument = query.mid(colon + 1);
    QString id;
    if (kind == "name") {
        id = manager->definitionIdForName(argument);
    } else if (kind == "mime") {
        const Utils::MimeType type = database.mimeTypeForName(argument);
        // A misspelt type would find no definition, and a row that expects nothing would then pass
        // for the wrong reason.
        QVERIFY(type.isValid());
        id = manager->definitionIdForMimeType(type);
    } else if (kind == "file") {
        id = manager->definitionIdForFileName(argument);
    } else {
        const QStringList parts = argument.split('|');
        const Utils::MimeType type = database.mimeTypeForName(parts[0]);
        QVERIFY(type.isValid());
        id = manager->definitionIdForDocument(type, parts[1]);
    }
    // Ids are absolute file paths. The empty case is handled apart because path() of an empty
    // string is the temporary folder itself, not an empty string.
    QCOMPARE(id, expected.isEmpty() ? QString() : QFileInfo(path(expected)).absoluteFilePath());
}

void tst_HighlightDefinitionManager::readDefinitionMetaData_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected"); // name, version, priority, patterns, mime types

    // The doubled, leading and trailing semicolons must not produce empty patterns or MIME types.
    QTest::newRow("all-attributes")
        << QByteArray("<language name=\"N\" version=\"2.1\" priority=\"7\" extensions=\"*.a;;*.b;\""
                      " mimetype=\";text/x-a;text/x-b\"/>")
        << QStringList{"N", "2.1", "7", "*.a,*.b", "text/x-a,text/x-b"};
    QTest::newRow("priority-not-a-number")
        << QByteArray("<language name=\"N\" priority=\"high\"/>")
        << QStringList{"N", "", "0", "", ""};
    QTest::newRow("first-language-element-counts")
        << QByteArray("<x><language name=\"A\"/><language name=\"B\"/></x>")
        << QStringList{"A", "", "0", "", ""};
    // The element name has to match exactly. A readable file without a language element still
    // gives an object, with empty fields, whereas a file that cannot be opened gives null.
    QTest::newRow("no-language-element")
        << QByteArray("<languages name=\"A\"/>") << QStringList{"", "", "0", "", ""};
}

void tst_HighlightDefinitionManager::readDefinitionMetaData()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);

    QVERIFY(writeFile("user/meta.xml", text));
    const DefinitionMetaDataPtr metaData
        = Manager::readDefinitionMetaData(QFileInfo(path("user/meta.xml")));
    QVERIFY(metaData);
    const QStringList actual{metaData->name, metaData->version,
                             QString::number(metaData->priority), metaData->patterns.join(','),
                             metaData->mimeTypes.join(',')};
    QCOMPARE(actual, expected);
    // The file name and id are filled in only when a language element was found, so an empty id
    // tells callers that the file holds no definition.
    const bool found = !expected.first().isEmpty();
    QCOMPARE(metaData->fileName, found ? QString("meta.xml") : QString());
    QCOMPARE(metaData->id, found ? QFileInfo(path("user/meta.xml")).absoluteFilePath() : QString());

    // The user folder was emptied before this row, so the file does not exist.
    QVERIFY(!Manager::readDefinitionMetaData(QFileInfo(path("user/missing.xml"))));
}

void tst_HighlightDefinitionManager::metaDataEntityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

void tst_HighlightDefinitionManager::metaDataEntityReferences()
{
    QFETCH(int, references);

    // The entity references stand inside the name attribute, so the metadata reader has to expand
    // or refuse them before it can deliver a name.
    QVERIFY(writeFile("user/meta.xml",
                      TestLib::referringDocument("language", "<language name=\"", references,
                                                 "\"/>\n")));
    QString error;
    const DefinitionMetaDataPtr metaData
        = DefinitionMetaData::read(QFileInfo(path("user/meta.xml")), &error);
    // Up to the limit known to the test library the name must hold the full expansion, once per
    // reference. Beyond it there must be no object at all, and an error naming the file.
    if (TestLib::entityReferencesRefused(references)) {
        QVERIFY(!metaData);
        QCOMPARE(error, TestLib::entityReferencesRefusal(QFileInfo(path("user/meta.xml"))
                                                             .absoluteFilePath()));
        return;
    }
    QVERIFY(metaData);
    QCOMPARE(metaData->name, TestLib::referredEntityText().repeated(references));
    QCOMPARE(error, QString());
}

void tst_HighlightDefinitionManager::requestsDuringScanCollapse()
{
    // Enough files that the first scan is still running when the requests come.
    for (int i = 0; i < 3000; ++i)
        QVERIFY(writeFile(QString("fallback/f%1.xml").arg(i), definitionText(QString("F%1").arg(i))));
    QVERIFY(writeFile("user/old.xml", definitionText("Old")));
    QVERIFY(registerFiles());
    // Proves that Old is registered, so that its absence below comes from the new request.
    QVERIFY(!Manager::instance()->definitionIdForName("Old").isEmpty());

    QSignalSpy spy(Manager::instance(), &Manager::highlightingFilesRegistered);
    Manager::instance()->registerHighlightingFiles();
    // A request empties the lookup tables at once. While a scan runs, lookups find nothing rather
    // than results of the previous registration.
    QVERIFY(Manager::instance()->definitionIdForName("Old").isEmpty());
    for (int i = 0; i < 3; ++i)
        Manager::instance()->registerHighlightingFiles();
    // Only a scan that starts after the requests sees this file.
    QVERIFY(writeFile("user/late.xml", definitionText("Late")));

    // wait() returns at the first signal. The extra half second gives a surplus signal time to
    // show up, so a count of 1 means that four requests were answered by a single announcement.
    QVERIFY(spy.wait(20000));
    QTest::qWait(500);
    QCOMPARE(spy.count(), 1);
    // Late can only come from a scan begun after the repeated requests. F2999 is the last of the
    // files numbered from 0 and shows that this scan also covered the large folder.
    QVERIFY(!Manager::instance()->definitionIdForName("Late").isEmpty());
    QVERIFY(!Manager::instance()->definitionIdForName("F2999").isEmpty());
}

void tst_HighlightDefinitionManager::definitionsAreCached()
{
    QVERIFY(writeFile("user/a.xml", definitionText("A")));
    QVERIFY(registerFiles());
    Manager *manager = Manager::instance();
    const QString id = manager->definitionIdForName("A");

    QVERIFY(!manager->highlightDefinition(QString()));
    const QSharedPointer<HighlightDefinition> first = manager->highlightDefinition(id);
    QVERIFY(first);
    QVERIFY(first->isValid());
    QVERIFY(!manager->isLoadingDefinition(id));
    // Shared pointers compare by address, so this asks for the same object and not for an equal
    // one.
    QCOMPARE(manager->highlightDefinition(id), first);

    // A new registration reads the file again; the old definition stays usable.
    QVERIFY(registerFiles());
    const QSharedPointer<HighlightDefinition> second = manager->highlightDefinition(id);
    QVERIFY(second);
    // The test still holds first, so its memory cannot be reused and a different address does mean
    // a new object.
    QVERIFY(second != first);
    QVERIFY(first->isValid());
}

void tst_HighlightDefinitionManager::unreadableFileIsTriedAgain()
{
    // The id is built by hand because the file does not exist yet and could not be registered.
    // Loading takes the path alone.
    const QString id = QFileInfo(path("user/later.xml")).absoluteFilePath();
    // A file that cannot be opened leaves nothing in the cache, so the next call tries again
    // without a new registration. Files that open but fail to parse are treated differently, as
    // the next test shows.
    QVERIFY(!Manager::instance()->highlightDefinition(id));
    QVERIFY(writeFile("user/later.xml", definitionText("Later")));
    QVERIFY(Manager::instance()->highlightDefinition(id));
}

void tst_HighlightDefinitionManager::failedDefinitionsAreCachedAsNull_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    // The three opening tags take 21, 14 and 10 characters and the closing language tag 11, so the
    // mismatch is reported at its end, column 56.
    QTest::newRow("malformed-xml")
        << QByteArray("<language name=\"Bad\"><highlighting><contexts></language>")
        << "Generic highlighter error: tag mismatch (line 1, column 56)";
    // Well-formed XML this time: the load fails on the content, an itemData with an empty name.
    QTest::newRow("definition-error")
        << definitionText("Bad").replace("<itemData name=\"Normal Text\"", "<itemData name=\"\"")
        << "Generic highlighter error: Element name is empty.";
}

void tst_HighlightDefinitionManager::failedDefinitionsAreCachedAsNull()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);

    QVERIFY(writeFile("user/bad.xml", text));
    QVERIFY(registerFiles());
    Manager *manager = Manager::instance();
    const QString id = manager->definitionIdForName("Bad");
    // Even the malformed file gets an id, because the scan finds the name on the language element,
    // ahead of the mismatch.
    QVERIFY(!id.isEmpty());

    // The pane keeps the lines of earlier rows, so only those past this count belong to the load
    // below.
    const int before = generalMessageLines().size();
    QVERIFY(!manager->highlightDefinition(id));
    const QStringList written = generalMessageLines().mid(before);
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.first(), message);
    QVERIFY(!manager->isLoadingDefinition(id));

    // Cached: a repaired file counts only after the next registration.
    QVERIFY(writeFile("user/bad.xml", definitionText("Bad")));
    QVERIFY(!manager->highlightDefinition(id));
    // No second message: the null came from the cache and the file was not read again.
    QCOMPARE(generalMessageLines().size(), before + 1);
    QVERIFY(registerFiles());
    QVERIFY(manager->highlightDefinition(id));
}

void tst_HighlightDefinitionManager::referencesBetweenDefinitions()
{
    // A refers to B, B back to A and to itself: each is read once, without recursion.
    QVERIFY(writeFile("user/a.xml",
                      definitionText("A", {}, {}, 0, "<IncludeRules context=\"##B\"/>")));
    QVERIFY(writeFile("user/b.xml",
                      definitionText("B", {}, {}, 0,
                                     "<IncludeRules context=\"##A\"/>"
                                     "<IncludeRules context=\"##B\"/>"
                                     "<DetectChar char=\"b\" attribute=\"Normal Text\"/>")));
    QVERIFY(registerFiles());
    Manager *manager = Manager::instance();
    const QSharedPointer<HighlightDefinition> a = manager->highlightDefinition(
        manager->definitionIdForName("A"));
    QVERIFY(a);
    QVERIFY(a->isValid());
    // B was read while A was and is cached from then on.
    QVERIFY(QFile::remove(path("user/b.xml")));
    const QSharedPointer<HighlightDefinition> b = manager->highlightDefinition(
        manager->definitionIdForName("B"));
    QVERIFY(b);
    // Its references back to A and to itself were skipped: only its own rule is left.
    QCOMPARE(b->initialContext()->rules().size(), 1);
    QCOMPARE(manager->highlightDefinition(manager->definitionIdForName("B")), b);
    // Loading marks must be cleared even when definitions refer to each other, or a later
    // reference to A or B would be taken for a loop and skipped.
    QVERIFY(!manager->isLoadingDefinition(manager->definitionIdForName("A")));
    QVERIFY(!manager->isLoadingDefinition(manager->definitionIdForName("B")));
}

void tst_HighlightDefinitionManager::hostileDefinitionFiles_data()
{
    TestLib::addHostileFileRows();
}

// Neither the scan on its thread nor a load on the GUI thread waits on the
// file or reads past the limit; the load says why it failed.
void tst_HighlightDefinitionManager::hostileDefinitionFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    QVERIFY(writeFile("user/good.xml", definitionText("Good")));
    // The data tag names the file, so every row works on a path of its own.
    const QString id = QFileInfo(path(QString("user/%1.xml").arg(QTest::currentDataTag())))
                           .absoluteFilePath();
    // The folder's clean-up lists regular files only.
    const auto remove = qScopeGuard([id] { QFile::remove(id); });
    // One byte over the limit is the smallest size that must be refused.
    TestLib::HostileFileMaker maker(kind, id, MaxDefinitionFileSize + 1);
    QVERIFY(maker.ok());

    const DefinitionMetaDataPtr metaData = Manager::readDefinitionMetaData(QFileInfo(id));
    // Either outcome keeps the file out of the lookups: no object, or one without a name.
    QVERIFY(!metaData || metaData->name.isEmpty());
    QVERIFY(registerFiles());
    // Good lies in the same folder, so finding it shows that the scan got past the other file and
    // finished.
    QVERIFY(!Manager::instance()->definitionIdForName("Good").isEmpty());

    const int before = generalMessageLines().size();
    QVERIFY(!Manager::instance()->highlightDefinition(id));
    const QStringList written = generalMessageLines().mid(before);
    QCOMPARE(written.size(), 1);
    // The growing file is checked for a single message but not for its wording. For the remaining
    // kinds the load must refuse to open the file at all.
    if (kind == TestLib::HostileFile::Sparse) {
        QCOMPARE(written.first(),
                 QString("Generic highlighter error: Cannot read %1: it is larger than %2 bytes")
                     .arg(id).arg(MaxDefinitionFileSize));
    } else if (kind != TestLib::HostileFile::Growing) {
        QCOMPARE(written.first(), QString("Generic highlighter error: Cannot open %1 for reading: "
                                          "it is not a regular file").arg(id));
    }
}

void tst_HighlightDefinitionManager::searchPaths_data()
{
    QTest::addColumn<bool>("useFallback");
    QTest::addColumn<QStringList>("expected");

    // The order of the list matters as well, since the first folder wins when a name occurs in
    // both.
    QTest::newRow("with-fallback") << true << QStringList{"/u", "/f"};
    QTest::newRow("without-fallback") << false << QStringList{"/u"};
}

void tst_HighlightDefinitionManager::searchPaths()
{
    QFETCH(bool, useFallback);
    QFETCH(QStringList, expected);
    TextEditor::HighlighterSettings settings;
    settings.setDefinitionFilesPath("/u");
    settings.setFallbackDefinitionFilesPath("/f");
    settings.setUseFallbackLocation(useFallback);
    QCOMPARE(ManagerProcessor::searchPaths(settings), expected);
}

void tst_HighlightDefinitionManager::emptySearchPathIsSkipped()
{
    // An empty path is no folder; read as one it would be the working directory.
    QVERIFY(QDir().mkpath(path("work")));
    QVERIFY(writeFile("work/w.xml", definitionText("W")));
    QVERIFY(writeFile("fallback/f.xml", definitionText("F")));
    // The working directory belongs to the whole process. It is put back before the results are
    // compared, so a failed comparison cannot leave later tests in the wrong folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path("work")));
    // Driving the future by hand lets collect() run on this thread, without the manager or an
    // event loop. It is marked finished before the results are read, so reading them does not
    // wait.
    QFutureInterface<Manager::RegisterData> future;
    future.reportStarted();
    ManagerProcessor({QString(), path("fallback")}).collect(future);
    future.reportFinished();
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(future.future().resultCount(), 1);
    // Had the empty path been read as the working directory, W from w.xml would be listed beside
    // F.
    QCOMPARE(future.future().result().idsByName.keys(), QStringList{"F"});
}

// The messages pane and its host are widgets, so the test needs the full application object that
// this macro creates, not the one of QTEST_GUILESS_MAIN.
QTEST_MAIN(tst_HighlightDefinitionManager)

#include "tst_highlightdefinitionmanager.moc"
