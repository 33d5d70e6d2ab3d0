/*
 * Exercises the snippets collection against real files in a temporary folder: loading, sorting,
 * editing, saving, refusal of broken or hostile files, and reading from a second thread. Providers
 * for the groups "Text" and "C++" are registered once, and before each test row init() picks a
 * fresh case folder, which the folder helpers and makeCollection() then use. A typical test writes
 * XML there, lets a collection load it, edits it through row numbers, and compares the rows as the
 * short strings made by describe(). Tests that save look at the file's text or at a second
 * collection loaded from it, so that disk and memory are both checked. Calling makeCollection()
 * again within one test builds on the files that earlier calls left behind.
 */
#include <texteditor/filesizelimits.h>
#include <texteditor/snippets/isnippetprovider.h>
#include <texteditor/snippets/snippetscollection.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/hostilefiles.h>
#include <testlib/oddxmlcharacters.h>

#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

namespace {

// The least a provider can be: it names a group, which is what the collection needs in order to
// accept snippets for it. The group id doubles as display name, and decorating an editor does
// nothing, as no editor is opened here.
class TestSnippetProvider : public ISnippetProvider
{
public:
    explicit TestSnippetProvider(const QString &groupId) : m_groupId(groupId) {}

    QString groupId() const override { return m_groupId; }
    QString displayName() const override { return m_groupId; }
    void decorateEditor(TextEditorWidget *) const override {}

private:
    QString m_groupId;
};

// One snippet element as the files hold it; extra carries further attributes.
QString snippetXml(const QString &group, const QString &trigger, const QString &id,
                   const QString &content, const QString &extra = QString())
{
    // All values go in through one arg() call, so a "%1" inside a snippet's content is not taken
    // for a placeholder. Nothing is escaped: callers pass XML, which lets them put entities, CDATA
    // or nested elements into the content but obliges them to write "&lt;" for a plain "<".
    return QString("<snippet group=\"%1\" trigger=\"%2\" id=\"%3\"%4>%5</snippet>\n")
        .arg(group, trigger, id, extra.isEmpty() ? QString() : " " + extra, content);
}

QString snippetsXml(const QString &elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<snippets>\n" + elements + "</snippets>\n";
}

// Creates the folder on the way, so a test can write into the user folder before anything else has
// made it. Existing contents are replaced, which is how a later makeCollection() call swaps one
// file for another.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(contents) == contents.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so comparisons should
// be against contents that are not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first rows of a group as "[-]trigger complement=content[*]": "-" for
// rows of the removed section, "*" for modified snippets.
QStringList describe(const SnippetsCollection &collection, const QString &groupId, int rows)
{
    // Rows run through the active snippets first and the removed ones after them. With two active
    // snippets, row 2 is the first removed one and a built-in "beta" with content "b" becomes
    // "-beta =b"; the blank stays even when the complement is empty. The caller must not ask for
    // more rows than the group holds, removed ones included.
    QStringList lines;
    const int active = collection.activeSnippetCount(groupId);
    for (int row = 0; row < rows; ++row) {
        const Snippet &s = collection.snippet(row, groupId);
        lines << QString("%1%2 %3=%4%5").arg(row >= active ? "-" : "", s.trigger(),
                                            s.complement(), s.content(),
                                            s.isModified() ? "*" : "");
    }
    return lines;
}

// Derives the expected active count from the expected rows, so a data row need not state it twice.
// A trigger that itself began with "-" would be counted as removed.
int activeRows(const QStringList &described)
{
    return int(std::count_if(described.cbegin(), described.cend(),
                             [](const QString &line) { return !line.startsWith('-'); }));
}

// Warnings that pass while it lives.
class WarningCollector
{
public:
    // Clears what an earlier collector left before the handler goes in. As the list is shared, two
    // collectors must not overlap: the second would empty the list of the first.
    WarningCollector() { s_warnings.clear(); m_previous = qInstallMessageHandler(handler); }
    // Puts back the handler found at construction, so test output after the scope is reported as
    // usual, also when a failing check returns early.
    ~WarningCollector() { qInstallMessageHandler(m_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    // While installed, this takes the place of the normal handler: warnings are kept in the list
    // instead of printed, and messages of other types are dropped.
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            s_warnings.append(message);
    }

    // Static because Qt takes a plain function pointer as message handler, which has no object to
    // store into.
    static QStringList s_warnings;
    QtMessageHandler m_previous;
};

QStringList WarningCollector::s_warnings;

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in "_data" fills
// the table for the slot of the same name, and init() runs before each row of it, so rows never
// see one another's files.
class tst_SnippetsCollection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loading_data();
    void loading();
    void groupsInProviderOrder();
    void order_data();
    void order();
    void replacement_data();
    void replacement();
    void contentChangeKeepsRow();
    void removeAndRestore();
    void builtInOriginal();
    void resetGroupShowsEveryBuiltIn();
    void saveWritesChangesOnly();
    void saveOddCharacters_data();
    void saveOddCharacters();
    void saveKeepsUnflaggedOverride_data();
    void saveKeepsUnflaggedOverride();
    void saveKeepsUnreadUserFile_data();
    void saveKeepsUnreadUserFile();
    void saveCannotCreateFolder();
    void saveFileFails_data();
    void saveFileFails();
    void installedFiles();
    void readsRaceWrites();
    void manyEntityReferencesRefused();
    void hostileUserFile_data();
    void hostileUserFile();

private:
    // Writes the given files, then loads them. An empty argument writes nothing and deletes
    // nothing, so makeCollection(QString()) loads whatever the case folder already holds, for
    // example a file just saved.
    std::unique_ptr<SnippetsCollection> makeCollection(const QString &userXml,
                                                       const QString &builtInA = QString(),
                                                       const QString &builtInB = QString());
    // Both folder names end in a slash, since file names are appended to them directly.
    QString builtInFolder() const { return m_case + "/builtin/"; }
    QString userFolder() const { return m_case + "/user/snippets/"; }

