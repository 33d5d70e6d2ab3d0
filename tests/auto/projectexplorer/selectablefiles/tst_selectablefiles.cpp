/*
 * Tests a checkable file tree model and the two dialogs that show it, using small trees of empty
 * files on disk. A typical test sets the filters, scans its temporary directory and compares the
 * tree, written as one line of text, with the expected rows and check states. Scanning is
 * asynchronous: the tree may be read only once parsingFinished has arrived through the event loop,
 * which parse() waits for. The dialogs take their filters from the plugin manager's settings, so
 * these live in temporary ini files and are emptied before every test.
 */
#include <projectexplorer/selectablefilesdialog.h>
#include <projectexplorer/selectablefilesmodel.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/pathchooser.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using namespace ProjectExplorer;

namespace {

// editFilesDialog() compares both texts with the dialog's line edits character by character, so
// the spacing and the closing semicolon are part of the expectation.
const char defaultShow[] = "*.c; *.cc; *.cpp; *.cp; *.cxx; *.c++; *.h; *.hh; *.hpp; *.hxx;";
// Hiding wins over showing: "MAKEFILE.cpp" matches *.cpp above, yet Makefile* keeps it out.
const char defaultHide[] = "Makefile*; *.o; *.lo; *.la; *.obj; *~; *.files; *.config;"
                           " *.orbelin; *.user; *.includes; *.autosave";

// Missing parent directories are created first, so "a/b/y.cpp" works in an empty directory. If
// mkpath() fails, open() fails as well and the caller's QVERIFY sees false. An existing file is
// truncated.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// The rows below an index as "name=state" (0 unchecked, 1 partial, 2 checked),
// directories with their rows in brackets.
QString dump(const QAbstractItemModel &model, const QModelIndex &parent)
{
    // The parent itself is not part of the text. Passing the "/" row therefore gives the contents
    // of the scanned directory, with subdirectories expanded recursively.
    QStringList rows;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex index = model.index(i, 0, parent);
        QString row = index.data().toString() + '='
                      + QString::number(index.data(Qt::CheckStateRole).toInt());
        // A directory without visible rows gets no brackets and looks like a file, as "objs=0"
        // does in hiddenFilesDoNotCountForTheDirectory().
        if (model.rowCount(index) > 0)
            row += '[' + dump(model, index) + ']';
        rows << row;
    }
    return rows.join(' ');
}

