/*
 * Runs the VCS manager against fake version controls that count and record what they are asked.
 * The plugin, document and editor managers are built once for the whole run, while init() makes a
 * new VcsManager for each test and data row. A test creates folders with makeDir(), puts fakes
 * into the object pool with registered(), calls the manager and then compares answers, call
 * counts, emitted signals and soft assertions. The call counts show whether an answer came from
 * the cache. Tests that expect a dialog set up its answer before the call, because the call blocks
 * while the dialog is open.
 */
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeeditorkit.h>
#include <testlib/fakeversioncontrol.h>
#include <testlib/messagelog.h>
#include <testlib/modalbox.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets a QVariant hold the pointer, which signalsRelayed() needs to read the argument a signal spy
// has stored.
Q_DECLARE_METATYPE(const Core::IVersionControl *)

using namespace Core;
using ExtensionSystem::PluginManager;
using TestLib::FakeVersionControl;

// Remembers how it was asked about files.
class FileQueryRecorder : public FakeVersionControl
{
public:
    using FakeVersionControl::FakeVersionControl;
    bool managesFile(const QString &workingDirectory, const QString &fileName) const override
    {
        // Joins both arguments with a bar, so "/w/quiet" and "sub/managed.h" are kept as
        // "/w/quiet|sub/managed.h" and one comparison covers folder, file name and order.
        fileQueries << workingDirectory + QLatin1Char('|') + fileName;
        return FakeVersionControl::managesFile(workingDirectory, fileName);
    }
    // Mutable because the overridden query is const.
    mutable QStringList fileQueries;
};

// Gives *.vcsf files a type of their own, the one the fake editor factory is created for, so that
// notConfiguredNotice() can open such a file in an editor.
static const char kTestTypes[] =
    "<?xml version=\"1.0\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"text/x-vcs-fake\">\n"
    "    <comment>Fake</comment>\n"
    "    <glob pattern=\"*.vcsf\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

class tst_VcsManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void noneRegistered();
    void emptyDirectory();
    void nestedTopLevelWins_data();
    void nestedTopLevelWins();
    void repeatedLookupAsksNobody();
    void sameTopLevelTwice();
    void uncachedLookups_data();
    void uncachedLookups();
    void clearCacheEmitsAndAsksAgain();
    void notConfiguredNotice();
    void promptToAdd_data();
    void promptToAdd();
    void promptToAddAsksNothing_data();
    void promptToAddAsksNothing();
    void promptToDelete_data();
    void promptToDelete();
    void promptToDeleteReturnMeansYes();
    void signalsRelayed();
    void addFailedText_data();
    void addFailedText();

private:
    QString makeDir(const QString &relative);
    // Adds the version control to the pool until the guard goes.
    auto registered(FakeVersionControl *vc)
    {
        PluginManager::addObject(vc);
        // Keep the returned guard in a local declared after the version control. Locals go in
        // reverse order, so the pool then lets go of the object before it is destroyed.
        return qScopeGuard([vc] { PluginManager::removeObject(vc); });
    }

    QTemporaryDir m_dir;
    QString m_root;  // canonical, so that the cache sees the paths it is given
    // Members are destroyed in reverse order, so the plugin manager outlives everything declared
    // after it.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
    std::unique_ptr<VcsManager> m_vcsManager;
};

// Takes a path below the temporary folder and returns the absolute one, or an empty string if it
// could not be made. An existing folder counts as success, so the rows of a data-driven test can
// ask for the same one.
QString tst_VcsManager::makeDir(const QString &relative)
{
    const QString path = m_root + QLatin1Char('/') + relative;
    return QDir().mkpath(path) ? path : QString();
}

