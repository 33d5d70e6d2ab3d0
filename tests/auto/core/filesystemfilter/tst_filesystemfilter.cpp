/*
 * Runs the file system locator filter inside a real locator environment, against a small folder
 * tree in a temporary directory. A test passes search text to the filter, compares the names and
 * order of the entries, and in some cases accepts one and looks at the editor, the disk or the
 * locator's input field. The environment and the tree are built once, while editors and filter
 * settings are reset before each test. Files created by accepting entries stay in the tree, so the
 * order of the tests matters.
 */
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/locator/filesystemfilter.h>
#include <core/locator/locatorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/locatorenvironment.h>
#include <testlib/modalbox.h>

#include <utils/fancylineedit.h>

#include <QCheckBox>
#include <QDataStream>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Builds the filter's saved settings by hand. The stream carries no field names, so order and
// types must match what saveState() writes; stateRoundTrip() compares the two byte for byte.
QByteArray fileSystemState(bool hidden, const QString &prefix, bool included)
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << hidden << prefix << included;
    return state;
}

} // namespace

class tst_FileSystemFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void matches_data();
    void matches();
    // Has to run before the tests that create nofile.cpp and late.cpp. Their names contain a dot
    // and would appear in the lists expected here.
    void hiddenOnlyWithOption();
    void homeFolder();
    void relativeToCurrentDocument();
    void parentFolderGoesIntoLocator();
    void createEntryCreatesFileWithoutSuffix();
    void createEntryKeepsFileWrittenMeanwhile();
    void fileOpensAtLine();
    void stateRoundTrip();
    void olderStateKeepsPrefix();
    void configDialog();

private:
    QList<LocatorFilterEntry> search(const QString &text);
    QStringList names(const QString &text);
    // The relative part is appended as it stands, so "src/.." reaches the filter unresolved. An
    // empty one gives the folder without a trailing slash.
    QString root(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_root.path() : m_root.filePath(relative);
    }

    QTemporaryDir m_root;
    TestLib::LocatorEnvironment m_environment;
    TestLib::FakeEditorFactory m_factory;
    // Looked up in the plugin manager's object pool and not owned here.
    FileSystemFilter *m_filter = nullptr;
};

void tst_FileSystemFilter::initTestCase()
{
    // Redirects the standard paths to test locations before the environment is set up, so that the
    // user's own settings are not touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QString error;
    QVERIFY2(m_environment.setUp({&m_factory}, &error), qPrintable(error));
    m_environment.locator->delayedInitialize();
    // value(0) yields null for an empty list, so a missing filter fails the check below instead of
    // reading out of range.
    m_filter = PluginManager::objectsOfType<FileSystemFilter>().value(0);
    QVERIFY(m_filter);

    const QDir dir(root());
    // The names cover the matching rules: "misc_src" contains "src" without beginning with it,
    // "Srcfile.h" differs in case, and ".git" and ".env" are a hidden folder and a hidden file.
    for (const char *folder : {"src", "misc_src", ".git", "src/deep"})
        QVERIFY(dir.mkpath(folder));
    for (const char *file : {"srcmap.txt", "Srcfile.h", "main.cpp", ".env", "src/a.h"})
        QVERIFY(!TestLib::writeEditorFile(dir, file).isEmpty());
}

void tst_FileSystemFilter::cleanupTestCase()
{
    // Editors are closed while the environment they belong to is still up.
    EditorManager::closeAllEditors(false);
    m_environment.tearDown();
}

// Runs before every test function and every data row. It brings back hidden files, prefix "f" and
// exclusion from the default search, whatever the previous test had set.
void tst_FileSystemFilter::init()
{
    EditorManager::closeAllEditors(false);
    m_filter->restoreState(fileSystemState(true, "f", false));
}

// Runs a search synchronously in the two steps the filter needs: prepareSearch() first, then
// matchesFor() with the same text.
QList<LocatorFilterEntry> tst_FileSystemFilter::search(const QString &text)
{
    m_filter->prepareSearch(text);
    QFutureInterface<LocatorFilterEntry> future;
    return m_filter->matchesFor(future, text);
}

QStringList tst_FileSystemFilter::names(const QString &text)
{
    QStringList result;
    for (const LocatorFilterEntry &entry : search(text))
        result.append(entry.displayName);
    return result;
}