// Looks at direct rows only and compares the name case-sensitively. A missing name gives an
// invalid index, which as a parent means the top level of the model, so check isValid() before
// going deeper if the row may be absent.
QModelIndex child(const QAbstractItemModel &model, const QModelIndex &parent,
                  const QString &name)
{
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex index = model.index(i, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared here, except the set-up and
// clean-up slots and the _data ones. A _data slot fills the table for the test of the same name,
// which then runs once per row, with init() before each run.
class tst_SelectableFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void defaultFilters_data();
    void defaultFilters();
    void customFilters_data();
    void customFilters();
    void progress();
    void symlinkBudget();
    void hiddenAndSystemEntriesAreNotListed();
    void markedFilesStayVisible();
    void hiddenFilesDoNotCountForTheDirectory();
    void checkingPropagates();
    void setDataReportsFalse();
    void filterChangesInBlocks();
    void selectedPathsAndFiles();
    void selectAllKeepsHiddenFiles();
    void cancelReturnsPromptly();
    void parsingAgainReplacesTheTree();
    void editFilesDialog_data();
    void editFilesDialog();
    void addDirectoryDialog();

private:
    // Only builds the name inside the current temporary directory and creates nothing. It needs
    // the directory that init() makes, so it cannot be used in the _data slots, which run before
    // it.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void parse(SelectableFilesModel *model, const QString &dir);

    // Members are destroyed in reverse order, which would remove the settings directory before the
    // manager. cleanupTestCase() resets the manager explicitly to turn that round.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_settingsDir;
    // Replaced by init() for every run; assigning the new directory deletes the previous one with
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SelectableFiles::initTestCase()
{
    // Redirects the standard paths to test locations, so it has to come before anything that might
    // look up the user's real configuration.
    QStandardPaths::setTestModeEnabled(true);
    m_settingsDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_settingsDir->isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // init() calls clear() on these settings without a null check, so they must be installed
    // before the first test.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_settingsDir->filePath("user.ini"), QSettings::IniFormat));
    ExtensionSystem::PluginManager::setGlobalSettings(
        new QSettings(m_settingsDir->filePath("global.ini"), QSettings::IniFormat));
}

void tst_SelectableFiles::cleanupTestCase()
{
    m_pluginManager.reset();
}

void tst_SelectableFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // editFilesDialog() ends with "*" and "*.cpp" stored as filters. Without clearing, its second
    // data row would find those in the line edits instead of the defaults.
    ExtensionSystem::PluginManager::settings()->clear();
}

void tst_SelectableFiles::parse(SelectableFilesModel *model, const QString &dir)
{
    // The spy has to exist before the scan starts. wait() only reacts to a signal that arrives
    // while it is waiting, so this relies on the end being reported through the event loop and not
    // from within startParsing().
    QSignalSpy finished(model, &SelectableFilesModel::parsingFinished);
    model->startParsing(dir);
    // A failing QVERIFY leaves only this helper. The calling test is marked as failed but carries
    // on, with whatever tree the model has by then.
    QVERIFY(finished.wait(10000));
}

void tst_SelectableFiles::defaultFilters_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("shown");

    QTest::newRow("cpp") << "main.cpp" << true;
    QTest::newRow("header") << "util.h" << true;
    // A plain suffix pattern such as *.h respects case, so "util.H" matches nothing in the show
    // list.
    QTest::newRow("suffix-case") << "util.H" << false;
    // Other wildcard patterns ignore case: Makefile* matches "MAKEFILE.cpp" and overrides the
    // match with *.cpp.
    QTest::newRow("wildcard-ignores-case") << "MAKEFILE.cpp" << false;
    QTest::newRow("makefile") << "Makefile" << false;
    QTest::newRow("not-shown") << "notes.txt" << false;
    // The plus signs of *.c++ stand for themselves and are not taken as regular expression syntax.
    QTest::newRow("c++") << "a.c++" << true;
    QTest::newRow("hidden-suffix") << "x.h~" << false;
}

void tst_SelectableFiles::defaultFilters()
{
    QFETCH(QString, fileName);
    QFETCH(bool, shown);
    QVERIFY(touch(path(fileName)));

    SelectableFilesModel model;
    model.applyFilter(defaultShow, defaultHide);
    parse(&model, m_dir->path());
    // The scanned directory is the single starting point of the tree: row 0 at the top level,
    // displayed as "/" whatever its real path is.
    const QModelIndex root = model.index(0, 0);
    QCOMPARE(root.data().toString(), QString("/"));
    QCOMPARE(child(model, root, fileName).isValid(), shown);
    // No files were marked beforehand, so each file starts checked and a visible one is selected
    // without any click.
    QCOMPARE(model.selectedFiles(), shown ? QStringList(path(fileName)) : QStringList());
}

void tst_SelectableFiles::customFilters_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("rows");

    // Without a wildcard the whole name must match, including case: "README" stays out.
    QTest::newRow("exact-is-case-sensitive") << "readme" << "" << "readme=2";
    // A question mark makes it a general wildcard that ignores case, so "?.C" finds both a.c and
    // b.C.
    QTest::newRow("question-mark-wildcard") << "?.C" << "" << "a.c=2 b.C=2";
    // This starts with a star like a suffix pattern, but the second wildcard means it cannot be
    // compared as a fixed suffix. With ".?" taken literally, neither file would match.
    QTest::newRow("question-mark-after-star") << "*.?" << "" << "a.c=2 b.C=2";
    QTest::newRow("star-in-the-middle") << "*e*.txt" << "" << "Readme.txt=2";
    // Splitting at the semicolons leaves blank parts, which must be dropped, and "*.c" needs its
    // surrounding spaces trimmed. b.C is absent because the remaining pattern is a case-sensitive
    // suffix.
    QTest::newRow("empty-parts-and-spaces") << " ; *.c ;; " << "" << "a.c=2";
    // An empty show list shows nothing; it does not mean "no restriction".
    QTest::newRow("empty-show-list") << "" << "" << "";
    QTest::newRow("hide-exact") << "*" << "README" << "a.c=2 b.C=2 readme=2 Readme.txt=2";
    QTest::newRow("hide-everything") << "*" << "*" << "";
}