    QTemporaryDir m_dir;
    // Folder of the current test row, set by init(); the folder helpers are meaningless before
    // that.
    QString m_case;
    std::unique_ptr<PluginManager> m_pluginManager;
    // Owned by the test: the plugin manager's object pool holds them between initTestCase() and
    // cleanupTestCase(), and they are deleted here only after leaving it.
    QList<TestSnippetProvider *> m_providers;
};

void tst_SnippetsCollection::initTestCase()
{
    // Sends the standard user locations to test folders, so that the user's own settings and
    // snippets stay out of the tests. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    // Trigger order follows the user's collation; make it one we know.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // If this fails, Qt Test runs none of the test functions, so none of them works on paths below
    // a folder that does not exist.
    QVERIFY(m_dir.isValid());
    // Must exist before the static calls below, which work on this one instance.
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    // The order counts: groupsInProviderOrder() expects "Text" at index 0 and "C++" at index 1
    // because they are registered in this order.
    for (const char *group : {"Text", "C++"}) {
        m_providers.append(new TestSnippetProvider(QString::fromLatin1(group)));
        PluginManager::addObject(m_providers.last());
    }
}

void tst_SnippetsCollection::cleanupTestCase()
{
    // Each provider leaves the object pool before it is deleted; the other way round the pool
    // would hold a dangling pointer for a moment.
    for (TestSnippetProvider *provider : qAsConst(m_providers)) {
        PluginManager::removeObject(provider);
        delete provider;
    }
}

void tst_SnippetsCollection::init()
{
    // Gives names such as "loading-no-files". A test without data has no tag, and its null pointer
    // becomes an empty string, as in "removeAndRestore-".
    m_case = m_dir.filePath(QString("%1-%2").arg(QTest::currentTestFunction(),
                                                 QTest::currentDataTag()));
    // Only the built-in folder is made here. The user folder appears when a test writes into it or
    // a save creates it, so saving into a missing folder is covered too.
    QVERIFY(QDir().mkpath(builtInFolder()));
}

std::unique_ptr<SnippetsCollection>
tst_SnippetsCollection::makeCollection(const QString &userXml, const QString &builtInA,
                                       const QString &builtInB)
{
    if (!builtInA.isEmpty())
        writeFile(builtInFolder() + "a.xml", builtInA.toUtf8());
    // The capital letter is deliberate input for file ordering: by character code "B.xml" would
    // come before "a.xml", while the row "later-file-wins" expects it to be read after it.
    if (!builtInB.isEmpty())
        writeFile(builtInFolder() + "B.xml", builtInB.toUtf8());
    if (!userXml.isEmpty())
        writeFile(userFolder() + "snippets.xml", userXml.toUtf8());
    auto collection = std::make_unique<SnippetsCollection>(builtInFolder(), userFolder());
    // Has to follow both the writing of the files and the registration of the providers: the
    // groups come from the providers, and snippets of groups unknown at this point are left out of
    // the rows.
    collection->identifyGroups();
    return collection;
}

// Up to two built-in files and one user file go in; the expected rows of both groups come out, in
// the notation of describe(), with the number of warnings that loading gives. An empty file column
// means that the file does not exist.
void tst_SnippetsCollection::loading_data()
{
    QTest::addColumn<QString>("builtInA");
    QTest::addColumn<QString>("builtInB");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QStringList>("cpp");
    QTest::addColumn<int>("warnings");

    // Base for the rows about user entries: ids "t1" and "t2" are what a user entry must repeat to
    // take the place of one of these.
    const QString twoBuiltIns = snippetsXml(snippetXml("Text", "for", "t1", "built-in for")
                                            + snippetXml("Text", "if", "t2", "built-in if"));

    QTest::newRow("no-files") << QString() << QString() << QString()
                              << QStringList() << QStringList() << 0;
    // The file lists "while", "b", "a"; the rows come out per group and sorted by trigger, so "a"
    // precedes "b" despite the file order.
    QTest::newRow("built-ins-sorted")
        << snippetsXml(snippetXml("C++", "while", "c1", "w") + snippetXml("Text", "b", "t2", "2")
                       + snippetXml("Text", "a", "t1", "1"))
        << QString() << QString() << QStringList{"a =1", "b =2"} << QStringList{"while =w"} << 0;
    // An empty id marks a snippet as the user's own. It replaces nothing and is sorted in among
    // the built-in ones.
    QTest::newRow("user-snippets-join")
        << twoBuiltIns << QString()
        << snippetsXml(snippetXml("Text", "do", "", "mine", "complement=\"loop\""))
        << QStringList{"do loop=mine", "for =built-in for", "if =built-in if"} << QStringList()
        << 0;
    // The shared id "t1" leaves one row instead of two, with the user's content; the star shows
    // that the modified flag was read from the file.
    QTest::newRow("user-overrides-by-id")
        << twoBuiltIns << QString()
        << snippetsXml(snippetXml("Text", "for", "t1", "mine", "modified=\"true\""))
        << QStringList{"for =mine*", "if =built-in if"} << QStringList() << 0;
    // The id alone makes the override. Without the modified attribute the row has no star, though
    // even the trigger differs; saveKeepsUnflaggedOverride() covers what a save does with such an
    // entry.
    QTest::newRow("user-entry-without-flags-overrides")
        << twoBuiltIns << QString() << snippetsXml(snippetXml("Text", "fore", "t1", "mine"))
        << QStringList{"fore =mine", "if =built-in if"} << QStringList() << 0;
    // The removed snippet keeps its row after the active ones and shows the user's content "mine",
    // not the built-in text.
    QTest::newRow("user-removed-hides")
        << twoBuiltIns << QString()
        << snippetsXml(snippetXml("Text", "for", "t1", "mine", "removed=\"true\""))
        << QStringList{"if =built-in if", "-for =mine"} << QStringList() << 0;
    // Only built-in snippets are removed by the page; a hand-written flag on
    // the user's own one must not hide the snippets sorted after it.
    QTest::newRow("user-own-removed-stays-apart")
        << twoBuiltIns << QString()
        << snippetsXml(snippetXml("Text", "do", "", "mine", "removed=\"true\""))
        << QStringList{"for =built-in for", "if =built-in if", "-do =mine"} << QStringList() << 0;
    // Each removed one opens the removed section as it is read.
    QTest::newRow("removed-section-order")
        << twoBuiltIns << QString()
        << snippetsXml(snippetXml("Text", "for", "t1", "1", "removed=\"true\"")
                       + snippetXml("Text", "if", "t2", "2", "removed=\"true\"")
                       + snippetXml("Text", "do", "", "3", "removed=\"true\"")
                       + snippetXml("Text", "b", "", "4") + snippetXml("Text", "a", "", "5"))
        << QStringList{"a =5", "b =4", "-do =3", "-if =2", "-for =1"} << QStringList() << 0;
    // Many equal ones, as a sort that is not stable would reorder them.
    QString equalOnes;
    QStringList equalRows;
    // Yields "A =0", "a =1", "A =2" and so on. The triggers are equal once case is ignored, so the
    // content number alone shows whether the file order survived.
    for (int i = 0; i < 40; ++i) {
        equalOnes += snippetXml("Text", i % 2 ? "a" : "A", "", QString::number(i));
        equalRows << QString("%1 =%2").arg(i % 2 ? "a" : "A").arg(i);
    }
    QTest::newRow("equal-ones-keep-file-order")
        << QString() << QString() << snippetsXml(equalOnes) << equalRows << QStringList() << 0;
    // "True" is not "true", so the entry counts as not removed. It still overrides by its id,
    // which is why "for =mine" is an active row.
    QTest::newRow("flags-are-case-sensitive")
        << twoBuiltIns << QString()
        << snippetsXml(snippetXml("Text", "for", "t1", "mine", "removed=\"True\""))
        << QStringList{"for =mine", "if =built-in if"} << QStringList() << 0;
    // Both files hold "t1" and one row remains, from the file read last. resetGroup() does not
    // merge in this way, as resetGroupShowsEveryBuiltIn() shows.
    QTest::newRow("later-file-wins")
        << snippetsXml(snippetXml("Text", "for", "t1", "from a"))
        << snippetsXml(snippetXml("Text", "for", "t1", "from B")) << QString()
        << QStringList{"for =from B"} << QStringList() << 0;
    // No provider names "Tarn", so its snippets appear in neither group. This is not worth a
    // warning, hence the 0.
    QTest::newRow("unknown-group-ignored")
        << snippetsXml(snippetXml("Tarn", "use", "x1", "built-in"))
        << QString() << snippetsXml(snippetXml("Tarn", "use", "", "mine"))
        << QStringList() << QStringList() << 0;
    // A snippet of an unknown group is skipped up to its own end tag. Had the skip stopped at the
    // first end tag, "inner" or the text around it could have upset the reading of what follows.
    QTest::newRow("unknown-group-with-nested-snippet")
        << QString() << QString()
        << snippetsXml("<snippet group=\"Tarn\" trigger=\"use\">x"
                       + snippetXml("Text", "inner", "", "i") + "</snippet>\n"
                       + snippetXml("Text", "after", "", "a"))
        << QStringList{"after =a"} << QStringList() << 0;
    // The content ends at the first end tag; the snippets after it still count.
    QTest::newRow("nested-element-keeps-later-snippets")
        << QString() << QString()
        << snippetsXml("<snippet group=\"Text\" trigger=\"a\">x<b>y</b>z<c/></snippet>\n"
                       + snippetXml("Text", "b", "", "2"))
        << QStringList{"a =xy", "b =2"} << QStringList() << 0;
    // Within a known group a nested snippet is only text: the content gathers "x" and "i" and ends
    // at the inner end tag, giving "xi". The "y" is dropped, and "inner" gets no row of its own.
    QTest::newRow("nested-snippet-in-known-group")
        << QString() << QString()
        << snippetsXml("<snippet group=\"Text\" trigger=\"outer\">x"
                       + snippetXml("Text", "inner", "", "i") + "y</snippet>\n"
                       + snippetXml("Text", "after", "", "a"))
        << QStringList{"after =a", "outer =xi"} << QStringList() << 0;
    // The end tag of the nested element has already completed the content "2", so "two" is kept
    // although the document breaks off. The missing end tags still cost one warning. The row
    // "malformed-keeps-earlier" differs in having no end tag at all after the "2", and there "two"
    // is lost.
    QTest::newRow("ends-after-content-inside-snippet")
        << QString() << QString()
        << "<snippets>" + snippetXml("Text", "one", "", "1") + "<snippet group=\"Text\" trigger=\"two\">2<b></b>"
        << QStringList{"one =1", "two =2"} << QStringList() << 1;
    // A well-formed file with another root element loads nothing and is passed over silently.
    QTest::newRow("root-not-snippets")
        << QString() << QString()
        << "<snips>" + snippetXml("Text", "for", "", "mine") + "</snips>"
        << QStringList() << QStringList() << 0;
    // An unknown element is skipped with all it holds, so a snippet inside it does not count.
    QTest::newRow("other-elements-skipped")
        << QString() << QString()
        << snippetsXml("<note>" + snippetXml("Text", "inner", "", "x") + "</note>"
                       + snippetXml("Text", "outer", "", "y"))
        << QStringList{"outer =y"} << QStringList() << 0;
    // The content is joined from its parts: "a", the CDATA text "<b>", nothing for the comment,
    // and "&d" from the entity and the letter after it.
    QTest::newRow("cdata-and-comments")
        << QString() << QString()
        << snippetsXml(snippetXml("Text", "t", "", "a<![CDATA[<b>]]><!-- c -->&amp;d"))
        << QStringList{"t =a<b>&d"} << QStringList() << 0;
    QTest::newRow("malformed-keeps-earlier")
        << QString() << QString()
        << "<snippets>" + snippetXml("Text", "one", "", "1") + "<snippet group=\"Text\" trigger=\"two\">2"
        << QStringList{"one =1"} << QStringList() << 1;
}

void tst_SnippetsCollection::loading()
{
    QFETCH(QString, builtInA);
    QFETCH(QString, builtInB);
    QFETCH(QString, user);
    QFETCH(QStringList, text);
    QFETCH(QStringList, cpp);
    QFETCH(int, warnings);

    // Installed before the collection is made, since the warnings to be counted come up while it
    // loads.
    WarningCollector collector;
    const auto collection = makeCollection(user, builtInA, builtInB);
    QCOMPARE(collector.warnings().size(), warnings);

    // The count is checked apart from the rows because describe() takes the border between active
    // and removed rows from the collection itself.
    QCOMPARE(collection->activeSnippetCount("Text"), activeRows(text));
    QCOMPARE(describe(*collection, "Text", text.size()), text);
    QCOMPARE(collection->activeSnippetCount("C++"), activeRows(cpp));
    QCOMPARE(describe(*collection, "C++", cpp.size()), cpp);
}

void tst_SnippetsCollection::groupsInProviderOrder()
{
    const auto collection = makeCollection(QString());
    QCOMPARE(collection->groupIndex("Text"), 0);
    QCOMPARE(collection->groupIndex("C++"), 1);
    QVERIFY(collection->isGroupKnown("C++"));
    QVERIFY(!collection->isGroupKnown("Tarn"));
    // An unknown group gets index 0 as well, the same as "Text". The index alone therefore cannot
    // tell whether a group exists; isGroupKnown() can.
    QCOMPARE(collection->groupIndex("Tarn"), 0);

    // A second provider of a group adds no group of its own.
    TestSnippetProvider second("Text");
    PluginManager::addObject(&second);
    const auto withSecond = makeCollection(
        snippetsXml(snippetXml("Text", "mine", "", "m") + snippetXml("C++", "for", "", "f")));
    // The provider lives on the stack, so it is taken out before the checks: a failing QCOMPARE
    // returns from the function and would leave the pool pointing at a dead object.
    PluginManager::removeObject(&second);
    QCOMPARE(withSecond->groupIndex("Text"), 0);
    QCOMPARE(withSecond->groupIndex("C++"), 1);
    QCOMPARE(describe(*withSecond, "Text", 1), QStringList("mine =m"));
}

void tst_SnippetsCollection::order_data()
{
    QTest::addColumn<QStringList>("inserted"); // "trigger complement=content"
    QTest::addColumn<QStringList>("expected");

    // "A" and "a" are equal without case, so the complements decide, and "x" puts the second
    // snippet first.
    QTest::newRow("case-ignored-complement-decides")
        << QStringList{"A y=1", "a x=2"} << QStringList{"a x=2", "A y=1"};
    QTest::newRow("equal-keeps-insertion-order")
        << QStringList{"a =1", "A =2", "a =3"} << QStringList{"a =1", "A =2", "a =3"};
    // The accented letter has a higher character code than "z" and would come last by code.
    // Collation treats it as a kind of "e", before "fig".
    QTest::newRow("locale-collation")
        << QStringList{"zeta =1", "\u00e9clair =2", "fig =3"}
        << QStringList{"\u00e9clair =2", "fig =3", "zeta =1"};
    // Whichever way the collation orders cases, equal complements keep their order.
    QTest::newRow("complement-case-ignored-lower-first")
        << QStringList{"a x=1", "a X=2"} << QStringList{"a x=1", "a X=2"};
    QTest::newRow("complement-case-ignored-upper-first")
        << QStringList{"a X=1", "a x=2"} << QStringList{"a X=1", "a x=2"};
    // The description starts with a blank, which userSnippet() reads as an empty trigger.
    QTest::newRow("empty-trigger-first")
        << QStringList{"b =1", " =2"} << QStringList{" =2", "b =1"};
}

static Snippet userSnippet(const QString &group, const QString &description)
{
    // "trigger complement=content"
    const int blank = description.indexOf(' ');
    // For "a x=2" the blank is at 1 and the equals sign at 3: the trigger is the first character,
    // the complement is 3 - 1 - 1 = 1 character from position 2, and the content is the rest from
    // position 4. The first blank and the first "=" count, so a trigger must not hold a blank nor
    // a complement a "=".
    const int equals = description.indexOf('=');
    // No id is set, which makes it a snippet of the user's own.
    Snippet snippet(group);
    snippet.setTrigger(description.left(blank));
    snippet.setComplement(description.mid(blank + 1, equals - blank - 1));
    snippet.setContent(description.mid(equals + 1));
    return snippet;
}

void tst_SnippetsCollection::order()
{
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, expected);