void tst_FileSystemFilter::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QString create = "Create and Open \"%1\"";
    // The folder "src" and two files begin with "sr", "misc_src" only contains it and so follows
    // them. Nothing is called exactly "sr", which adds the create entry at the end.
    QTest::newRow("begins-before-contains")
        << "sr" << QStringList({"src", "Srcfile.h", "srcmap.txt", "misc_src",
                                create.arg(root("sr"))});
    QTest::newRow("parent-is-better") << "src/.." << QStringList({".."});
    // With nothing after the slash every name matches: the parent first, then folders, then files.
    // There is no name to create, so no create entry appears.
    QTest::newRow("trailing-slash-lists-all")
        << "src/" << QStringList({"..", "deep", "a.h"});
    // One capital letter makes the match case-sensitive, which drops "src", "srcmap.txt" and
    // "misc_src". The folder "src" does not count as "Src" either, so creating is offered.
    QTest::newRow("capital-case-sensitive")
        << "Src" << QStringList({"Srcfile.h", create.arg(root("Src"))});
    // A folder with exactly this name exists, so unlike for "sr" no create entry follows.
    QTest::newRow("lower-any-case")
        << "src" << QStringList({"src", "Srcfile.h", "srcmap.txt", "misc_src"});
    QTest::newRow("new-file-create-last")
        << "new.txt" << QStringList({create.arg(root("new.txt"))});
    // The ":10" is left out of the comparison, so the existing file is found and creating it is
    // not offered.
    QTest::newRow("line-suffix") << "main.cpp:10" << QStringList({"main.cpp"});
    // In a folder that does not exist not even the create entry is offered.
    QTest::newRow("missing-folder") << "nowhere/x" << QStringList();
}

void tst_FileSystemFilter::matches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(names(root(text)), expected);
}

void tst_FileSystemFilter::hiddenOnlyWithOption()
{
    // The dot matches anywhere in a name, which leaves out "src" and "misc_src". Switching the
    // option off below removes ".git" and ".env" but keeps "..".
    QCOMPARE(names(root(".")), QStringList({"..", ".git", ".env", "main.cpp", "Srcfile.h",
                                            "srcmap.txt"}));
    m_filter->restoreState(fileSystemState(false, "f", false));
    QCOMPARE(names(root(".")), QStringList({"..", "main.cpp", "Srcfile.h", "srcmap.txt"}));
    QCOMPARE(names(root("")).filter(QRegularExpression("^\\.[^.]")), QStringList());
}

void tst_FileSystemFilter::homeFolder()
{
    QVERIFY(!TestLib::writeEditorFile(QDir::home(), "homefile.txt").isEmpty());
    // Only the first entry is checked, since the home folder may hold other matching files.
    QVERIFY(names("~/homef").startsWith("homefile.txt"));
}

void tst_FileSystemFilter::relativeToCurrentDocument()
{
    // The open document's folder becomes the base for text without a path, so "de" finds
    // "src/deep".
    QVERIFY(EditorManager::openEditor(root("src/a.h")));
    QCOMPARE(names("de"), QStringList({"deep", "Create and Open \"de\""}));
    const QList<LocatorFilterEntry> entries = search("de");
    // The create entry shows the text as typed but carries the full path.
    QCOMPARE(QDir::cleanPath(entries.last().internalData.toString()), root("src") + "/de");
    QCOMPARE(entries.last().extraInfo, QDir::toNativeSeparators(root("src")));
}

void tst_FileSystemFilter::parentFolderGoesIntoLocator()
{
    const QList<LocatorFilterEntry> entries = search(root("src/.."));
    QCOMPARE(entries.size(), 1);
    m_filter->accept(entries.first());
    Utils::FancyLineEdit *edit = m_environment.locator->locatorWidget()->lineEdit();
    // Accepting ".." opens nothing. It writes the prefix, a space and the resolved folder with a
    // trailing slash into the input, so for a root of /tmp/x the text is "f /tmp/x/", with the
    // cursor at its end ready for more typing.
    const QString expected = "f " + QDir::toNativeSeparators(root() + "/");
    QCOMPARE(edit->text(), expected);
    QCOMPARE(edit->cursorPosition(), expected.length());
    QVERIFY(!EditorManager::currentEditor());
}