// The five names include "readme" and "README", so the temporary directory has to be on a
// case-sensitive file system. Otherwise both would be one file and the expected rows could not
// come out.
void tst_SelectableFiles::customFilters()
{
    QFETCH(QString, show);
    QFETCH(QString, hide);
    QFETCH(QString, rows);
    for (const char *name : {"a.c", "b.C", "readme", "README", "Readme.txt"})
        QVERIFY(touch(path(name)));

    SelectableFilesModel model;
    model.applyFilter(show, hide);
    parse(&model, m_dir->path());
    const QModelIndex root = model.index(0, 0);
    QCOMPARE(dump(model, root), rows);
}

void tst_SelectableFiles::progress()
{
    // Padding to three digits makes name order equal to number order, f000 to f249, which the
    // is_sorted() check and the comparison with "f249.cpp" depend on.
    for (int i = 0; i < 250; ++i)
        QVERIFY(touch(path(QString("f%1.cpp").arg(i, 3, 10, QChar('0')))));
    SelectableFilesModel model;
    QStringList reported;
    connect(&model, &SelectableFilesModel::parsingProgress,
            [&reported](const QString &file) { reported << QFileInfo(file).fileName(); });

    // The whole scan runs while this thread takes no events: one report waits.
    QSignalSpy finished(&model, &SelectableFilesModel::parsingFinished);
    model.startParsing(m_dir->path());
    // Blocks this thread without running its event loop until the pool's work is over. The queued
    // end of the scan is then delivered inside the wait() that follows.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(finished.wait(10000));
    QCOMPARE(reported, QStringList("f001.cpp"));

    // Every hundredth entry is skipped, the reports follow the scan.
    reported.clear();
    parse(&model, m_dir->path());
    // How many reports get through depends on the timing of the two threads, so only properties
    // that hold for any timing are checked: which names never appear, the order and the upper end.
    QVERIFY(!reported.isEmpty());
    QVERIFY(!reported.contains("f000.cpp"));
    QVERIFY(!reported.contains("f100.cpp"));
    QVERIFY(!reported.contains("f200.cpp"));
    QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));
    QVERIFY(reported.last() <= QString("f249.cpp"));
}