void tst_VcsManager::initTestCase()
{
    // Sends the standard paths to test locations, so that the run leaves the user's own settings
    // and data alone.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The declaration above works at compile time; this makes the type known by name at run time,
    // as a signal spy needs it.
    qRegisterMetaType<const IVersionControl *>();
    // The temporary folder may itself be reached through a link, as on macOS. Paths that were not
    // canonical would differ from the resolved ones in the comparisons.
    m_root = QFileInfo(m_dir.path()).canonicalFilePath();
    const QString types = m_dir.filePath("types.xml");
    QFile file(types);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTestTypes);
    // Closing writes the buffered text out, so the MIME database reads a complete file in the next
    // step.
    file.close();
    Utils::MimeDatabase::addMimeTypes(types);

    m_pluginManager.reset(new PluginManager);
    // The settings file lies in the temporary folder and disappears with it.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    m_factory.reset(new TestLib::FakeEditorFactory("Fake.Editor", {"text/x-vcs-fake"}));
    PluginManager::addObject(m_factory.get());
}

void tst_VcsManager::cleanupTestCase()
{
    // Takes down in the reverse order of initTestCase(): the factory leaves the pool while the
    // plugin manager still exists, then the editor manager goes before the document manager.
    PluginManager::removeObject(m_factory.get());
    m_editorManager.reset();
    m_documentManager.reset();
}

void tst_VcsManager::init()
{
    // A fresh manager per test: its cache and notice state start empty.
    m_vcsManager.reset(new VcsManager);
}

void tst_VcsManager::cleanup()
{
    m_vcsManager.reset();
    // The static functions work through this instance, so it has to be gone before the next init()
    // makes another.
    QVERIFY(!VcsManager::instance());
}

void tst_VcsManager::noneRegistered()
{
    QVERIFY(VcsManager::versionControls().isEmpty());
    const QString dir = makeDir("plain/sub");
    // Starts with a wrong value to show that the lookup clears the output even when it finds
    // nothing.
    QString topLevel = "stale";
    QCOMPARE(VcsManager::findVersionControlForDirectory(dir, &topLevel), nullptr);
    QCOMPARE(topLevel, QString());
    QCOMPARE(VcsManager::additionalToolsPath(), QStringList());

    // Neither asks anything.
    const auto seen = TestLib::pressOnNextModalBox({"No"}, 200);
    VcsManager::promptToAdd(dir, {dir + "/new.cpp"});
    // True means that the caller may go on and delete the file, since no version control objects.
    QVERIFY(VcsManager::promptToDelete(dir + "/gone.cpp"));
    // The wait is longer than the 200 given to the helper above, so a box that opens late is
    // noticed too.
    QTest::qWait(300);
    QVERIFY(!seen->shown);

    // The answer without version control is cached for the directory only.
    QSignalSpy changed(VcsManager::instance(), &VcsManager::repositoryChanged);
    VcsManager::instance()->clearVersionControlCache();
    // Clearing emits one signal for each cached folder. A single one naming "plain/sub" shows that
    // its parent "plain" got no entry.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), dir);
}

void tst_VcsManager::emptyDirectory()
{
    FakeVersionControl vc("Fake", {m_root});
    const auto guard = registered(&vc);
    QString topLevel = "stale";
    // An empty path is answered before the registered version control is asked, and the empty spy
    // below shows that no cache entry was made for it either.
    QCOMPARE(VcsManager::findVersionControlForDirectory(QString(), &topLevel), nullptr);
    QCOMPARE(topLevel, QString());
    QCOMPARE(vc.managesDirectoryCalls, 0);

    QSignalSpy changed(VcsManager::instance(), &VcsManager::repositoryChanged);
    VcsManager::instance()->clearVersionControlCache();
    QCOMPARE(changed.count(), 0);
}

void tst_VcsManager::nestedTopLevelWins_data()
{
    // Both orders of registration have to give the same result, so the choice must come from the
    // paths alone.
    QTest::addColumn<bool>("outerFirst");
    QTest::newRow("outer-registered-first") << true;
    QTest::newRow("inner-registered-first") << false;
}