    const auto collection = makeCollection(QString());
    for (const QString &description : inserted) {
        const Snippet snippet = userSnippet("Text", description);
        // The hint is an index into the group as it stands now, so it is asked for anew before
        // each insertion; one taken earlier could be off by the rows added since.
        collection->insertSnippet(snippet, collection->insertionHint(snippet));
    }
    QCOMPARE(describe(*collection, "Text", expected.size()), expected);
    QCOMPARE(collection->activeSnippetCount("Text"), expected.size());
}

// The column hintRow is the row where the changed snippet ends up, counted with its old row
// already taken out.
void tst_SnippetsCollection::replacement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("hintRow");
    QTest::addColumn<QStringList>("expected");

    // The group holds a, c, e, g.
    QTest::newRow("towards-end") << 0 << "f" << 2 << QStringList{"c", "e", "f", "g"};
    // With "a" gone the group is c, e, g, so "z" lands on row 3. Counting the old row as well
    // would give 4, past the end of a group that still has four snippets.
    QTest::newRow("to-the-end") << 0 << "z" << 3 << QStringList{"c", "e", "g", "z"};
    QTest::newRow("towards-start") << 3 << "b" << 1 << QStringList{"a", "b", "c", "e"};
    QTest::newRow("to-the-start") << 2 << "0" << 0 << QStringList{"0", "a", "c", "g"};
    QTest::newRow("stays-between-neighbours") << 1 << "d" << 1 << QStringList{"a", "d", "e", "g"};
    // "c" becomes a second "e" and may stay on row 1, since it is in order there. Being equal to a
    // neighbour is no reason to move.
    QTest::newRow("stays-next-to-equal") << 1 << "e" << 1 << QStringList{"a", "e", "e", "g"};
    QTest::newRow("unchanged") << 2 << "e" << 2 << QStringList{"a", "c", "e", "g"};
}