void tst_SelectableFiles::symlinkBudget()
{
    // Links that lead on to new directories: the fifth nested one has no entries.
    for (int i = 1; i <= 7; ++i)
        QVERIFY(touch(path(QString("t%1/f.cpp").arg(i))));
    // Seen from "start", the links lead through t1, t2, t3, t4 and t5. The last of these is the
    // fifth nested link, so it is listed but empty, although t6 and t7 would still follow on disk.
    QVERIFY(QFile::link(path("t1"), path("start")));
    for (int i = 1; i < 7; ++i)
        QVERIFY(QFile::link(path(QString("t%1").arg(i + 1)), path(QString("t%1/next").arg(i))));
    // Links back to a directory above would only repeat it: no entries at
    // once. Many of them in one folder multiplied the tree at every level.
    QVERIFY(touch(path("d/f.cpp")));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(QFile::link(path("d"), path(QString("d/self%1").arg(i))));
        QVERIFY(QFile::link(m_dir->path(), path(QString("d/up%1").arg(i))));
    }
    // A chain of links is one link to its end.
    QVERIFY(QFile::link(path("d"), path("chain2")));
    QVERIFY(QFile::link(path("chain2"), path("chain1")));

    SelectableFilesModel model;
    // The show list applies to files only: "start", "d" and the link names match no pattern but
    // are listed all the same.
    model.applyFilter("*.cpp", "");
    parse(&model, m_dir->path());
    const QModelIndex root = model.index(0, 0);
    QModelIndex index = child(model, root, "start");
    QVERIFY(index.isValid());
    int depth = 1;
    for (QModelIndex next = child(model, index, "next"); next.isValid();
         next = child(model, index, "next")) {
        ++depth;
        index = next;
    }
    // depth is 1 for "start" and grows by one for every "next" found, so it stops at 5 with index
    // on the link to t5. Its parent, t4, is still complete with f.cpp and "next".
    QCOMPARE(depth, 5);
    QCOMPARE(model.rowCount(index), 0);
    QCOMPARE(model.rowCount(index.parent()), 2);

    const QModelIndex d = child(model, root, "d");
    // One file, three self links and three up links make seven rows: the links back are listed,
    // only their contents are left out.
    QCOMPARE(model.rowCount(d), 7);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(model.rowCount(child(model, d, QString("self%1").arg(i))), 0);
        QCOMPARE(model.rowCount(child(model, d, QString("up%1").arg(i))), 0);
    }
    const QModelIndex chain = child(model, root, "chain1");
    QVERIFY(child(model, chain, "f.cpp").isValid());
    // Reached through chain1, "self0" still points to the directory it lies in, so the repetition
    // is recognised by the real target and not by the path walked.
    QCOMPARE(model.rowCount(child(model, chain, "self0")), 0);
}

// The pattern "*" lets every name through, so what is absent here is left out by the scan itself:
// dot files, dot directories, a dangling link and a pipe. In the expected text directories come
// before files, hence "dir-link" before "A-link.cpp".
void tst_SelectableFiles::hiddenAndSystemEntriesAreNotListed()
{
    QVERIFY(touch(path("b.cpp")));
    QVERIFY(touch(path(".hidden.cpp")));
    QVERIFY(touch(path(".git/config.cpp")));
    QVERIFY(touch(path("Dir/c.cpp")));
    QVERIFY(QFile::link(path("b.cpp"), path("A-link.cpp")));
    QVERIFY(QFile::link(path("Dir"), path("dir-link")));
    QVERIFY(QFile::link(path("missing.cpp"), path("dangling.cpp")));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.cpp")).constData(), 0600), 0);

    SelectableFilesModel model;
    model.applyFilter("*", "");
    parse(&model, m_dir->path());
    // Sorted by name ignoring case; links count as what they point to.
    QCOMPARE(dump(model, model.index(0, 0)),
             QString("Dir=2[c.cpp=2] dir-link=2[c.cpp=2] A-link.cpp=2 b.cpp=2"));
}

void tst_SelectableFiles::markedFilesStayVisible()
{
    for (const char *name : {"main.cpp", "util.H", "Makefile", "other.cpp"})
        QVERIFY(touch(path(name)));

    SelectableFilesModel model;
    model.setBaseDirectory(m_dir->path());
    // Marking files changes the starting state: only the marked ones begin checked. The third path
    // lies outside the base directory, so it gets no row but is preserved and returned ahead of
    // the files in the tree.
    model.setInitialMarkedFiles({path("util.H"), path("Makefile"), "/elsewhere/x.cpp"});
    model.applyFilter(defaultShow, defaultHide);
    parse(&model, m_dir->path());
    const QModelIndex root = model.index(0, 0);
    QCOMPARE(dump(model, root), QString("main.cpp=0 Makefile=2 other.cpp=0 util.H=2"));
    QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    QCOMPARE(model.preservedFiles(), QStringList("/elsewhere/x.cpp"));
    QCOMPARE(model.selectedFiles(),
             QStringList({"/elsewhere/x.cpp", path("Makefile"), path("util.H")}));

    // Filters can be changed after the scan, and root stays usable because rows are only inserted
    // or removed below it. Even hiding everything leaves the marked files in place.
    model.applyFilter("", "*");
    QCOMPARE(dump(model, root), QString("Makefile=2 util.H=2"));
}