void tst_VcsManager::nestedTopLevelWins()
{
    QFETCH(bool, outerFirst);
    const QString outerTop = makeDir("outer");
    const QString innerTop = makeDir("outer/between/inner");
    const QString deep = makeDir("outer/between/inner/src/deep");
    FakeVersionControl outer("Outer", {outerTop});
    FakeVersionControl inner("Inner", {innerTop});
    auto first = registered(outerFirst ? &outer : &inner);
    auto second = registered(outerFirst ? &inner : &outer);

    QString topLevel;
    // Both version controls claim the deep folder. The one with the longer top level,
    // "outer/between/inner", wins over "outer".
    QCOMPARE(VcsManager::findVersionControlForDirectory(deep, &topLevel), &inner);
    QCOMPARE(topLevel, innerTop);
    // The manager cannot know the nearest claim without hearing everybody, so each version control
    // is asked exactly once.
    QCOMPARE(outer.managesDirectoryCalls, 1);
    QCOMPARE(inner.managesDirectoryCalls, 1);

    // The first lookup cached the inner stretch for the inner version control
    // and the stretch between for the outer one.
    const QList<QPair<QString, IVersionControl *>> expected = {
        {deep, &inner}, {innerTop + "/src", &inner}, {innerTop, &inner},
        {outerTop + "/between", &outer}, {outerTop, &outer}};
    // Goes up from the deepest folder to the outer top level. The answer changes from inner to
    // outer just above "outer/between/inner".
    for (const auto &row : expected) {
        QCOMPARE(VcsManager::findVersionControlForDirectory(row.first, &topLevel), row.second);
        QCOMPARE(topLevel, row.second == &inner ? innerTop : outerTop);
    }
    // Still one call each after five more lookups, so all of them were answered from the cache.
    QCOMPARE(outer.managesDirectoryCalls, 1);
    QCOMPARE(inner.managesDirectoryCalls, 1);
}

void tst_VcsManager::repeatedLookupAsksNobody()
{
    const QString top = makeDir("repeat");
    const QString dir = makeDir("repeat/a/b");
    FakeVersionControl vc("Fake", {top});
    // Claims no folder, but has to be asked once like the one that does.
    FakeVersionControl other("Other", {});
    const auto guard = registered(&vc);
    const auto otherGuard = registered(&other);

    QCOMPARE(VcsManager::findVersionControlForDirectory(dir), &vc);
    QCOMPARE(vc.managesDirectoryCalls, 1);
    QCOMPARE(other.managesDirectoryCalls, 1);
    // Relative spellings of the same folder hit the same entry.
    QCOMPARE(VcsManager::findVersionControlForDirectory(dir + "/../b/"), &vc);
    // Lies between the top level and the folder looked up first, and was cached along with it.
    QCOMPARE(VcsManager::findVersionControlForDirectory(top + "/a"), &vc);
    QCOMPARE(vc.managesDirectoryCalls, 1);
    QCOMPARE(other.managesDirectoryCalls, 1);
}

void tst_VcsManager::uncachedLookups_data()
{
    QTest::addColumn<QString>("lookedUp");   // relative to the temporary folder, or absolute
    // This path has to be one that the first lookup left out of the cache; the test expects a
    // second call for it.
    QTest::addColumn<QString>("askedAfter"); // a second lookup that must ask again
    QTest::addColumn<QString>("expectedTop"); // relative; empty: not managed
    QTest::addColumn<QStringList>("softAsserts");

    // Text of the failed condition, as the log returns it. The root path ends in a slash, which
    // the cache rejects: two lookups with one read and one write each give four messages.
    const QString trailing = "!dir.endsWith(QLatin1Char('/'))";
    // A folder that does not exist is still matched to the version control above it, but not
    // cached, so the same path asks twice.
    QTest::newRow("missing-directory") << "vc/not/there" << "vc/not/there" << "vc"
                                       << QStringList();
    // An unmanaged result is kept for the looked-up folder alone. Nothing is known about
    // "plainrow" after asking for "plainrow/sub".
    QTest::newRow("unmanaged-parent-not-cached") << "plainrow/sub" << "plainrow" << QString()
                                                 << QStringList();
    // A soft assertion for each look into the cache and each try to fill it.
    QTest::newRow("root") << "/" << "/" << QString()
                          << QStringList{trailing, trailing, trailing, trailing};
    // Claimed under the link's name but resolved to another folder: the
    // resolved folder is not cached under the link's top level.
    QTest::newRow("through-link")
        << "vclink/sub" << "vc/sub" << "vclink"
        << QStringList{"dir.startsWith(topLevel + QLatin1Char('/')) || topLevel == dir "
                       "|| topLevel.isEmpty()"};
}