void tst_SnippetsCollection::replacement()
{
    QFETCH(int, row);
    QFETCH(QString, trigger);
    QFETCH(int, hintRow);
    QFETCH(QStringList, expected);

    const auto collection = makeCollection(snippetsXml(
        snippetXml("Text", "a", "", "") + snippetXml("Text", "c", "", "")
        + snippetXml("Text", "e", "", "") + snippetXml("Text", "g", "", "")));
    // Works on a copy, so the group is still in its old order when replacementHint() compares
    // against it.
    Snippet changed = collection->snippet(row, "Text");
    changed.setTrigger(trigger);
    const SnippetsCollection::InsertionHint hint = collection->replacementHint(row, changed);
    QCOMPARE(hint.index(), hintRow);
    collection->replaceSnippet(row, changed, hint);

    QStringList triggers;
    for (const Snippet &snippet : collection->activeSnippets("Text"))
        triggers << snippet.trigger();
    QCOMPARE(triggers, expected);
    QCOMPARE(collection->snippet(hintRow, "Text").trigger(), trigger);
    // These snippets have no id and are the user's own. The modified mark is for built-in snippets
    // that were changed, so replacing one of these does not set it.
    QVERIFY(!collection->snippet(hintRow, "Text").isModified());
}

void tst_SnippetsCollection::contentChangeKeepsRow()
{
    const auto collection = makeCollection(
        snippetsXml(snippetXml("Text", "mine", "", "old")),
        snippetsXml(snippetXml("Text", "a", "t1", "old") + snippetXml("Text", "z", "t2", "old")));
    // The sorted rows are "a", "mine", "z". The same call marks the built-in "a" as modified but
    // not the user's "mine".
    collection->setSnippetContent(0, "Text", "new a");
    collection->setSnippetContent(1, "Text", "new mine");
    QCOMPARE(describe(*collection, "Text", 3),
             QStringList({"a =new a*", "mine =new mine", "z =old"}));

    // Replacing a built-in snippet marks it, even when it stays in place.
    Snippet z = collection->snippet(2, "Text");
    // Nothing else has the trigger "z", so the new complement cannot move the row, and the mark
    // must come from the replacement itself.
    z.setComplement("last");
    collection->replaceSnippet(2, z, collection->replacementHint(2, z));
    QCOMPARE(collection->snippet(2, "Text").complement(), QString("last"));
    QVERIFY(collection->snippet(2, "Text").isModified());
}