// "objs" stays listed without visible rows and counts as unchecked. Together with the checked
// "src" this makes the root partially checked.
void tst_SelectableFiles::hiddenFilesDoNotCountForTheDirectory()
{
    QVERIFY(touch(path("objs/a.o")));
    QVERIFY(touch(path("src/a.cpp")));

    SelectableFilesModel model;
    model.applyFilter(defaultShow, defaultHide);
    parse(&model, m_dir->path());
    const QModelIndex root = model.index(0, 0);
    // a.o is checked (every file starts checked) but hidden.
    QCOMPARE(dump(model, root), QString("objs=0 src=2[a.cpp=2]"));
    QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
}

void tst_SelectableFiles::checkingPropagates()
{
    for (const char *name : {"a/one.cpp", "a/two.cpp", "a/junk.o", "b/three.cpp"})
        QVERIFY(touch(path(name)));

    SelectableFilesModel model;
    model.setBaseDirectory(m_dir->path());
    // An empty list is not the same as never calling this: it makes every file start unchecked.
    model.setInitialMarkedFiles({});
    model.applyFilter(defaultShow, defaultHide);
    parse(&model, m_dir->path());
    // From here on the tester checks the model's signals and structure at each change and reports
    // an inconsistency as a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex root = model.index(0, 0);
    // root and a are plain indexes kept across the later filter change. That works because
    // "junk.o" is inserted below a, so neither of the two moves.
    const QModelIndex a = child(model, root, "a");
    QCOMPARE(dump(model, root), QString("a=0[one.cpp=0 two.cpp=0] b=0[three.cpp=0]"));

    // One of two visible files makes the directory partial, and the partial state is passed on to
    // the root. The hidden junk.o has no influence on it.
    model.setData(child(model, a, "one.cpp"), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(dump(model, root), QString("a=1[one.cpp=2 two.cpp=0] b=0[three.cpp=0]"));
    QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));

    model.setData(child(model, a, "two.cpp"), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(dump(model, root), QString("a=2[one.cpp=2 two.cpp=2] b=0[three.cpp=0]"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Checking a directory works downwards too, on hidden files as well, which is why junk.o
    // appears checked once the filter lets it through.
    model.setData(root, Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(dump(model, root), QString("a=2[one.cpp=2 two.cpp=2] b=2[three.cpp=2]"));
    QVERIFY(!changed.isEmpty());
    // The hidden file was checked along with its directory, yet is not selected.
    QCOMPARE(model.selectedFiles(),
             QStringList({path("a/one.cpp"), path("a/two.cpp"), path("b/three.cpp")}));
    model.applyFilter("*", "");
    QCOMPARE(dump(model, a), QString("junk.o=2 one.cpp=2 two.cpp=2"));

    model.setData(root, Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(dump(model, root), QString("a=0[junk.o=0 one.cpp=0 two.cpp=0] b=0[three.cpp=0]"));
    QCOMPARE(model.selectedFiles(), QStringList());
}

// setData() returns false whether or not it changed something. A caller has to look at dataChanged
// or the state itself: the edit role leaves both alone, the check state role updates the mark and
// emits the signal.
void tst_SelectableFiles::setDataReportsFalse()
{
    QVERIFY(touch(path("main.cpp")));
    SelectableFilesModel model;
    model.applyFilter(defaultShow, defaultHide);
    parse(&model, m_dir->path());
    const QModelIndex file = child(model, model.index(0, 0), "main.cpp");
    QCOMPARE(file.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(!model.setData(file, Qt::Unchecked, Qt::EditRole));
    QCOMPARE(file.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(file.data().toString(), QString("main.cpp"));
    QVERIFY(!file.data(Qt::DecorationRole).value<QIcon>().isNull());

    QVERIFY(!model.setData(file, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(file.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(changed.count() > 0);
    // 49 is 1 + 16 + 32: selectable, user checkable and enabled. Editing and drag and drop are not
    // offered.
    QCOMPARE(model.flags(file), Qt::ItemFlags(49));
}

void tst_SelectableFiles::filterChangesInBlocks()
{
    // Sorted: a.cpp b.cpp c.o d.o e.cpp f.o g.o h.cpp
    for (const char *name : {"a.cpp", "b.cpp", "c.o", "d.o", "e.cpp", "f.o", "g.o", "h.cpp"})
        QVERIFY(touch(path(name)));
    SelectableFilesModel model;
    model.applyFilter("*", "");
    parse(&model, m_dir->path());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex root = model.index(0, 0);

    // Both signals carry the parent, the first row and the last row, so at(1) and at(2) below are
    // the ends of a block.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.applyFilter("*", "*.cpp");
    QCOMPARE(dump(model, root), QString("c.o=2 d.o=2 f.o=2 g.o=2"));
    // Neighbouring rows go in one step, and each position refers to the list as already shortened.
    // a and b are rows 0 to 1; then c d e f g h remain, with e in row 2; then c d f g h, with h in
    // row 4.
    QCOMPARE(removed.count(), 3);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 1);
    QCOMPARE(removed.at(1).at(1).toInt(), 2);
    QCOMPARE(removed.at(1).at(2).toInt(), 2);
    QCOMPARE(removed.at(2).at(1).toInt(), 4);
    QCOMPARE(removed.at(2).at(2).toInt(), 4);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Hidden files lose their check mark; the directory's state follows.
    removed.clear();
    model.applyFilter("*", "c.o; g.o");
    QCOMPARE(dump(model, root), QString("a.cpp=0 b.cpp=0 d.o=2 e.cpp=0 f.o=2 h.cpp=0"));
    QCOMPARE(removed.count(), 2);
    // The new rows form three blocks in a b d e f h: a and b at 0 to 1, e at 3 and h at 5. The
    // positions are those of the finished list, since what comes before each block is already
    // settled.
    QCOMPARE(inserted.count(), 3);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 1);
    QCOMPARE(inserted.at(1).at(1).toInt(), 3);
    QCOMPARE(inserted.at(2).at(1).toInt(), 5);
    QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
}

void tst_SelectableFiles::selectedPathsAndFiles()
{
    for (const char *name : {"z.cpp", "a/x.cpp", "a/b/y.cpp", "c/w.cpp"})
        QVERIFY(touch(path(name)));
    SelectableFilesModel model;
    model.applyFilter("*.cpp", "");
    parse(&model, m_dir->path());
    const QModelIndex root = model.index(0, 0);
    // Unchecking the directory unchecks w.cpp with it, so "c" must be missing from the paths and
    // from the files.
    model.setData(child(model, root, "c"), Qt::Unchecked, Qt::CheckStateRole);

    // Paths list a directory before its subdirectories, while the files of subdirectories come
    // before the directory's own: a/b/y.cpp, a/x.cpp, z.cpp. The scanned directory is included
    // although it is only partially checked.
    QCOMPARE(model.selectedPaths(),
             QStringList({m_dir->path(), path("a"), path("a/b")}));
    QCOMPARE(model.selectedFiles(),
             QStringList({path("a/b/y.cpp"), path("a/x.cpp"), path("z.cpp")}));
}

void tst_SelectableFiles::selectAllKeepsHiddenFiles()
{
    for (const char *name : {"a.cpp", "b.o", "sub/c.cpp"})
        QVERIFY(touch(path(name)));
    SelectableFilesModel model;
    model.setBaseDirectory(m_dir->path());
    model.setInitialMarkedFiles({});
    model.applyFilter("*.cpp", "");
    parse(&model, m_dir->path());
    const QModelIndex root = model.index(0, 0);
    // Unlike setting the check state of the root in checkingPropagates(), this reaches visible
    // files only, so b.o turns up unchecked when the filter is opened.
    model.selectAllFiles();
    QCOMPARE(dump(model, root), QString("sub=2[c.cpp=2] a.cpp=2"));
    model.applyFilter("*", "");
    QCOMPARE(dump(model, root), QString("sub=2[c.cpp=2] a.cpp=2 b.o=0"));
}

void tst_SelectableFiles::cancelReturnsPromptly()
{
    // Measured against a full scan of the same tree, so load slows both alike.
    QElapsedTimer timer;
    qint64 fullScan = 0;
    {
        SelectableFilesModel full;
        full.applyFilter(defaultShow, defaultHide);
        QSignalSpy done(&full, &SelectableFilesModel::parsingFinished);
        timer.start();
        // A system directory serves as a tree large enough to take measurable time. Its contents
        // do not matter, only the duration.
        full.startParsing("/usr");
        QVERIFY(done.wait(120000));
        fullScan = timer.elapsed();
    }
    auto model = std::make_unique<SelectableFilesModel>();
    model->applyFilter(defaultShow, defaultHide);
    QSignalSpy finished(model.get(), &SelectableFilesModel::parsingFinished);
    model->startParsing("/usr");
    timer.restart();
    model->cancel();
    const qint64 cancelling = timer.elapsed();
    // Cancelling must take less than a quarter of the full scan: with a scan of 2000 ms, 499 ms
    // passes and 500 ms fails.
    QVERIFY2(cancelling * 4 < fullScan,
             qPrintable(QString("%1 ms to cancel, %2 ms to scan").arg(cancelling).arg(fullScan)));
    // Destroying it while the end is still queued frees the partial tree.
    model->startParsing("/usr");
    model.reset();
}

void tst_SelectableFiles::parsingAgainReplacesTheTree()
{
    QVERIFY(touch(path("one/a.cpp")));
    QVERIFY(touch(path("two/b.cpp")));
    SelectableFilesModel model;
    model.applyFilter("*.cpp", "");
    QSignalSpy finished(&model, &SelectableFilesModel::parsingFinished);
    model.startParsing(path("one"));
    // Starting again while the first scan may still be running must discard its result, with no
    // cancel() needed in between.
    model.startParsing(path("two"));
    QVERIFY(finished.wait(10000));
    // Keeps the event loop running a little longer, so that a late signal from the first scan
    // would be counted by the check that follows.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dump(model, model.index(0, 0)), QString("b.cpp=2"));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void tst_SelectableFiles::editFilesDialog_data()
{
    QTest::addColumn<QStringList>("outside");
    // An empty text means that the label about preserved files must be missing or hidden.
    QTest::addColumn<QString>("preservedText");

    QTest::newRow("all-below") << QStringList() << QString();
    QTest::newRow("two-outside") << QStringList({"/elsewhere/a.cpp", "/elsewhere/b.cpp"})
                                 << QString("Not showing 2 files that are outside of the base "
                                            "directory.\nThese files are preserved.");
}

void tst_SelectableFiles::editFilesDialog()
{
    QFETCH(QStringList, outside);
    QFETCH(QString, preservedText);
    QVERIFY(touch(path("src/main.cpp")));
    QVERIFY(touch(path("src/extra.cpp")));
    QVERIFY(touch(path("Makefile")));
    QStringList files = QStringList({path("src/main.cpp")}) + outside;

    SelectableFilesDialogEditFiles dialog(m_dir->path(), files);
    QCOMPARE(dialog.windowTitle(), QString("Edit Files"));
    auto view = dialog.findChild<QTreeView *>();
    QVERIFY(view);
    // No events have been processed since the constructor, so the end of the scan cannot have
    // arrived yet. isHidden() is used because the dialog is never shown: isVisible() would be
    // false for its children throughout.
    QVERIFY(view->isHidden());
    // The edits are told apart by position alone, the show filter first and the hide filter
    // second.
    QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits.at(0)->text(), QString(defaultShow));
    QCOMPARE(edits.at(1)->text(), QString(defaultHide));
    // Runs the event loop until the finished scan brings up the view; everything about the tree
    // has to be checked after this.
    QTRY_VERIFY(!view->isHidden());

    QLabel *preserved = nullptr;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().startsWith("Not showing"))
            preserved = label;
    }
    if (preservedText.isEmpty()) {
        QVERIFY(!preserved || preserved->isHidden());
    } else {
        QVERIFY(preserved);
        QVERIFY(!preserved->isHidden());
        QCOMPARE(preserved->text(), preservedText);
    }
    QCOMPARE(dialog.selectedFiles(), outside + QStringList(path("src/main.cpp")));
    // The partially checked "src" is expanded.
    const QModelIndex src = child(*view->model(), view->model()->index(0, 0), "src");
    QVERIFY(view->isExpanded(src));

    edits.at(0)->setText("*");
    edits.at(1)->setText("*.cpp");
    // The button is found by its caption. If the caption changes, nothing is clicked and the
    // settings checks below fail.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == "Apply Filter")
            button->click();
    }
    QSettings *settings = ExtensionSystem::PluginManager::settings();
    QCOMPARE(settings->value("GenericProject/ShowFileFilter").toString(), QString("*"));
    QCOMPARE(settings->value("GenericProject/FileFilter").toString(), QString("*.cpp"));
    // Marked files stay whatever the filters say.
    QCOMPARE(dialog.selectedFiles(), outside + QStringList(path("src/main.cpp")));
    // extra.cpp now falls under the hide filter and no longer counts, which turns "src" from
    // partially to fully checked. The Makefile is let in by "*" but was never marked.
    QCOMPARE(dump(*view->model(), view->model()->index(0, 0)),
             QString("src=2[main.cpp=2] Makefile=0"));
}

void tst_SelectableFiles::addDirectoryDialog()
{
    QVERIFY(touch(path("first/a.cpp")));
    QVERIFY(touch(path("second/b.cpp")));
    QVERIFY(touch(path("second/b.o")));
    // Must be stored before the dialog is built. Only the hide filter is set; a.cpp and b.cpp are
    // still let through and b.o is not, as with the default show list.
    ExtensionSystem::PluginManager::settings()->setValue("GenericProject/FileFilter", "*.o");

    SelectableFilesDialogAddDirectory dialog(path("first"), {});
    QCOMPARE(dialog.windowTitle(), QString("Add Existing Directory"));
    auto view = dialog.findChild<QTreeView *>();
    QTRY_VERIFY(!view->isHidden());
    // In contrast to the edit dialog, the empty file list passed here does not leave the files
    // unchecked: what is found starts selected.
    QCOMPARE(dialog.selectedFiles(), QStringList(path("first/a.cpp")));

    auto chooser = dialog.findChild<Utils::PathChooser *>();
    QVERIFY(chooser);
    QPushButton *start = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == "Start Parsing")
            start = button;
    }
    QVERIFY(start);
    chooser->setPath(path("second"));
    // The button follows the validity of the chosen path, which may be settled only after some
    // events, so its state is polled here and at the end.
    QTRY_VERIFY(start->isEnabled());
    start->click();
    // The button is hidden during a scan, and its return marks the end of the second one. Only
    // then does the tree hold "second" in place of "first".
    QTRY_VERIFY(!start->isHidden());
    QVERIFY(view->isEnabled());
    QCOMPARE(dialog.selectedFiles(), QStringList(path("second/b.cpp")));

    chooser->setPath(path("missing"));
    QTRY_VERIFY(!start->isEnabled());
}

// Provides main() with the application object that the widgets need. As the test class is defined
// in a source file, its generated moc code has to be included after it.
QTEST_MAIN(tst_SelectableFiles)

#include "tst_selectablefiles.moc"