void tst_VcsManager::uncachedLookups()
{
    QFETCH(QString, lookedUp);
    QFETCH(QString, askedAfter);
    QFETCH(QString, expectedTop);
    QFETCH(QStringList, softAsserts);

    const QString top = makeDir("vc");
    makeDir("vc/sub");
    makeDir("plainrow/sub");
    const QString link = m_root + "/vclink";
    // The temporary folder stays for all rows, so the link exists from the second row on, and
    // QFile::link() would fail on an existing name.
    QVERIFY(QFileInfo(link).isSymLink() || QFile::link(top, link));
    // Claims the folder under its real name and under the link's name, so a path through the link
    // gets "vclink" as its top level while it resolves to "vc/sub".
    FakeVersionControl vc("Fake", {top, link});
    const auto guard = registered(&vc);
    // Leaves "/" as it is and puts the temporary folder before the other rows' paths, which data
    // functions write in relative form.
    const auto absolute = [this](const QString &path) {
        return path.startsWith('/') ? path : m_root + '/' + path;
    };

    TestLib::MessageLog log;
    QString topLevel;
    QCOMPARE(VcsManager::findVersionControlForDirectory(absolute(lookedUp), &topLevel),
             expectedTop.isEmpty() ? nullptr : &vc);
    QCOMPARE(topLevel, expectedTop.isEmpty() ? QString() : absolute(expectedTop));
    QCOMPARE(vc.managesDirectoryCalls, 1);
    VcsManager::findVersionControlForDirectory(absolute(askedAfter));
    // One call for each lookup: a cached answer would have left the count at 1.
    QCOMPARE(vc.managesDirectoryCalls, 2);
    QCOMPARE(log.softAssertions(), softAsserts);
}

void tst_VcsManager::sameTopLevelTwice()
{
    const QString top = makeDir("twice");
    const QString dir = makeDir("twice/sub");
    FakeVersionControl first("First", {top});
    FakeVersionControl second("Second", {top});
    const auto firstGuard = registered(&first);
    const auto secondGuard = registered(&second);

    TestLib::MessageLog log;
    QString topLevel;
    IVersionControl *found = VcsManager::findVersionControlForDirectory(dir, &topLevel);
    // Neither claim is longer than the other, so which one wins is left open. The later lookup of
    // the top level must name the same one, this time from the cache.
    QVERIFY(found == &first || found == &second);
    QCOMPARE(topLevel, top);
    // The second claim of the same stretch is passed over, not forced into the cache.
    QCOMPARE(log.softAssertions(), QStringList());
    QCOMPARE(VcsManager::findVersionControlForDirectory(top), found);
    QCOMPARE(first.managesDirectoryCalls, 1);
    QCOMPARE(second.managesDirectoryCalls, 1);
}