void tst_SnippetsCollection::removeAndRestore()
{
    const auto collection = makeCollection(
        snippetsXml(snippetXml("Text", "gamma", "", "mine")),
        snippetsXml(snippetXml("Text", "alpha", "t1", "a") + snippetXml("Text", "beta", "t2", "b")
                    + snippetXml("C++", "for", "c1", "f")));

    // Two snippets stay active, so the removed "beta" goes to row 2, the first behind them, and
    // "gamma" moves up to row 1.
    collection->removeSnippet(1, "Text"); // beta, built-in
    QCOMPARE(collection->activeSnippetCount("Text"), 2);
    QCOMPARE(describe(*collection, "Text", 3), QStringList({"alpha =a", "gamma =mine", "-beta =b"}));
    QVERIFY(collection->snippet(2, "Text").isRemoved());

    // Row 1 is "gamma" only because "beta" has left it. No built-in file could bring it back, so
    // it is deleted rather than kept in the removed section, and the group is down to two rows.
    collection->removeSnippet(1, "Text"); // gamma, the user's: gone
    QCOMPARE(describe(*collection, "Text", 2), QStringList({"alpha =a", "-beta =b"}));

    // Changing before removing shows that removal keeps the edited content and its mark; both are
    // still there after restoring.
    collection->setSnippetContent(0, "Text", "changed");
    collection->removeSnippet(0, "Text"); // alpha opens the removed section
    QCOMPARE(collection->activeSnippetCount("Text"), 0);
    QVERIFY(collection->activeSnippets("Text").isEmpty());
    QCOMPARE(describe(*collection, "Text", 2), QStringList({"-alpha =changed*", "-beta =b"}));

    // The last snippet of a group without removed ones.
    collection->removeSnippet(0, "C++");
    QCOMPARE(collection->activeSnippetCount("C++"), 0);
    QCOMPARE(describe(*collection, "C++", 1), QStringList({"-for =f"}));

    // Restores one group: its removed snippets go back to their sorted places, while "for" in
    // "C++" stays removed, as the last count shows.
    collection->restoreRemovedSnippets("Text");
    QCOMPARE(describe(*collection, "Text", 2), QStringList({"alpha =changed*", "beta =b"}));
    QCOMPARE(collection->activeSnippetCount("Text"), 2);
    QVERIFY(!collection->snippet(0, "Text").isRemoved());
    QCOMPARE(collection->activeSnippetCount("C++"), 0);

    // A removed entry of the user file comes back with the user's content.
    const auto reloaded = makeCollection(snippetsXml(snippetXml(
        "Text", "alpha", "t1", "user's", "removed=\"true\" modified=\"true\"")));
    QCOMPARE(describe(*reloaded, "Text", 2), QStringList({"beta =b", "-alpha =user's*"}));
    reloaded->restoreRemovedSnippets("Text");
    QCOMPARE(describe(*reloaded, "Text", 2), QStringList({"alpha =user's*", "beta =b"}));
}

// Looks up the built-in form of a row by its id. With no match in the row's own group the answer
// is a snippet with an empty id that still names the group, and callers have to test for that.
void tst_SnippetsCollection::builtInOriginal()
{
    const auto collection = makeCollection(
        snippetsXml(snippetXml("Text", "own", "t9", "no file has it")),
        snippetsXml(snippetXml("Text", "other", "t2", "x")),
        snippetsXml(snippetXml("Text", "for", "t1", "original", "complement=\"loop\"")));
    QCOMPARE(describe(*collection, "Text", 3),
             QStringList({"for loop=original", "other =x", "own =no file has it"}));

    Snippet changed = collection->snippet(0, "Text");
    // The new trigger sends the snippet from row 0 to row 2, behind "other" and "own", so the
    // lookup that follows cannot rest on the old row or trigger.
    changed.setTrigger("zfor");
    changed.setContent("changed");
    collection->replaceSnippet(0, changed, collection->replacementHint(0, changed));
    QCOMPARE(collection->snippet(2, "Text").trigger(), QString("zfor"));

    const Snippet original = collection->builtInOriginal(2, "Text");
    QCOMPARE(original.id(), QString("t1"));
    QCOMPARE(original.trigger(), QString("for"));
    QCOMPARE(original.complement(), QString("loop"));
    QCOMPARE(original.content(), QString("original"));
    QVERIFY(!original.isModified());

    // Reverting is a change of its own: the snippet stays marked.
    collection->replaceSnippet(2, original, collection->replacementHint(2, original));
    QCOMPARE(describe(*collection, "Text", 3),
             QStringList({"for loop=original*", "other =x", "own =no file has it"}));

    // A file holding the id twice gives its first (this one replaces "a.xml").
    const auto twice = makeCollection(
        QString(), snippetsXml(snippetXml("Text", "x", "t5", "first") + snippetXml("Text", "y", "t5", "second")));
    QCOMPARE(describe(*twice, "Text", 3),
             QStringList({"for loop=original", "own =no file has it", "y =second"}));
    // Loading lets the second entry win, so the row shows "second", while the original is the
    // first entry with that id.
    QCOMPARE(twice->builtInOriginal(2, "Text").content(), QString("first"));

    // A user entry that moved a built-in snippet to another group has no
    // original there: reverting to the other group's snippet would replace
    // a row of that group.
    const auto moved = makeCollection(
        snippetsXml(snippetXml("C++", "zz", "t1", "mine", "modified=\"true\"")));
    QCOMPARE(describe(*moved, "C++", 1), QStringList("zz =mine*"));
    // The built-in "t1" is still in "B.xml", but in group "Text", and so does not count for a row
    // of "C++".
    const Snippet otherGroup = moved->builtInOriginal(0, "C++");
    QVERIFY(otherGroup.id().isEmpty());
    QCOMPARE(otherGroup.groupId(), QString("C++"));

    // The first collection is used again. Its row 2 is now "own", whose id "t9" is in no built-in
    // file.
    const Snippet missing = collection->builtInOriginal(2, "Text");
    QVERIFY(missing.id().isEmpty());
    QCOMPARE(missing.groupId(), QString("Text"));
}

void tst_SnippetsCollection::resetGroupShowsEveryBuiltIn()
{
    const auto collection = makeCollection(
        snippetsXml(snippetXml("Text", "mine", "", "u") + snippetXml("C++", "mine", "", "u")),
        snippetsXml(snippetXml("Text", "for", "t1", "from a")),
        snippetsXml(snippetXml("Text", "for", "t1", "from B") + snippetXml("C++", "if", "c1", "i")));
    // Row 0 is "for", sorted before "mine". It shows "from B" because the file read later won when
    // the id was loaded twice.
    collection->removeSnippet(0, "Text");
    QCOMPARE(describe(*collection, "Text", 2), QStringList({"mine =u", "-for =from B"}));

    // Drops the user's "mine", brings back the removed "for", and lists the entries of both files
    // although they share the id "t1". The user's snippet in "C++" is left alone, so the reset
    // goes no further than the named group.
    collection->resetGroup("Text");
    QCOMPARE(collection->activeSnippetCount("Text"), 2);
    QCOMPARE(describe(*collection, "Text", 2), QStringList({"for =from a", "for =from B"}));
    QCOMPARE(describe(*collection, "C++", 2), QStringList({"if =i", "mine =u"}));
}

