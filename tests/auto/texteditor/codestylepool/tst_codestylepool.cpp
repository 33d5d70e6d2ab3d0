/*
 * Checks how a code style pool keeps its styles in step with XML files on disk. For each test,
 * init makes a new temporary folder the user resource path and builds a pool with makePool, which
 * adds a read-only style "gnu" and then loads the files in the language folder. Tests change that
 * pool and look at the folder, or build a second pool over the same folder to see what a restart
 * would load. The order matters: settings location first, then the pool, since a pool reads its
 * files while makePool runs.
 */
#include <testlib/hostilefiles.h>
#include <testlib/modalbox.h>

#include <texteditor/codestylepool.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/simplecodestylepreferences.h>

#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;
using Utils::FileName;

// Gives the pool what it needs to make styles of its own: the id "Test" is also the name of the
// language folder, and createCodeStyle supplies the blank object that clones, imports and loaded
// files are filled into.
class TestFactory : public ICodeStylePreferencesFactory
{
public:
    Core::Id languageId() override { return "Test"; }
    QString displayName() override { return QStringLiteral("Test"); }
    ICodeStylePreferences *createCodeStyle() const override
    {
        return new SimpleCodeStylePreferences;
    }
    QWidget *createEditor(ICodeStylePreferences *, QWidget *) const override { return nullptr; }
    Indenter *createIndenter() const override { return nullptr; }
    ISnippetProvider *snippetProvider() const override { return nullptr; }
    QString previewText() const override { return QString(); }
};

// Used both as what makePool puts into "gnu" and as what the reload tests expect back, so one
// comparison covers the policy and both sizes.
static TabSettings gnuTabSettings()
{
    TabSettings s;
    s.tabPolicy = TabSettings::TabsOnly;
    s.tabSize = 3;
    s.indentSize = 2;
    return s;
}

class tst_CodeStylePool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void uniqueIds_data();
    void uniqueIds();
    void cloneIsWrittenAtOnceAndReloads();
    void memberChangesRewriteFile();
    void namesThatXmlCannotHoldReload_data();
    void namesThatXmlCannotHoldReload();
    void importCodeStyle_data();
    void importCodeStyle();
    void zeroTabSizeLoads();
    void removeCodeStyle_data();
    void removeCodeStyle();
    void poolWithoutFactory();
    void failedWritesKeepTheStyle_data();
    void failedWritesKeepTheStyle();
    void unreadableFileIsKept();
    void hostileFiles_data();
    void hostileFiles();

private:
    QString codeStylesFolder() const { return m_dir->filePath("vortane/codestyles"); }
    QString languageFolder() const { return codeStylesFolder() + "/Test"; }
    // Sorted by name, so comparisons with fixed lists do not depend on the order of the file
    // system. A folder that does not exist gives an empty list, and a directory in place of a
    // style file is not listed.
    QStringList languageFiles() const
    {
        return QDir(languageFolder()).entryList(QDir::Files, QDir::Name);
    }
    std::unique_ptr<CodeStylePool> makePool();
    void writeCodeStyleFile(const QString &path, const QVariantMap &values);

    // Members are destroyed in reverse order, so the pool goes before the folder it writes to and
    // before the plugin manager.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CodeStylePool> m_pool;
    // Owned by m_pool and gone with it. Whoever replaces m_pool must fetch this pointer again by
    // id.
    ICodeStylePreferences *m_gnu = nullptr;
};

void tst_CodeStylePool::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_CodeStylePool::init()
{
    // Replacing the QTemporaryDir deletes the previous test's folder, so no test finds files left
    // by another.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The place of the settings file decides the user resource path: user.ini in m_dir gives
    // m_dir/vortane, as the next check confirms. This must come before makePool, which already
    // loads from there.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    QCOMPARE(Core::ICore::userResourcePath(), m_dir->filePath("vortane"));
    m_pool = makePool();
    m_gnu = m_pool->codeStyle("gnu");
}

void tst_CodeStylePool::cleanup()
{
    m_pool.reset();
}

// A pool as a language's settings fill it: a built-in style, then the files.
std::unique_ptr<CodeStylePool> tst_CodeStylePool::makePool()
{
    std::unique_ptr<CodeStylePool> pool(new CodeStylePool(new TestFactory));
    auto gnu = new SimpleCodeStylePreferences;
    // The style is filled in before it joins the pool, because changes to a member are written to
    // disk. Set afterwards, the name alone would create gnu.xml and upset the tests that expect an
    // empty folder.
    gnu->setId("gnu");
    gnu->setDisplayName("GNU");
    gnu->setReadOnly(true);
    gnu->setTabSettings(gnuTabSettings());
    pool->addCodeStyle(gnu);
    // Loading comes last, so the built-in style already holds the id "gnu" when a gnu.xml from an
    // earlier change is met.
    pool->loadCustomCodeStyles();
    return pool;
}