void tst_VcsManager::clearCacheEmitsAndAsksAgain()
{
    const QString top = makeDir("clear");
    const QString dir = makeDir("clear/sub");
    const QString plain = makeDir("clearplain");
    FakeVersionControl vc("Fake", {top});
    const auto guard = registered(&vc);
    VcsManager::findVersionControlForDirectory(dir);
    VcsManager::findVersionControlForDirectory(plain);
    // The two folders have no entry in common, so each lookup had to ask.
    QCOMPARE(vc.managesDirectoryCalls, 2);

    QSignalSpy changed(VcsManager::instance(), &VcsManager::repositoryChanged);
    VcsManager::instance()->clearVersionControlCache();
    QStringList emitted;
    for (const QList<QVariant> &arguments : qAsConst(changed))
        emitted << arguments.first().toString();
    // The lookup below "clear" cached that folder and its top level, the unmanaged one only
    // itself. The order is that of the path strings: "clear/sub" comes before "clearplain" because
    // a slash sorts before "p".
    QCOMPARE(emitted, (QStringList{top, dir, plain}));

    QCOMPARE(VcsManager::findVersionControlForDirectory(dir), &vc);
    // The third call shows that clearing dropped the entry and did not just announce it.
    QCOMPARE(vc.managesDirectoryCalls, 3);
}

void tst_VcsManager::notConfiguredNotice()
{
    const QString top = makeDir("unconfigured");
    const QString dir = makeDir("unconfigured/sub");
    const QString file = TestLib::writeEditorFile(QDir(dir), "notice.vcsf");
    QVERIFY(!file.isEmpty());
    // The notice goes to the info bar of the current document, so an editor has to be open before
    // the lookup.
    IEditor *editor = EditorManager::openEditor(file);
    QVERIFY(editor);
    const auto closeEditor = qScopeGuard([] { EditorManager::closeAllEditors(false); });
    InfoBar *bar = EditorManager::currentDocument()->infoBar();
    const Id warning("VcsNotConfiguredWarning");

    // The name is part of the notice's text, and the check below expects it twice.
    FakeVersionControl vc("Blip", {top});
    vc.configured = false;
    const auto guard = registered(&vc);

    QString topLevel;
    // A version control that is found but not configured is held back, yet its top level is still
    // reported. The caller can tell this from a folder without any repository.
    QCOMPARE(VcsManager::findVersionControlForDirectory(dir, &topLevel), nullptr);
    QCOMPARE(topLevel, top);
    QCOMPARE(bar->entries().size(), 1);
    // A copy, so its button can still be pressed at the end of the test, after the bar has dropped
    // the notice.
    const InfoBarEntry entry = bar->entries().first();
    QCOMPARE(entry.id(), warning);
    QCOMPARE(entry.infoText(), QString("Blip repository was detected but Blip is not configured."));
    QCOMPARE(entry.buttonText(), QString("Configure..."));
    QCOMPARE(entry.globalSuppression(), InfoBarEntry::GlobalSuppressionOn);
    QVERIFY(entry.buttonCallback());
    {
        // The block ends this log before the second one is created. The double call below first
        // fetches the callback and then runs it; it must raise no assertion while the version
        // control is still unconfigured.
        TestLib::MessageLog log;
        entry.buttonCallback()();
        QCOMPARE(log.softAssertions(), QStringList());
    }

    // Cached answers skip the check and name the version control.
    QCOMPARE(VcsManager::findVersionControlForDirectory(top), &vc);

    // Asked again: still unusable, but the notice is not repeated.
    VcsManager::instance()->clearVersionControlCache();
    // Clearing the cache forces the configuration check to run again, with the same null result as
    // the first lookup.
    QCOMPARE(VcsManager::findVersionControlForDirectory(dir), nullptr);
    QCOMPARE(bar->entries().size(), 1);

    // Once configured, the notice goes.
    vc.configured = true;
    VcsManager::instance()->clearVersionControlCache();
    // The lookup itself removes the notice when it finds the version control configured; clearing
    // the cache is what makes it look again.
    QCOMPARE(VcsManager::findVersionControlForDirectory(dir), &vc);
    QVERIFY(!bar->containsInfo(warning));

    // A button of a notice kept elsewhere no longer knows what to configure.
    TestLib::MessageLog log;
    entry.buttonCallback()();
    QCOMPARE(log.softAssertions(), QStringList{"d && d->m_unconfiguredVcs"});
}