void tst_SnippetsCollection::saveWritesChangesOnly()
{
    const auto collection = makeCollection(
        snippetsXml(snippetXml("Text", "mine", "", "a &lt; b &amp;&amp; \"c\"", "complement=\"own\"")
                    + snippetXml("Tarn", "use", "", "kept as read", "modified=\"true\"")),
        snippetsXml(snippetXml("Text", "keep", "t1", "k") + snippetXml("Text", "gone", "t2", "g")
                    + snippetXml("Text", "edit", "t3", "e") + snippetXml("C++", "for", "c1", "f")
                    + snippetXml("C++", "if", "c2", "i")));
    // The sorted rows are "edit", "gone", "keep", "mine". Removing row 1 leaves "edit" on row 0
    // for the next line.
    collection->removeSnippet(1, "Text"); // gone
    collection->setSnippetContent(0, "Text", "line 1\nline 2");
    Snippet own = userSnippet("C++", "while =w");
    collection->insertSnippet(own, collection->insertionHint(own));
    // Taken before the save, as saving reloads the collection. Four rows in "Text" include the
    // removed "gone"; "C++" has "for", "if" and "while".
    const QStringList textBefore = describe(*collection, "Text", 4);
    const QStringList cppBefore = describe(*collection, "C++", 3);

    QString error;
    // What the file should hold afterwards: changed, removed and own snippets, but not "keep",
    // "for" or "if", which come back from the built-in files. The "Tarn" snippet shows in no group
    // and is nevertheless written, at the end, so that it is not lost.
    QVERIFY2(collection->saveUserSnippets(&error), qPrintable(error));
    // Line by line, so that a mismatch shows the line.
    QCOMPARE(QString::fromUtf8(readFile(collection->userSnippetsFile())).split('\n'),
             QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<snippets>\n"
                     "    <snippet group=\"Text\" trigger=\"edit\" id=\"t3\" complement=\"\" removed=\"false\" modified=\"true\">line 1\nline 2</snippet>\n"
                     "    <snippet group=\"Text\" trigger=\"mine\" id=\"\" complement=\"own\" removed=\"false\" modified=\"false\">a &lt; b &amp;&amp; &quot;c&quot;</snippet>\n"
                     "    <snippet group=\"Text\" trigger=\"gone\" id=\"t2\" complement=\"\" removed=\"true\" modified=\"false\">g</snippet>\n"
                     "    <snippet group=\"C++\" trigger=\"while\" id=\"\" complement=\"\" removed=\"false\" modified=\"false\">w</snippet>\n"
                     "    <snippet group=\"Tarn\" trigger=\"use\" id=\"\" complement=\"\" removed=\"false\" modified=\"true\">kept as read</snippet>\n"
                     "</snippets>\n").split('\n'));

    // Saving reloaded the files, which give back what was in memory.
    QCOMPARE(describe(*collection, "Text", 4), textBefore);
    QCOMPARE(describe(*collection, "C++", 3), cppBefore);
    // A second collection has nothing but the files to go by, so equal rows prove that the file
    // holds the whole state.
    const auto fresh = makeCollection(QString());
    QCOMPARE(describe(*fresh, "Text", 4), textBefore);
    QCOMPARE(describe(*fresh, "C++", 3), cppBefore);
}

void tst_SnippetsCollection::saveOddCharacters_data()
{
    TestLib::addOddXmlCharacterRows(QStringLiteral("x\ry"));
}

// User text that XML cannot hold must not make the saved file unreadable.
void tst_SnippetsCollection::saveOddCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    const auto collection = makeCollection(QString());
    // The odd text goes into trigger, complement and content at once. The leading "b" keeps the
    // snippet between "a" and "d", whatever the text sorts like, and "d" shows that reading gets
    // past it.
    for (const QString &description : QStringList{"a =1", "b" + text + " c" + text + "=2" + text, "d =3"}) {
        const Snippet snippet = userSnippet("Text", description);
        collection->insertSnippet(snippet, collection->insertionHint(snippet));
    }
    QString error;
    QVERIFY2(collection->saveUserSnippets(&error), qPrintable(error));

    const auto fresh = makeCollection(QString());
    QCOMPARE(describe(*fresh, "Text", 3),
             QStringList({"a =1", "b" + readBack + " c" + readBack + "=2" + readBack, "d =3"}));
}

void tst_SnippetsCollection::saveKeepsUnflaggedOverride_data()
{
    // The entry is loaded over the built-ins "for" (content "f") and "if". The column afterSave
    // holds the rows before and after the save alike, and written tells whether the saved file
    // needs any snippet element.
    QTest::addColumn<QString>("userEntry");
    QTest::addColumn<QStringList>("afterSave");
    QTest::addColumn<bool>("written");

    QTest::newRow("content-differs")
        << snippetXml("Text", "for", "t1", "mine") << QStringList{"for =mine", "if =i"} << true;
    QTest::newRow("trigger-differs")
        << snippetXml("Text", "fore", "t1", "f") << QStringList{"fore =f", "if =i"} << true;
    QTest::newRow("complement-differs")
        << snippetXml("Text", "for", "t1", "f", "complement=\"x\"") << QStringList{"for x=f", "if =i"}
        << true;
    // The entry moved the snippet to another group: "Text" keeps only "if".
    QTest::newRow("group-differs")
        << snippetXml("C++", "for", "t1", "f") << QStringList{"if =i"} << true;
    // There is nothing to compare with, so the entry has to be written even without flags;
    // otherwise its content would exist nowhere.
    QTest::newRow("no-built-in-with-its-id")
        << snippetXml("Text", "gone", "t7", "mine") << QStringList{"for =f", "gone =mine", "if =i"}
        << true;
    // Leaving this entry out loses nothing, because the built-in file gives the same row.
    QTest::newRow("same-as-built-in")
        << snippetXml("Text", "for", "t1", "f") << QStringList{"for =f", "if =i"} << false;
}

// A hand-written user entry with a built-in id and neither flag replaces the
// built-in snippet when loaded; a save must not drop it in favour of the
// built-in one, unless they are the same.
void tst_SnippetsCollection::saveKeepsUnflaggedOverride()
{
    QFETCH(QString, userEntry);
    QFETCH(QStringList, afterSave);
    QFETCH(bool, written);

    const auto collection = makeCollection(
        snippetsXml(userEntry),
        snippetsXml(snippetXml("Text", "for", "t1", "f") + snippetXml("Text", "if", "t2", "i")));
    QCOMPARE(describe(*collection, "Text", afterSave.size()), afterSave);
    QString error;
    QVERIFY2(collection->saveUserSnippets(&error), qPrintable(error));
    // The blank after the word matters: "<snippets>" is in the file either way and must not match.
    QCOMPARE(readFile(collection->userSnippetsFile()).contains("<snippet "), written);
    QCOMPARE(describe(*collection, "Text", afterSave.size()), afterSave);
    // Loads from disk once more, so an entry that survived in memory but not in the file would be
    // noticed.
    QCOMPARE(describe(*makeCollection(QString()), "Text", afterSave.size()), afterSave);
}