// Writes the map in the form the pool uses for its own files. The folder must exist already, so
// callers run mkpath first.
void tst_CodeStylePool::writeCodeStyleFile(const QString &path, const QVariantMap &values)
{
    Utils::PersistentSettingsWriter writer(FileName::fromString(path), "OrbelinCodeStyle");
    QVERIFY(writer.save(values, nullptr));
}

void tst_CodeStylePool::uniqueIds_data()
{
    QTest::addColumn<QList<QByteArray>>("ids");
    QTest::addColumn<QList<QByteArray>>("expected");

    using Ids = QList<QByteArray>;
    QTest::newRow("same-id") << Ids{"qt", "qt", "qt"} << Ids{"qt", "qt2", "qt3"};
    // The third id "qt2" is taken, so its digits are cut to give "qt" and counting starts again:
    // "qt2" is taken, "qt3" is free.
    QTest::newRow("counted-id-taken") << Ids{"qt", "qt2", "qt2"} << Ids{"qt", "qt2", "qt3"};
    // Without its digits the second "qt10" becomes "qt", which is free and is used with no number.
    QTest::newRow("digits-stripped") << Ids{"qt10", "qt10"} << Ids{"qt10", "qt"};
    // Only the first empty id turns into "codestyle". Later ones are numbered from the empty base,
    // hence plain "2" and "3".
    QTest::newRow("empty") << Ids{"", "", ""} << Ids{"codestyle", "2", "3"};
}

void tst_CodeStylePool::uniqueIds()
{
    QFETCH(QList<QByteArray>, ids);
    QFETCH(QList<QByteArray>, expected);

    CodeStylePool pool(nullptr);
    QSignalSpy added(&pool, &CodeStylePool::codeStyleAdded);
    QList<QByteArray> given;
    for (const QByteArray &id : ids) {
        auto p = new SimpleCodeStylePreferences;
        p->setId(id);
        pool.addCodeStyle(p);
        QCOMPARE(p->parent(), &pool);
        // addCodeStyle may have changed the id, so the lookup uses the style's present id and not
        // the one asked for.
        QCOMPARE(pool.codeStyle(p->id()), p);
        given << p->id();
    }
    QCOMPARE(given, expected);
    QCOMPARE(added.count(), ids.size());
    QVERIFY(!QFileInfo::exists(codeStylesFolder()));
}

void tst_CodeStylePool::cloneIsWrittenAtOnceAndReloads()
{
    // Building the pool writes nothing, so the file found below can only come from the clone.
    QVERIFY(!QFileInfo::exists(codeStylesFolder()));

    ICodeStylePreferences *clone = m_pool->cloneCodeStyle(m_gnu);
    QVERIFY(clone);
    QCOMPARE(clone->id(), QByteArray("gnu2"));
    QCOMPARE(clone->displayName(), QString("GNU"));
    QVERIFY(!clone->isReadOnly());
    QCOMPARE(languageFiles(), QStringList{"gnu2.xml"});

    QFile file(languageFolder() + "/gnu2.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<!DOCTYPE OrbelinCodeStyle>"));

    // The built-in style's own file must not add a second "gnu" on reload.
    m_gnu->setDisplayName("GNU");
    QCOMPARE(languageFiles(), QStringList({"gnu.xml", "gnu2.xml"}));

    // This stands in for a restart. Two styles are expected: the built-in "gnu" and "gnu2" from
    // its file.
    const std::unique_ptr<CodeStylePool> fresh = makePool();
    QCOMPARE(fresh->codeStyles().size(), 2);
    ICodeStylePreferences *reloaded = fresh->codeStyle("gnu2");
    QVERIFY(reloaded);
    QCOMPARE(reloaded->displayName(), QString("GNU"));
    QCOMPARE(reloaded->tabSettings(), gnuTabSettings());
}