void tst_VcsManager::promptToAdd_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("failing");   // file names below the working copy
    // %1 stands for the working copy, whose path is known only when the test runs and is filled in
    // there.
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<QString>("expectedWarning");

    QTest::newRow("accepted") << "Yes" << QStringList()
                              << QStringList{"add %1/new.cpp", "add %1/sub/new.h"} << QString();
    QTest::newRow("rejected") << "No" << QStringList() << QStringList() << QString();
    // The first file fails and the second is still tried, so both calls are expected. One failure
    // gets the wording for a single file, several get a list.
    QTest::newRow("one-fails") << "Yes" << QStringList{"new.cpp"}
                               << QStringList{"add %1/new.cpp", "add %1/sub/new.h"}
                               << "Could not add the file\n%1/new.cpp\nto version control (Fake)\n";
    QTest::newRow("all-fail") << "Yes" << QStringList{"new.cpp", "sub/new.h"}
                              << QStringList{"add %1/new.cpp", "add %1/sub/new.h"}
                              << "Could not add the following files to version control (Fake)\n"
                                 "%1/new.cpp\n%1/sub/new.h";
}

void tst_VcsManager::promptToAdd()
{
    QFETCH(QString, button);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, expectedCalls);
    QFETCH(QString, expectedWarning);

    const QString top = makeDir("adding");
    FakeVersionControl vc("Fake", {top});
    // Without this operation the prompt would not appear at all, as promptToAddAsksNothing()
    // checks.
    vc.supported = {IVersionControl::AddOperation};
    // Already managed, so this file must be missing from the list in the dialog and from the add
    // calls.
    vc.managedFiles = {top + "/managed.cpp"};
    for (const QString &name : qAsConst(failing))
        vc.failingFiles.insert(top + '/' + name);
    const auto guard = registered(&vc);

    const QStringList files = {top + "/new.cpp", top + "/managed.cpp", top + "/sub/new.h"};
    QStringList listed;
    // Set up before promptToAdd(), which does not return until its box has been answered.
    const auto seen = TestLib::pressOnNextModalBox({button});
    QTimer::singleShot(0, [&listed] {
        // Read the list before the box is answered.
        QWidget *dialog = QApplication::activeModalWidget();
        if (auto list = dialog ? dialog->findChild<QListWidget *>("filesListWidget") : nullptr) {
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
        }
    });
    // Prepared in advance as well, since the warning opens during the same call. Where none is
    // expected, the shorter time keeps the test from lingering.
    const auto warning = TestLib::pressOnNextModalBox({"OK"},
                                                      expectedWarning.isEmpty() ? 300 : 5000);
    VcsManager::promptToAdd(top, files);

    QVERIFY(seen->shown);
    // Empty when the box really had the button that was to be pressed.
    QVERIFY(seen->missingButton.isEmpty());
    QCOMPARE(seen->windowTitle, QString("Add to Version Control"));
    QCOMPARE(listed, (QStringList{top + "/new.cpp", top + "/sub/new.h"}));
    for (QString &call : expectedCalls)
        call = call.arg(top);
    // The calls have to come in the order of the files passed in.
    QCOMPARE(vc.calls, expectedCalls);
    if (expectedWarning.isEmpty()) {
        // Outlasts the 300 given to the warning's helper, so a warning that comes late would still
        // be seen.
        QTest::qWait(400);
        QVERIFY(!warning->shown);
        return;
    }
    // No wait is needed here: the warning has been shown and closed by the time promptToAdd()
    // returns.
    QVERIFY(warning->shown);
    QCOMPARE(warning->windowTitle, QString("Adding to Version Control Failed"));
    QCOMPARE(warning->text, expectedWarning.arg(top));
    // File names are shown literally; as rich text, a name with markup characters could be
    // displayed wrongly.
    QCOMPARE(warning->textFormat, Qt::PlainText);
}