void tst_SnippetsCollection::saveKeepsUnreadUserFile_data()
{
    QTest::addColumn<QByteArray>("userFile");
    QTest::addColumn<bool>("saves");

    // The bare "&" is not well-formed XML. Reading stops there, with "one" loaded and "three"
    // never reached, so a save would drop "three".
    QTest::newRow("error-after-the-first-snippet")
        << snippetsXml(snippetXml("Text", "one", "", "1") + "<snippet group=\"Text\" trigger=\"two\">2 & 3</snippet>"
                       + snippetXml("Text", "three", "", "3")).toUtf8()
        << false;
    // Even with each snippet read, the missing end tag means that the end of the data was not
    // seen, and the save is refused.
    QTest::newRow("unclosed-root")
        << QByteArray("<snippets>") + snippetXml("Text", "one", "", "1").toUtf8() << false;
    // Formally this is no XML document either, but there is nothing in it that a save could lose.
    QTest::newRow("blank-file") << QByteArray(" \n") << true;
    QTest::newRow("well-formed") << snippetsXml(snippetXml("Text", "one", "", "1")).toUtf8() << true;
}

// A save writes what was loaded; snippets a broken file holds past the error
// were never loaded and would be lost with it.
void tst_SnippetsCollection::saveKeepsUnreadUserFile()
{
    QFETCH(QByteArray, userFile);
    QFETCH(bool, saves);

    const QString path = userFolder() + "snippets.xml";
    QVERIFY(writeFile(path, userFile));
    // Passing no user text matters here, as it leaves the file written just above in place.
    const auto collection = makeCollection(QString());
    const Snippet added = userSnippet("Text", "added =x");
    collection->insertSnippet(added, collection->insertionHint(added));
    const QStringList before = describe(*collection, "Text", collection->activeSnippetCount("Text"));

    QString error;
    // The added snippet is a change that wants saving, so a refusal comes from the state of the
    // file and not from having nothing to write.
    QCOMPARE(collection->saveUserSnippets(&error), saves);
    if (saves) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(readFile(path).contains("trigger=\"added\""));
        return;
    }
    QCOMPARE(error, QString("Cannot save snippets over %1: the file could not be read completely, "
                            "and saving would lose the snippets it holds. Repair or move the file "
                            "and try again.").arg(QDir::toNativeSeparators(path)));
    // Compared byte by byte: a refused save must leave the file exactly as the user wrote it, and
    // the next check asks the same of the unsaved snippets in memory.
    QCOMPARE(readFile(path), userFile);
    QCOMPARE(describe(*collection, "Text", before.size()), before);

    // Once the file is moved away, the next try saves.
    QVERIFY(QFile::rename(path, path + ".broken"));
    // The same collection is used, so the refusal must not outlast the file that caused it. The
    // rows from before are still in memory and now reach the disk.
    QVERIFY2(collection->saveUserSnippets(&error), qPrintable(error));
    QCOMPARE(describe(*collection, "Text", before.size()), before);
}

void tst_SnippetsCollection::saveCannotCreateFolder()
{
    // A plain file in the place of a folder: no folder can be created beneath it, whatever the
    // permissions of the user running the test.
    QVERIFY(writeFile(m_case + "/blocker", "a file"));
    const auto collection = std::make_unique<SnippetsCollection>(
        builtInFolder(), m_case + "/blocker/snippets/");
    collection->identifyGroups();
    const Snippet snippet = userSnippet("Text", "for =f");
    collection->insertSnippet(snippet, collection->insertionHint(snippet));

    QString error;
    QVERIFY(!collection->saveUserSnippets(&error));
    QCOMPARE(error, QString("Cannot create user snippet directory %1")
                        .arg(QDir::toNativeSeparators(m_case + "/blocker/snippets/")));
    // The snippet was never on disk, so its presence shows that a failed save does not go on to
    // reload the files.
    QCOMPARE(describe(*collection, "Text", 1), QStringList({"for =f"}));
}

void tst_SnippetsCollection::saveFileFails_data()
{
    QTest::addColumn<bool>("beforeLoad");
    // The folder can stand in the way when the collection loads or turn up only afterwards. In the
    // second case loading saw no obstacle, and the failure has to be noticed while saving.
    QTest::newRow("folder-there-at-load") << true;
    QTest::newRow("folder-made-after-load") << false;
}