void tst_CodeStylePool::memberChangesRewriteFile()
{
    const QString gnuFile = languageFolder() + "/gnu.xml";
    // Setting the name it already has still writes the file, which other tests use to get a
    // gnu.xml. The remove below would fail if nothing had been written.
    m_gnu->setDisplayName(m_gnu->displayName());
    QVERIFY(QFile::remove(gnuFile));

    TabSettings wider = gnuTabSettings();
    // The size must differ from the present 3, since setting equal tab settings counts as no
    // change and would not bring the file back.
    wider.tabSize = 12;
    m_gnu->setTabSettings(wider);
    QVERIFY(QFileInfo::exists(gnuFile));

    auto custom = new SimpleCodeStylePreferences;
    custom->setId("custom");
    m_pool->addCodeStyle(custom);
    // Membership and the pool to pick delegates from are set separately: addCodeStyle does the
    // first, setPool the second.
    custom->setPool(m_pool.get());
    custom->setCurrentDelegate(m_gnu);
    QCOMPARE(custom->currentDelegate(), m_gnu);
    // Neither joining the pool nor choosing a delegate writes a file for the custom style; the new
    // name below does.
    QCOMPARE(languageFiles(), QStringList{"gnu.xml"});

    custom->setDisplayName("Custom");
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(FileName::fromString(languageFolder() + "/custom.xml")));
    // A style with a delegate saves only the delegate's id under CodeStyleData, without tab
    // settings of its own.
    QCOMPARE(reader.restoreValues(),
             (QVariantMap{{"DisplayName", "Custom"},
                          {"CodeStyleData",
                           QVariantMap{{"CurrentPreferences", QByteArray("gnu")}}}}));
}

void tst_CodeStylePool::namesThatXmlCannotHoldReload_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reloadedName");

    // The text "&amp;" has to come back as these five characters, so the writer must escape the
    // ampersand once more.
    QTest::newRow("markup") << "<b>a &amp; b</b>" << "<b>a &amp; b</b>";
    // An XML parser turns a bare carriage return into a line feed, so it survives only if written
    // as a character reference.
    QTest::newRow("carriage-return") << "a\rb" << "a\rb";
    // XML 1.0 cannot hold this character even as a reference, so it is dropped on writing and "ab"
    // remains. The same goes for the lone surrogate below.
    QTest::newRow("control-character") << QString("a") + QChar(1) + "b" << "ab";
    QTest::newRow("lone-surrogate") << QString("a") + QChar(0xd800) + "b" << "ab";
}

// A name typed into the dialog must not make the style's file unreadable.
void tst_CodeStylePool::namesThatXmlCannotHoldReload()
{
    QFETCH(QString, name);
    QFETCH(QString, reloadedName);

    ICodeStylePreferences *clone = m_pool->cloneCodeStyle(m_gnu);
    QVERIFY(clone);
    clone->setDisplayName(name);
    const std::unique_ptr<CodeStylePool> fresh = makePool();
    ICodeStylePreferences *reloaded = fresh->codeStyle("gnu2");
    QVERIFY(reloaded);
    QCOMPARE(reloaded->displayName(), reloadedName);
    QCOMPARE(reloaded->tabSettings(), gnuTabSettings());
}

void tst_CodeStylePool::importCodeStyle_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents"); // empty: a valid code style file
    QTest::addColumn<QByteArray>("expectedId"); // empty: refused

    QTest::newRow("plain") << "mine.xml" << QByteArray() << QByteArray("mine");
    // Only the last suffix is cut from the file name, so the inner dot stays in the id.
    QTest::newRow("dotted-name") << "my.style.xml" << QByteArray() << QByteArray("my.style");
    QTest::newRow("taken-id") << "gnu.xml" << QByteArray() << QByteArray("gnu2");
    // The id holds the file name as UTF-8 bytes, and the saved copy must get the same name back
    // from them.
    QTest::newRow("non-ascii-name") << QString::fromUtf8("stil-\xc3\xbc\xe2\x82\xac.xml")
                                    << QByteArray() << QByteArray("stil-\xc3\xbc\xe2\x82\xac");
    // Well-formed XML of another kind: it parses, but is refused because it has no code style
    // data.
    QTest::newRow("no-code-style-data")
        << "scheme.xml"
        << QByteArray("<?xml version=\"1.0\"?>\n<style-scheme version=\"1.0\" name=\"S\">\n"
                      "  <style name=\"Text\" foreground=\"#000000\"/>\n</style-scheme>\n")
        << QByteArray();
    QTest::newRow("not-xml") << "broken.xml" << QByteArray("<settings><data>") << QByteArray();
}