void tst_VcsManager::promptToAddAsksNothing_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("insideWorkingCopy");
    // The first two rows expect no query: without the operation or a version control for the
    // folder, the files are not looked at. Only the third asks about each file, and finds nothing
    // left to add.
    QTest::addColumn<QStringList>("expectedQueries");  // %1: the working copy

    QTest::newRow("add-unsupported") << false << true << QStringList();
    QTest::newRow("outside-working-copy") << true << false << QStringList();
    QTest::newRow("all-managed") << true << true
                                 << QStringList{"%1|managed.cpp", "%1|sub/managed.h"};
}

void tst_VcsManager::promptToAddAsksNothing()
{
    QFETCH(bool, supported);
    QFETCH(bool, insideWorkingCopy);
    QFETCH(QStringList, expectedQueries);

    const QString top = makeDir("quiet");
    const QString outside = makeDir("quietplain");
    // The recording subclass is used because the plain call list does not tell which files were
    // asked about.
    FileQueryRecorder vc("Fake", {top});
    if (supported)
        vc.supported = {IVersionControl::AddOperation};
    vc.managedFiles = {top + "/managed.cpp", top + "/sub/managed.h"};
    const auto guard = registered(&vc);

    // The file names are the same in both folders, so only the folder decides the second row.
    const QString dir = insideWorkingCopy ? top : outside;
    const auto seen = TestLib::pressOnNextModalBox({"Yes"}, 300);
    VcsManager::promptToAdd(dir, {dir + "/managed.cpp", dir + "/sub/managed.h"});
    QTest::qWait(400);
    QVERIFY(!seen->shown);
    QCOMPARE(vc.calls, QStringList());
    // File names reach the version control relative to the folder.
    for (QString &query : expectedQueries)
        query = query.arg(top);
    // Shows at which point the manager stopped, which the missing dialog alone would not tell.
    QCOMPARE(vc.fileQueries, expectedQueries);
}

void tst_VcsManager::promptToDelete_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fails");
    // The result says whether the caller may go on. Answering No gives true, because the file is
    // then simply left in version control; only a delete that was tried and failed gives false.
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("expectedCalls");

    const QStringList deleteCall = {"delete %1/old.cpp"};
    QTest::newRow("yes") << true << "Yes" << false << true << deleteCall;
    QTest::newRow("yes-delete-fails") << true << "Yes" << true << false << deleteCall;
    QTest::newRow("no") << true << "No" << false << true << QStringList();
    // An empty button name tells the test that no box is expected.
    QTest::newRow("unsupported") << false << QString() << false << true << QStringList();
}

void tst_VcsManager::promptToDelete()
{
    QFETCH(bool, supported);
    QFETCH(QString, button);
    QFETCH(bool, fails);
    QFETCH(bool, expected);
    QFETCH(QStringList, expectedCalls);

    const QString top = makeDir("deleting");
    FakeVersionControl vc("Fake", {top});
    if (supported)
        vc.supported = {IVersionControl::DeleteOperation};
    if (fails)
        vc.failingFiles = {top + "/old.cpp"};
    const auto guard = registered(&vc);

    // A row with a button gets plenty of time, while one without a box only needs long enough to
    // notice an unwanted one.
    const auto seen = TestLib::pressOnNextModalBox({button}, button.isEmpty() ? 300 : 5000);
    QCOMPARE(VcsManager::promptToDelete(top + "/old.cpp"), expected);
    for (QString &call : expectedCalls)
        call = call.arg(top);
    QCOMPARE(vc.calls, expectedCalls);
    if (button.isEmpty()) {
        QTest::qWait(400);
        QVERIFY(!seen->shown);
        return;
    }
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Version Control"));
    // The text names the version control and warns about the local file, so the user learns both
    // before answering.
    QCOMPARE(seen->text, QString("Would you like to remove this file from the version control "
                                 "system (Fake)?\nNote: This might remove the local file."));
}