void tst_FileSystemFilter::createEntryCreatesFileWithoutSuffix()
{
    const QList<LocatorFilterEntry> entries = search(root("nofile.cpp:10"));
    QVERIFY(!entries.isEmpty());
    const LocatorFilterEntry create = entries.last();
    QCOMPARE(create.displayName, QString("Create and Open \"%1\"").arg(root("nofile.cpp:10")));
    // The title keeps the typed ":10", while the path to create has lost it.
    QCOMPARE(create.internalData.toString(), root("nofile.cpp"));
    m_filter->accept(create);
    // Constructed after accept(), because QFileInfo caches what it finds on disk.
    QFileInfo created(root("nofile.cpp"));
    QVERIFY(created.exists());
    QCOMPARE(created.size(), 0);
    QVERIFY(!QFileInfo::exists(root("nofile.cpp:10")));
    QVERIFY(EditorManager::currentDocument());
    QCOMPARE(EditorManager::currentDocument()->filePath().toString(), root("nofile.cpp"));
}

// The list is older than the choice: a file that appeared meanwhile is opened, not emptied.
void tst_FileSystemFilter::createEntryKeepsFileWrittenMeanwhile()
{
    // The search must come before the file is written, otherwise the list would hold the existing
    // file and no create entry.
    const QList<LocatorFilterEntry> entries = search(root("late.cpp"));
    QVERIFY(!entries.isEmpty());
    const LocatorFilterEntry create = entries.last();
    QCOMPARE(create.internalData.toString(), root("late.cpp"));
    QFile late(root("late.cpp"));
    QVERIFY(late.open(QIODevice::WriteOnly));
    late.write("int late;\n");
    // Closing flushes the text to disk before the entry is accepted; the file is then reopened to
    // read what is really there.
    late.close();
    m_filter->accept(create);
    QVERIFY(late.open(QIODevice::ReadOnly));
    QCOMPARE(late.readAll(), QByteArray("int late;\n"));
    QVERIFY(EditorManager::currentDocument());
    QCOMPARE(EditorManager::currentDocument()->filePath().toString(), root("late.cpp"));
}

void tst_FileSystemFilter::fileOpensAtLine()
{
    const QList<LocatorFilterEntry> entries = search(root("main.cpp:10"));
    QCOMPARE(entries.size(), 1);
    // For an existing file the line number stays in the entry's data, and accept() splits it off
    // again to place the cursor.
    QCOMPARE(entries.first().internalData.toString(), root("main.cpp") + ":10");
    m_filter->accept(entries.first());
    IEditor *editor = EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), root("main.cpp"));
    QCOMPARE(editor->currentLine(), 10);
}

void tst_FileSystemFilter::stateRoundTrip()
{
    // All three values differ from those set in init(), so a field that is not restored shows up.
    const QByteArray state = fileSystemState(false, "ff", true);
    QVERIFY(m_filter->restoreState(state));
    QCOMPARE(m_filter->shortcutString(), QString("ff"));
    QVERIFY(m_filter->isIncludedByDefault());
    QCOMPARE(m_filter->saveState(), state);
}

void tst_FileSystemFilter::olderStateKeepsPrefix()
{
    m_filter->restoreState(fileSystemState(true, "g", true));
    QByteArray older;
    // An older state holds the hidden files flag alone. The prefix "g" and the default inclusion
    // set just before must survive it.
    QDataStream(&older, QIODevice::WriteOnly) << false;
    QVERIFY(m_filter->restoreState(older));
    QCOMPARE(m_filter->saveState(), fileSystemState(false, "g", true));
}

void tst_FileSystemFilter::configDialog()
{
    // Set up beforehand, because openConfigDialog() does not return until the modal dialog is
    // closed.
    TestLib::onNextModalDialog([](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QString("Core__Internal__FileSystemFilterOptions"));
        auto hidden = dialog->findChild<QCheckBox *>("hiddenFilesFlag");
        QVERIFY(hidden && hidden->isChecked());
        hidden->setChecked(false);
        // The surrounding spaces must be trimmed: the state saved below holds "fs".
        dialog->findChild<QLineEdit *>("shortcutEdit")->setText(" fs ");
        dialog->findChild<QCheckBox *>("includeByDefault")->setChecked(true);
        dialog->accept();
    });
    bool needsRefresh = false;
    QVERIFY(m_filter->openConfigDialog(nullptr, needsRefresh));
    QVERIFY(!needsRefresh);
    QCOMPARE(m_filter->saveState(), fileSystemState(false, "fs", true));

    TestLib::onNextModalDialog([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("shortcutEdit")->setText("no");
        dialog->reject();
    });
    // Cancelling returns false and discards the typed "no", so the prefix from the first dialog
    // remains.
    QVERIFY(!m_filter->openConfigDialog(nullptr, needsRefresh));
    QCOMPARE(m_filter->shortcutString(), QString("fs"));
}

QTEST_MAIN(tst_FileSystemFilter)

#include "tst_filesystemfilter.moc"