void tst_CodeStylePool::importCodeStyle()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, expectedId);

    const QString path = m_dir->filePath("import/" + fileName);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (contents.isEmpty()) {
        writeCodeStyleFile(path, {{"DisplayName", "Imported"},
                                  {"CodeStyleData", QVariantMap{{"TabSize", 5}}}});
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    ICodeStylePreferences *imported = m_pool->importCodeStyle(FileName::fromString(path));
    if (expectedId.isEmpty()) {
        QCOMPARE(imported, nullptr);
        // A refused import leaves no trace: the pool still holds just "gnu", and no file was
        // written.
        QCOMPARE(m_pool->codeStyles().size(), 1);
        QVERIFY(languageFiles().isEmpty());
        return;
    }
    QVERIFY(imported);
    QCOMPARE(imported->id(), expectedId);
    QCOMPARE(imported->displayName(), QString("Imported"));
    QCOMPARE(imported->tabSettings().tabSize, 5);
    // The import is saved as a copy named after its final id, so importing gnu.xml yields gnu2.xml
    // beside the built-in style.
    QCOMPARE(languageFiles(), QStringList{QString::fromUtf8(expectedId) + ".xml"});
}

void tst_CodeStylePool::zeroTabSizeLoads()
{
    QVERIFY(QDir().mkpath(languageFolder()));
    // The file is written before the second pool is built, as m_pool did its loading back in init.
    writeCodeStyleFile(languageFolder() + "/zero.xml",
                       {{"DisplayName", "Zero"}, {"CodeStyleData", QVariantMap{{"TabSize", 0}}}});
    const std::unique_ptr<CodeStylePool> pool = makePool();
    ICodeStylePreferences *zero = pool->codeStyle("zero");
    QVERIFY(zero);
    // A tab runs to the next multiple of the tab size, which has no meaning for 0, so loading
    // raises the value to 1.
    QCOMPARE(zero->tabSettings().tabSize, 1);
    // With size 1 the tab leads from column 0 to 1 and the "x" from 1 to 2.
    QCOMPARE(zero->currentTabSettings().columnAt("\tx", 2), 2);
}

void tst_CodeStylePool::removeCodeStyle_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("removed");

    QTest::newRow("custom") << "custom" << true;
    QTest::newRow("built-in") << "gnu" << false;
    QTest::newRow("foreign") << "foreign" << false;
}

void tst_CodeStylePool::removeCodeStyle()
{
    QFETCH(QString, which);
    QFETCH(bool, removed);

    ICodeStylePreferences *custom = m_pool->cloneCodeStyle(m_gnu);
    // Puts gnu.xml on disk, so the last check can tell whether a refused removal still deleted a
    // file.
    m_gnu->setDisplayName("GNU");
    SimpleCodeStylePreferences foreign;
    // Same id as the clone but not a member: the pool must go by the object, or it would remove
    // the clone in its place.
    foreign.setId("gnu2");
    ICodeStylePreferences *target = which == "custom" ? custom
                                    : which == "gnu"  ? m_gnu
                                                      : &foreign;
    QSignalSpy removals(m_pool.get(), &CodeStylePool::codeStyleRemoved);

    m_pool->removeCodeStyle(target);
    QCOMPARE(removals.count(), removed ? 1 : 0);
    QCOMPARE(m_pool->codeStyles().size(), removed ? 1 : 2);
    QCOMPARE(m_pool->codeStyle("gnu2") == nullptr, removed);
    QCOMPARE(languageFiles(), removed ? QStringList{"gnu.xml"}
                                      : QStringList({"gnu.xml", "gnu2.xml"}));
}

void tst_CodeStylePool::poolWithoutFactory()
{
    CodeStylePool pool(nullptr);
    auto plain = new SimpleCodeStylePreferences;
    plain->setId("plain");
    pool.addCodeStyle(plain);
    // Cloning and creating need a factory to make the new object, so without one they return null
    // and write nothing.
    QCOMPARE(pool.cloneCodeStyle(plain), nullptr);
    QCOMPARE(pool.createCodeStyle("new", TabSettings(), QVariant(), "New"), nullptr);
    QVERIFY(!QFileInfo::exists(codeStylesFolder()));

    plain->setDisplayName("Plain");
    // Changes to members are still saved, in a folder "default" that takes the place of the
    // language id.
    QVERIFY(QFileInfo::exists(codeStylesFolder() + "/default/plain.xml"));
    // The file is a valid one the pool has just written, so the refusal comes from the lack of a
    // factory.
    QCOMPARE(pool.importCodeStyle(FileName::fromString(codeStylesFolder() + "/default/plain.xml")),
             nullptr);
}