void tst_VcsManager::promptToDeleteReturnMeansYes()
{
    const QString top = makeDir("deletekey");
    FakeVersionControl vc("Fake", {top});
    vc.supported = {IVersionControl::DeleteOperation};
    const auto guard = registered(&vc);

    bool shown = false;
    // The handler runs while promptToDelete() is blocked, so the local flag it refers to is still
    // alive.
    TestLib::onNextModalDialog([&shown](QDialog *dialog) {
        shown = true;
        // Return goes to the dialog and no button is named, so its default is what answers. The
        // recorded delete call below proves that this is Yes.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QVERIFY(VcsManager::promptToDelete(top + "/old.cpp"));
    QVERIFY(shown);
    QCOMPARE(vc.calls, QStringList{"delete " + top + "/old.cpp"});
}

void tst_VcsManager::signalsRelayed()
{
    // Neither fake claims a folder, because this test makes no lookups, only relayed signals and
    // tool paths.
    FakeVersionControl vc("Fake", {});
    vc.toolsPath = QStringList{"/opt/a"};
    FakeVersionControl other("Other", {});
    other.toolsPath = QStringList{"/opt/a", "/opt/b"};
    const auto guard = registered(&vc);
    const auto otherGuard = registered(&other);
    // Has to follow the registrations: the signals and paths checked below are those of the
    // version controls in the pool at this point.
    VcsManager::extensionsInitialized();

    // Paths are joined in the order of registration and duplicates stay, so "/opt/a" appears
    // twice.
    QCOMPARE(VcsManager::additionalToolsPath(), (QStringList{"/opt/a", "/opt/a", "/opt/b"}));
    vc.toolsPath = QStringList{"/opt/c"};
    // The joined list is cached, so a changed path does not show until its version control reports
    // a new configuration.
    QCOMPARE(VcsManager::additionalToolsPath().first(), QString("/opt/a"));

    QSignalSpy configuration(VcsManager::instance(), &VcsManager::configurationChanged);
    QSignalSpy repository(VcsManager::instance(), &VcsManager::repositoryChanged);
    QSignalSpy files(DocumentManager::instance(), &DocumentManager::filesChangedInternally);
    vc.changeConfiguration();
    vc.changeRepository("/repo");
    // Changed files are announced by the document manager and not by VcsManager, which is why that
    // spy watches another object.
    other.changeFiles({"/repo/x.cpp"});

    QCOMPARE(configuration.count(), 1);
    QCOMPARE(configuration.first().first().value<const IVersionControl *>(), &vc);
    // The configuration signal made the manager build the list again, so "/opt/c" now replaces the
    // first entry.
    QCOMPARE(VcsManager::additionalToolsPath(), (QStringList{"/opt/c", "/opt/a", "/opt/b"}));
    QCOMPARE(repository.count(), 1);
    QCOMPARE(repository.first().first().toString(), QString("/repo"));
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.first().first().toStringList(), QStringList{"/repo/x.cpp"});
}

void tst_VcsManager::addFailedText_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    // The two wordings end differently: the single-file text closes with a line break, the list
    // does not.
    QTest::newRow("one") << QStringList{"/w/a.cpp"}
                         << "Could not add the file\n/w/a.cpp\nto version control (Fake)\n";
    QTest::newRow("several") << QStringList{"/w/a.cpp", "/w/b.cpp"}
                             << "Could not add the following files to version control (Fake)\n"
                                "/w/a.cpp\n/w/b.cpp";
}

void tst_VcsManager::addFailedText()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    // Not in the pool: the message is built from the arguments alone, and a const version control
    // is enough.
    const FakeVersionControl vc("Fake");
    QCOMPARE(VcsManager::msgToAddToVcsFailed(files, &vc), expected);
    QCOMPARE(VcsManager::msgAddToVcsTitle(), QString("Add to Version Control"));
    QCOMPARE(VcsManager::msgAddToVcsFailedTitle(), QString("Adding to Version Control Failed"));
}

QTEST_MAIN(tst_VcsManager)

#include "tst_vcsmanager.moc"