void tst_SnippetsCollection::saveFileFails()
{
    QFETCH(bool, beforeLoad);

    // A folder where the file belongs cannot be replaced by the saver.
    if (beforeLoad)
        QVERIFY(QDir().mkpath(userFolder() + "snippets.xml/inside"));
    const auto collection = makeCollection(QString());
    if (!beforeLoad)
        QVERIFY(QDir().mkpath(userFolder() + "snippets.xml/inside"));
    const Snippet snippet = userSnippet("Text", "for =f");
    collection->insertSnippet(snippet, collection->insertionHint(snippet));

    QString error;
    QVERIFY(!collection->saveUserSnippets(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(describe(*collection, "Text", 1), QStringList({"for =f"}));
    // The subfolder shows that the save did not clear the obstacle away to make room for its file.
    QVERIFY(QFileInfo(userFolder() + "snippets.xml/inside").isDir());
}

void tst_SnippetsCollection::installedFiles()
{
    // Unlike the other tests this one uses the shared instance, with the installed snippet files
    // and the application's own user folder.
    SnippetsCollection *collection = SnippetsCollection::instance();
    QCOMPARE(SnippetsCollection::instance(), collection);
    const QString installed = Core::ICore::resourcePath() + "/snippets/";
    QCOMPARE(collection->builtInSnippetFiles(),
             QStringList({installed + "cpp.xml", installed + "text.xml"}));
    QCOMPARE(collection->userSnippetsFile(),
             Core::ICore::userResourcePath() + "/snippets/snippets.xml");

    // Set up just before loading, so a malformed installed file fails the test with the warning's
    // text.
    WarningCollector warnings;
    collection->identifyGroups();
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    QVERIFY(collection->activeSnippetCount("Text") > 0);
    QVERIFY(collection->activeSnippetCount("C++") > 0);
    for (const QString &group : {QString("Text"), QString("C++")}) {
        for (const Snippet &snippet : collection->activeSnippets(group)) {
            QVERIFY2(Snippet::isTriggerValid(snippet.trigger()), qPrintable(snippet.trigger()));
            // Also checks that no user snippet got in from the user folder.
            QVERIFY(snippet.isBuiltIn());
        }
    }
}

// Completion copies a group on its own thread while the GUI thread edits.
void tst_SnippetsCollection::readsRaceWrites()
{
    QString elements;
    // Padding to two digits gives "s00" to "s49", so sorting by text keeps the numeric order.
    for (int i = 0; i < 50; ++i)
        elements += snippetXml("Text", QString("s%1").arg(i, 2, 10, QChar('0')), QString("t%1").arg(i), "x");
    const auto collection = makeCollection(QString(), snippetsXml(elements));

    std::atomic<bool> stop{false};
    // The reader only counts; the check comes after the join. A failing check returns at once, and
    // destroying a thread that has not been joined would end the program.
    std::atomic<int> badCopies{0};
    std::atomic<int> copies{0};
    std::thread reader([&] {
        while (!stop) {
            const QList<Snippet> snippets = collection->activeSnippets("Text");
            // The group starts with 50 snippets. A round takes one away and adds one, so the
            // lowest count is 49. At most ten removed ones return at every tenth round, on top of
            // 50, which makes 60. A copy outside these bounds or out of order was taken in the
            // middle of a change.
            if (!std::is_sorted(snippets.cbegin(), snippets.cend(), SnippetsCollection::snippetLessThan)
                || snippets.size() < 49 || snippets.size() > 60) {
                ++badCopies;
            }
            ++copies;
        }
    });
    for (int round = 0; round < 200; ++round) {
        // At this point the group has 50 active snippets, so rows 0 to 44 always exist.
        collection->removeSnippet(round % 45, "Text");
        const Snippet extra = userSnippet("Text", "extra =e");
        collection->insertSnippet(extra, collection->insertionHint(extra));
        collection->setSnippetContent(0, "Text", QString::number(round));
        // Rounds 9, 19 and so on restore, then reload. The reload goes back to the files and so
        // drops the unsaved "extra" snippets, which keeps the group from growing over the 200
        // rounds.
        if (round % 10 == 9) {
            collection->restoreRemovedSnippets("Text");
            collection->reload();
        }
    }
    // The edits might be over before the reader has done much. Waiting for 100 copies makes sure
    // that it really ran.
    while (copies < 100)
        QThread::yieldCurrentThread();
    stop = true;
    reader.join();
    QCOMPARE(badCopies.load(), 0);
}

// Each reference stays within Qt's bound of 4096 characters; twenty thousand
// of them would make a 64 kB file a snippet of 80 million characters.
void tst_SnippetsCollection::manyEntityReferencesRefused()
{
    QByteArray references;
    // 20000 references of 3 bytes are 60000 bytes, and the entity adds 4000, so the file is small
    // in itself. What has to be refused is the number of references, far above the 4096 named in
    // the warning.
    for (int i = 0; i < 20000; ++i)
        references += "&a;";
    const QByteArray document = "<?xml version=\"1.0\"?>\n<!DOCTYPE snippets [\n<!ENTITY a \""
                                + QByteArray(4000, 'x') + "\">\n]>\n<snippets>"
                                + snippetXml("Text", "big", "", references).toUtf8()
                                + "</snippets>\n";
    const QString path = userFolder() + "snippets.xml";
    QVERIFY(writeFile(path, document));

    WarningCollector warnings;
    const auto collection = makeCollection(
        QString(), snippetsXml(snippetXml("Text", "for", "t1", "built-in for")));
    // The whole list is compared: one warning that names the file, and no second one for the same
    // cause.
    QCOMPARE(warnings.warnings(),
             QStringList(QString("%1 refers to entities more than 4096 times.").arg(path)));
    QCOMPARE(collection->activeSnippetCount("Text"), 1);
    QCOMPARE(describe(*collection, "Text", 1), QStringList("for =built-in for"));

    // Not read, so not replaced.
    QString error;
    QVERIFY(!collection->saveUserSnippets(&error));
    QCOMPARE(readFile(path), document);
}

void tst_SnippetsCollection::hostileUserFile_data()
{
    TestLib::addHostileFileRows();
}

// The built-in snippets stay, with one warning that says why the user's file
// was not read.
void tst_SnippetsCollection::hostileUserFile()
{
    QFETCH(TestLib::HostileFile, kind);

    QVERIFY(writeFile(builtInFolder() + "a.xml",
                      snippetsXml(snippetXml("Text", "for", "t1", "built-in for")).toUtf8()));
    // The folder must be there before the maker puts its file into it.
    QVERIFY(QDir().mkpath(userFolder()));
    const QString userFile = userFolder() + "snippets.xml";
    // The size passed on is one byte above the limit, the smallest that is too large.
    TestLib::HostileFileMaker maker(kind, userFile, MaxStyleFileSize + 1);
    QVERIFY(maker.ok());

    WarningCollector warnings;
    SnippetsCollection collection(builtInFolder(), userFolder());
    collection.identifyGroups();
    QCOMPARE(describe(collection, "Text", 1), QStringList("for =built-in for"));
    QCOMPARE(collection.activeSnippetCount("Text"), 1);
    // For this kind only the number of warnings is fixed, not the text, as the outcome depends on
    // when the file is read.
    if (kind == TestLib::HostileFile::Growing) {
        QCOMPARE(warnings.warnings().size(), 1);
    } else if (kind == TestLib::HostileFile::Sparse) {
        QCOMPARE(warnings.warnings(), QStringList(QString("Cannot read %1: it is larger than %2 bytes")
                                                      .arg(userFile).arg(MaxStyleFileSize)));
    } else {
        QCOMPARE(warnings.warnings(),
                 QStringList(QString("Cannot open %1 for reading: it is not a regular file")
                                 .arg(userFile)));
    }
    // Read before or after it grew: either may hold nothing yet. A save through
    // the link would replace the device it names, should this check ever fail.
    if (kind == TestLib::HostileFile::Growing || kind == TestLib::HostileFile::ZeroLink)
        return;

    // What was not read is not replaced by a save.
    struct stat before;
    // lstat() describes the entry itself and does not follow a link, so a link that was replaced
    // would show here even if its target was untouched.
    QCOMPARE(::lstat(QFile::encodeName(userFile).constData(), &before), 0);
    QString error;
    QVERIFY(!collection.saveUserSnippets(&error));
    QVERIFY(error.startsWith("Cannot save snippets over "));
    struct stat after;
    QCOMPARE(::lstat(QFile::encodeName(userFile).constData(), &after), 0);
    // A file put in the place of the old one would have another inode. Together with mode and size
    // this shows that the same entry is still there.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
}

// Runs the tests with a QCoreApplication, so no display is needed. The include below brings in the
// meta-object code for the class, which is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_SnippetsCollection)

#include "tst_snippetscollection.moc"