void tst_CodeStylePool::failedWritesKeepTheStyle_data()
{
    QTest::addColumn<QString>("blockedPath");  // below the code styles folder, "" itself
    QTest::addColumn<QString>("warning");      // empty: the writer's box instead

    QTest::newRow("code-styles-folder") << "" << "^Failed to create code style directory: ";
    QTest::newRow("language-folder")
        << "Test" << "^Failed to create language code style directory: ";
    // A folder with the name of the style file lets both directories be created and makes only the
    // writing of the file fail.
    QTest::newRow("file") << "Test/gnu2.xml/" << "";
}

void tst_CodeStylePool::failedWritesKeepTheStyle()
{
    QFETCH(QString, blockedPath);
    QFETCH(QString, warning);

    // A trailing slash makes the blocker a folder, else a regular file.
    const QString blocker
        = blockedPath.isEmpty() ? codeStylesFolder() : codeStylesFolder() + "/" + blockedPath;
    if (blocker.endsWith('/')) {
        QVERIFY(QDir().mkpath(blocker));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(blocker).path()));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The expected box or warning is set up before the clone is made, because both come during
    // that call and a modal box would block it. The pointer stays null in the rows that expect a
    // warning.
    QSharedPointer<TestLib::ModalBoxSeen> box;
    if (warning.isEmpty())
        box = TestLib::pressOnNextModalBox({"OK"});
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

    ICodeStylePreferences *clone = m_pool->cloneCodeStyle(m_gnu);
    QVERIFY(clone);
    QCOMPARE(m_pool->codeStyle("gnu2"), clone);
    // isFile and not exists, since in the "file" row a folder stands at this path.
    QVERIFY(!QFileInfo(languageFolder() + "/gnu2.xml").isFile());
    if (box) {
        QVERIFY(box->shown);
        QCOMPARE(box->windowTitle, QString("File Error"));
    }
}

// A custom file that did not read at start is skipped, and a new style of its
// id must not write over what the user may still repair.
void tst_CodeStylePool::unreadableFileIsKept()
{
    const QByteArray broken("<settings><data><variable>DisplayName</variable>");
    QVERIFY(QDir().mkpath(languageFolder()));
    {
        // The inner block closes the file, so its contents are on disk before the next pool reads
        // them.
        QFile file(languageFolder() + "/gnu2.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    // The old pool takes its "gnu" with it, so the pointer is fetched anew from the new pool.
    m_pool = makePool();
    m_gnu = m_pool->codeStyle("gnu");
    QCOMPARE(m_pool->codeStyles().size(), 1);

    const QSharedPointer<TestLib::ModalBoxSeen> box = TestLib::pressOnNextModalBox({"OK"});
    ICodeStylePreferences *clone = m_pool->cloneCodeStyle(m_gnu);
    QVERIFY(clone);
    // The skipped file does not reserve its id, so the clone gets "gnu2" and its save aims at the
    // very file that must stay as it is.
    QCOMPARE(clone->id(), QByteArray("gnu2"));
    QVERIFY(box->shown);
    QFile file(languageFolder() + "/gnu2.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), broken);
}

void tst_CodeStylePool::hostileFiles_data()
{
    TestLib::addHostileFileRows();
}

// Neither an import nor the start waits on such a file or reads it past the
// limit, and neither writes a file for it.
void tst_CodeStylePool::hostileFiles()
{
    using TestLib::HostileFile;
    QFETCH(HostileFile, kind);
    const qint64 limit = Utils::PersistentSettingsReader::maxFileSize;

    const QString outside = m_dir->filePath("import/hostile.xml");
    QVERIFY(QDir().mkpath(QFileInfo(outside).path()));
    {
        // The maker stays in scope while the pool reads, so whatever it holds for the file lasts
        // until the import returns.
        const auto maker = TestLib::makeHostileFile(kind, outside, limit);
        QVERIFY(maker->ok());
        QCOMPARE(m_pool->importCodeStyle(FileName::fromString(outside)), nullptr);
    }
    QCOMPARE(m_pool->codeStyles().size(), 1);
    // Must be checked before the next step creates this folder for the second half of the test.
    QVERIFY(!QFileInfo::exists(languageFolder()));

    QVERIFY(QDir().mkpath(languageFolder()));
    const QString inside = languageFolder() + "/hostile.xml";
    const auto maker = TestLib::makeHostileFile(kind, inside, limit);
    QVERIFY(maker->ok());
    const std::unique_ptr<CodeStylePool> pool = makePool();
    QCOMPARE(pool->codeStyles().size(), 1);
    QCOMPARE(pool->codeStyle("hostile"), nullptr);
}

// The tests that press a button in a modal box need a widget application, so the guiless variant
// would not do.
QTEST_MAIN(tst_CodeStylePool)

#include "tst_codestylepool.moc"
