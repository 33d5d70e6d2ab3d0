/*
 * Checks the settings page for file types together with the file that keeps the user's changes.
 * Changes come from the page or from the XML file, are held in a static hash of modified types,
 * are applied to the process-wide type database and are written out by ICore::saveSettings(). One
 * page object, core and plugin manager serve the whole run. After each test cleanup() closes the
 * page, resets the static state and deletes the file, but it does not undo changes in the
 * database, so a test has to restore those itself where later ones need the old state. Modal
 * dialogs are answered by a function queued before the click that opens them.
 */
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>

#include <core/editormanager/ieditorfactory.h>
#include <core/editormanager/iexternaleditor.h>
#include <core/icore.h>
#include <core/mimetypesettings.h>
#include <core/mimetypesettings_p.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <testlib/backdate.h>
#include <testlib/oddxmlcharacters.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using Utils::MimeDatabase;
using Utils::Internal::MimeMagicRule;

namespace {

// Provides the handler name "Plain Editor". Only text/plain is listed, yet filter_data() expects
// the name for text/x-csrc too, which in the type database is a kind of plain text. The tests only
// look at the name, so createEditor() can return null.
class FakeEditorFactory : public IEditorFactory
{
public:
    FakeEditorFactory()
    {
        setDisplayName(QLatin1String("Plain Editor"));
        setMimeTypes({QLatin1String("text/plain")});
    }
    IEditor *createEditor() override { return nullptr; }
};

// Handles one of the types that addSortTypes() defines and is registered only while
// modelOrderHandlersAndHeaders() loads its model.
class FakeExternalEditor : public IExternalEditor
{
public:
    QStringList mimeTypes() const override { return {QLatin1String("application/x-vortane-a")}; }
    Id id() const override { return "Vortane.FakeExternal"; }
    QString displayName() const override { return QLatin1String("Outside Viewer"); }
    bool startEditor(const QString &, QString *) override { return false; }
};

} // namespace

class tst_MimeTypeSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    // Qt Test runs the slots in the order declared here, and changes to the database carry over
    // from one to the next.
    void restoreAndRoundTrip();
    void read_data();
    void read();
    void hostileFile_data();
    void hostileFile();
    void entityReferences_data();
    void entityReferences();
    void writeFailure_data();
    void writeFailure();
    void saveKeepsUnreadFile_data();
    void saveKeepsUnreadFile();
    void oddCharactersInPatterns_data();
    void oddCharactersInPatterns();
    void cancelThenApply();
    void editAndRemoveRules();
    void resetAll();
    void filter_data();
    void filter();
    void modelOrderHandlersAndHeaders();
    void databaseRulesAndEdits();
    void pageFinishedWhileRuleDialogRuns_data();
    void pageFinishedWhileRuleDialogRuns();

private:
    void writeFile(const QByteArray &contents);
    QByteArray readFile() const;
    QModelIndex selectType(const QString &name);

    QTemporaryDir m_dir;
    QString m_filePath;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ICore> m_core;
    std::unique_ptr<MimeTypeSettings> m_page;
    // The pool gets the address of this member, so cleanupTestCase() has to take it out again
    // before the test object is destroyed.
    FakeEditorFactory m_factory;
};

// Looks below the given widget by object name and class. What it finds belongs to the page widget
// and goes away with it in finish(), so the tests look widgets up again after that call.
template <typename T>
static T *child(QWidget *widget, const char *name)
{
    return widget->findChild<T *>(QLatin1String(name));
}

// Runs the function on the modal widget that the next call opens.
static void whenModal(const std::function<void(QWidget *)> &function)
{
    // A zero timer fires as soon as an event loop runs, which is the loop of the dialog that the
    // following click opens and blocks in. The function is copied into the timer, so a temporary
    // may be passed, but locals it captures by reference must last until it has run. It runs once;
    // a second dialog needs a second call.
    QTimer::singleShot(0, [function] {
        if (QWidget *modal = QApplication::activeModalWidget())
            function(modal);
    });
}

// Writes each rule as priority:type:value:start:end:mask, in the order of the map and then of the
// list stored under a priority. A rule without a mask to show ends in a colon, as in
// "60:string:FOO:0:10:".
static QString describeRules(const MagicRuleMap &rules)
{
    QStringList parts;
    for (auto it = rules.cbegin(), end = rules.cend(); it != end; ++it) {
        for (const MimeMagicRule &rule : it.value()) {
            parts << QString::fromLatin1("%1:%2:%3:%4:%5:%6")
                         .arg(it.key())
                         .arg(QString::fromLatin1(MimeMagicRule::typeName(rule.type())),
                              QString::fromUtf8(rule.value()))
                         .arg(rule.startPos())
                         .arg(rule.endPos())
                         .arg(QString::fromLatin1(MagicData::maskForDisplay(rule)));
        }
    }
    return parts.join(QLatin1Char(' '));
}

static QString describe(const UserMimeTypeHash &types)
{
    QStringList names = types.keys();
    // A hash has no fixed order; sorting by name makes the text comparable.
    names.sort();
    QStringList lines;
    for (const QString &name : qAsConst(names)) {
        const UserMimeType &type = types.value(name);
        // A type without rules still ends in a space, as in "a/b [*.c] ", and the expected texts
        // have to include it.
        lines << name + QLatin1String(" [") + type.patterns.join(QLatin1Char('|'))
                     + QLatin1String("] ") + describeRules(type.rules);
    }
    return lines.join(QLatin1Char('\n'));
}

// Equals the first line the writer produces, so the tests can compare whole files. It is an array
// of characters, so concatenations start with QByteArray(header).
static const char header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void tst_MimeTypeSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The file with the changes is expected in a folder beside this user.ini, as the last check
    // here shows. The settings therefore have to be set before the path is asked for, and the run
    // stays inside the temporary directory.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new ICore(nullptr));
    PluginManager::addObject(&m_factory);
    m_page.reset(new MimeTypeSettings);
    m_filePath = MimeTypeSettingsPrivate::modificationsFilePath();
    QCOMPARE(m_filePath, m_dir.filePath("vortane/mimetypes/modifiedmimetypes.xml"));
}

void tst_MimeTypeSettings::cleanup()
{
    // Closing the page first drops edits that were not applied. The hash and the flag are static
    // and would otherwise reach the next test or data row, as would the file; removing a file that
    // does not exist does no harm here.
    m_page->finish();
    MimeTypeSettingsPrivate::userModifiedMimeTypes.clear();
    MimeTypeSettingsPrivate::modificationsFileUnread = false;
    QFile::remove(m_filePath);
}

void tst_MimeTypeSettings::cleanupTestCase()
{
    // Reverse order of initTestCase(): the page goes before the factory and the core it was
    // created after, and the plugin manager goes last.
    m_page.reset();
    PluginManager::removeObject(&m_factory);
    m_core.reset();
    m_pluginManager.reset();
}

void tst_MimeTypeSettings::writeFile(const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(m_filePath).path());
    QFile file(m_filePath);
    // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
    // caller goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray tst_MimeTypeSettings::readFile() const
{
    QFile file(m_filePath);
    // The marker keeps a file that cannot be opened apart from an empty one, in comparisons and in
    // failure output.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Searches the first column of the view's model for the exact name and makes the row current,
// which fills the pattern and rule widgets. The result is invalid when no row has the name. Asking
// for the page's widget builds it again if finish() has closed it.
QModelIndex tst_MimeTypeSettings::selectType(const QString &name)
{
    auto view = child<QTreeView>(m_page->widget(), "mimeTypesTreeView");
    QAbstractItemModel *model = view->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1,
                                               Qt::MatchExactly);
    if (found.isEmpty())
        return QModelIndex();
    view->setCurrentIndex(found.first());
    return found.first();
}

// The user's file changes the database at start-up and is written back unchanged,
// except for types the database does not know.
void tst_MimeTypeSettings::restoreAndRoundTrip()
{
    // Laid out exactly as the writer does it, because the saved file is compared with this text in
    // full. The root element stays open so that the unknown type can be appended for reading and
    // left out of the expected result.
    const QByteArray known = QByteArray(header)
        + "<mime-info>\n"
          "    <mime-type type=\"text/plain\" pattern=\"*.txt;*.foo\">\n"
          "        <match value=\"FOO\" type=\"string\" offset=\"0:10\" priority=\"60\" mask=\"\"/>\n"
          "        <match value=\"0x7f\" type=\"byte\" offset=\"2:2\" priority=\"70\" mask=\"0xf0\"/>\n"
          "    </mime-type>\n";
    writeFile(known
              + "    <mime-type type=\"application/x-vortane-unknown\" pattern=\"*.unk\"/>\n"
                "</mime-info>\n");
    // Shows that the mapping of x.foo comes from the file restored below. MatchExtension goes by
    // the name, so no such file has to exist; the octet-stream type is the answer for a name
    // without a match.
    QCOMPARE(MimeDatabase().mimeTypeForFile(QLatin1String("x.foo"),
                                            MimeDatabase::MatchExtension).name(),
             QString("application/octet-stream"));

    MimeTypeSettings::restoreUserModifications();

    const MimeDatabase mdb;
    QCOMPARE(mdb.mimeTypeForFile(QLatin1String("x.foo"), MimeDatabase::MatchExtension).name(),
             QString("text/plain"));
    QCOMPARE(describeRules(MimeDatabase::magicRulesForMimeType(
                 mdb.mimeTypeForName(QLatin1String("text/plain")))),
             QString("60:string:FOO:0:10: 70:byte:0x7f:2:2:0xf0"));
    // The unknown type is dropped while loading and therefore not written back either.
    QCOMPARE(MimeTypeSettingsPrivate::userModifiedMimeTypes.keys(), QStringList("text/plain"));

    ICore::saveSettings();
    QCOMPARE(QString::fromUtf8(readFile()), QString::fromUtf8(known + "</mime-info>\n"));

    // Saved again unchanged (as on every quit), the file is left alone.
    const QDateTime aged = TestLib::backdateFile(m_filePath);
    QVERIFY(aged.isValid());
    ICore::saveSettings();
    QCOMPARE(QFileInfo(m_filePath).lastModified(), aged);
}

void tst_MimeTypeSettings::read_data()
{
    // Expected results are in the format of describe(). The placeholder %path in a warning is
    // filled in by read(), since the location is only known at run time.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");

    // A single number is both start and end: "12" becomes 12:12.
    QTest::newRow("offset-one-number")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"><match value=\"x\" type=\"string\" "
                      "offset=\"12\" priority=\"5\" mask=\"\"/></mime-type>")
        << "a/b [*.a] 5:string:x:12:12:" << "";
    // With a colon the two parts are read separately, and the empty second one counts as 0: "12:"
    // becomes 12:0.
    QTest::newRow("offset-trailing-colon")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"><match value=\"x\" type=\"string\" "
                      "offset=\"12:\" priority=\"5\" mask=\"\"/></mime-type>")
        << "a/b [*.a] 5:string:x:12:0:" << "";
    // An absent priority reads as 0 and an absent mask as none.
    QTest::newRow("no-priority")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"><match value=\"x\" type=\"string\" "
                      "offset=\"1:3\"/></mime-type>")
        << "a/b [*.a] 0:string:x:1:3:" << "";
    // Empty parts between semicolons are dropped, but spaces are kept, so the second pattern is "
    // *.b" with its leading blank.
    QTest::newRow("pattern-separators")
        << QByteArray("<mime-type type=\"a/b\" pattern=\";*.a;; *.b;\"/>")
        << "a/b [*.a| *.b] " << "";
    // A rule that cannot be used is skipped with a warning; the type and its patterns are kept.
    QTest::newRow("unknown-rule-type")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"><match value=\"x\" type=\"word\" "
                      "offset=\"0\" priority=\"5\" mask=\"\"/></mime-type>")
        << "a/b [*.a] " << "Error reading magic rule in custom mime type a/b: Invalid magic rule type";
    QTest::newRow("bad-mask")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"><match value=\"xy\" type=\"string\" "
                      "offset=\"0\" priority=\"5\" mask=\"0xff\"/></mime-type>")
        << "a/b [*.a] "
        << "Error reading magic rule in custom mime type a/b: "
           "Invalid magic rule mask size \"0xff\"";
    // The second entry replaces the first as a whole; the patterns are not merged.
    QTest::newRow("later-one-wins")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"/><mime-type type=\"a/b\" "
                      "pattern=\"*.b\"/>")
        << "a/b [*.b] " << "";
    // A rule read before any type goes to the next type that is completed, here a/b, and is not
    // carried on to c/d.
    QTest::newRow("match-before-type")
        << QByteArray("<match value=\"x\" type=\"string\" offset=\"0\" priority=\"5\" mask=\"\"/>"
                      "<mime-type type=\"a/b\" pattern=\"*.a\"/><mime-type type=\"c/d\" "
                      "pattern=\"*.c\"/>")
        << "a/b [*.a] 5:string:x:0:0:\nc/d [*.c] " << "";
    QTest::newRow("malformed")
        << QByteArray("<mime-type type=\"a/b\" pattern=\"*.a\"/>\n<mime-type type=\"c/d\">")
        << "a/b [*.a] " << "Error reading %path: Premature end of document. at line 3, column 22";
}

void tst_MimeTypeSettings::read()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(QString, warning);

    // Tied to the name of the data row: only "malformed" leaves out the closing root tag, so
    // renaming that row has to be matched here.
    const bool closed = QTest::currentDataTag() != QByteArray("malformed");
    writeFile(QByteArray(header) + "<mime-info>" + body + (closed ? "</mime-info>\n" : ""));
    if (!warning.isEmpty()) {
        warning.replace(QLatin1String("%path"), QDir::toNativeSeparators(m_filePath));
        // Besides hiding the message, this makes the test fail if exactly this text is not logged.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    QCOMPARE(describe(MimeTypeSettingsPrivate::readUserModifiedMimeTypes()), expected);
}

void tst_MimeTypeSettings::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// The changes file is read at start-up, on the thread that shows the window.
void tst_MimeTypeSettings::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    QVERIFY(QDir().mkpath(QFileInfo(m_filePath).path()));
    const qint64 limit = MimeTypeSettingsPrivate::maxModificationsFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, m_filePath, limit);
    QVERIFY(hostile->ok());
    if (kind != TestLib::HostileFile::Growing) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(TestLib::hostileFileRefusal(kind, m_filePath, limit)));
    }
    // Refused files yield an empty result instead of a partial one.
    QVERIFY(MimeTypeSettingsPrivate::readUserModifiedMimeTypes().isEmpty());
    // Read before or after it grew: either may hold nothing yet.
    if (kind == TestLib::HostileFile::Growing)
        return;

    // What was not read is not replaced by a save.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(TestLib::hostileFileRefusal(kind, m_filePath, limit)));
    // Reads the file a second time, and an announced message covers one occurrence, so the refusal
    // had to be announced again. This is also the read that makes the following save hold back.
    MimeTypeSettings::restoreUserModifications();
    struct stat before;
    // lstat() looks at the directory entry without opening the file or following a link. The same
    // inode number after the save means that no new file was put in its place.
    QCOMPARE(::lstat(QFile::encodeName(m_filePath).constData(), &before), 0);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^MIME type changes are not saved: Cannot save over "));
    ICore::saveSettings();
    struct stat after;
    QCOMPARE(::lstat(QFile::encodeName(m_filePath).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
}

void tst_MimeTypeSettings::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

void tst_MimeTypeSettings::entityReferences()
{
    QFETCH(int, references);
    writeFile(TestLib::referringDocument("mime-info",
                                         "<mime-info><mime-type type=\"a/b\" pattern=\"",
                                         references, "\"/></mime-info>\n"));
    // Either the file is refused as a whole and nothing is read, or the references are all
    // expanded: three of them give a pattern with the entity's text three times in a row.
    if (TestLib::entityReferencesRefused(references)) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(TestLib::entityReferencesRefusal(m_filePath)));
        QVERIFY(MimeTypeSettingsPrivate::readUserModifiedMimeTypes().isEmpty());
        return;
    }
    QCOMPARE(describe(MimeTypeSettingsPrivate::readUserModifiedMimeTypes()),
             "a/b [" + TestLib::referredEntityText().repeated(references) + "] ");
}

void tst_MimeTypeSettings::writeFailure_data()
{
    // The blocker's path is relative to the temporary directory, whose own path replaces %1 in the
    // warning.
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("warning");

    // A plain file sits where the folder would have to be created. In the next row a folder sits
    // where the file would have to be written.
    QTest::newRow("folder-is-a-file")
        << "vortane/mimetypes"
        << "MIME type changes are not saved: Cannot create folder %1/vortane/mimetypes.";
    QTest::newRow("file-is-a-folder")
        << "vortane/mimetypes/modifiedmimetypes.xml"
        << "MIME type changes are not saved: Cannot overwrite file "
           "%1/vortane/mimetypes/modifiedmimetypes.xml: It is not a regular file, which is not replaced.";
}

// A write that cannot happen is reported, never passed off as saved.
void tst_MimeTypeSettings::writeFailure()
{
    QFETCH(QString, blocker);
    QFETCH(QString, warning);

    // An earlier test may have created this folder, which would prevent a plain file of that name.
    // rmdir() removes it only when it is empty, as it is once cleanup() has deleted the file in
    // it.
    QDir().rmdir(m_dir.filePath("vortane/mimetypes"));
    const QString blockerPath = m_dir.filePath(blocker);
    if (blocker.endsWith(QLatin1String(".xml"))) {
        QVERIFY(QDir().mkpath(blockerPath));
    } else {
        QFile file(blockerPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(m_dir.path())));
    MimeTypeSettingsPrivate::writeUserModifiedMimeTypes();
    // The blocker is a folder in one row and a file in the other, so both ways to remove it are
    // tried. Left behind, it would make writing fail in later tests, and the remove() in cleanup()
    // does not delete a folder.
    QVERIFY(QDir().rmdir(blockerPath) || QFile::remove(blockerPath));
}

void tst_MimeTypeSettings::saveKeepsUnreadFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    // -1 leaves the file as written; any other value is the length it is then resized to.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("saves");

    // The root element is left open here, and the rows append what they need, up to and including
    // the closing tag.
    const QByteArray first = QByteArray(header)
        + "<mime-info>\n    <mime-type type=\"text/plain\" pattern=\"*.txt;*.vfirst\"/>\n";
    QTest::newRow("error-after-the-first-type")
        << first + "    <mime-type type=\"text/x-csrc\" pattern=\"a & b\"/>\n"
                   "    <mime-type type=\"text/x-chdr\" pattern=\"*.vlast\"/>\n</mime-info>\n"
        << qint64(-1)
        << "Error reading %path: Expected '#' or '[a-zA-Z]', but got ' '. at line 4, column 47"
        << false;
    QTest::newRow("unclosed-root")
        << first << qint64(-1)
        << "Error reading %path: Premature end of document. at line 4, column 0" << false;
    // The document itself is well formed; it is resized to one byte over the limit, so size alone
    // decides.
    QTest::newRow("too-large")
        << first + "</mime-info>\n"
        << MimeTypeSettingsPrivate::maxModificationsFileSize + 1
        << QString("Cannot read %path: it is larger than %1 bytes")
               .arg(MimeTypeSettingsPrivate::maxModificationsFileSize)
        << false;
    // Reading fails here too, but a file of blanks holds no changes that could be lost, so saving
    // goes ahead.
    QTest::newRow("blank") << QByteArray(" \n") << qint64(-1)
                           << "Error reading %path: Premature end of document. at line 1, column 0"
                           << true;
    QTest::newRow("well-formed") << first + "</mime-info>\n" << qint64(-1) << QString() << true;
}

// A save writes what was loaded; the types a broken file holds past the error
// were never loaded and would be lost with it.
void tst_MimeTypeSettings::saveKeepsUnreadFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(qint64, size);
    QFETCH(QString, warning);
    QFETCH(bool, saves);

    writeFile(contents);
    if (size >= 0)
        QVERIFY(QFile::resize(m_filePath, size));
    // Taken after the resize, so the later comparison covers the file exactly as the failed read
    // found it.
    const QByteArray before = readFile();
    const QString nativePath = QDir::toNativeSeparators(m_filePath);
    if (!warning.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(warning.replace(QLatin1String("%path"), nativePath)));
    }
    MimeTypeSettings::restoreUserModifications();
    const QString name = QLatin1String("text/x-csrc");
    const Utils::MimeType mimeType = MimeDatabase().mimeTypeForName(name);
    const QStringList original = mimeType.globPatterns();
    // A change to another type than the one in the file gives the save something new to write; its
    // pattern *.vadded is what the last check looks for.
    UserMimeTypeHash added;
    added.insert(name, UserMimeType{name, {"*.vadded"}, {}});
    MimeTypeSettingsPrivate::applyUserModifiedMimeTypes(added);
    // A guard, since a failing check returns early and the built-in patterns have to be back for
    // later tests in that case as well.
    const auto restore = qScopeGuard(
        [&] { MimeDatabase::setGlobPatternsForMimeType(mimeType, original); });

    if (!saves) {
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QString("MIME type changes are not saved: Cannot save over %1: the file "
                               "could not be read completely, and saving would lose the changes "
                               "it holds. Repair or move the file and try again.")
                           .arg(nativePath)));
    }
    ICore::saveSettings();
    if (!saves) {
        // The refused save must leave the file byte for byte as it was.
        QCOMPARE(readFile(), before);
        // Once the file is moved away, the next save writes.
        QVERIFY(QFile::rename(m_filePath, m_filePath + ".broken"));
        ICore::saveSettings();
        // cleanup() deletes only the file under its usual name, so the renamed copy is removed
        // here.
        QFile::remove(m_filePath + ".broken");
    }
    QVERIFY(readFile().contains("*.vadded"));
}

// Cancel leaves database and file alone; Apply changes both.
void tst_MimeTypeSettings::oddCharactersInPatterns_data()
{
    TestLib::addOddXmlCharacterRows();
}

// A pattern the user typed that XML cannot hold must not lose the other
// types' changes.
void tst_MimeTypeSettings::oddCharactersInPatterns()
{
    // The odd text goes into the middle of the first pattern list; readBack is what is left of it
    // after writing and reading.
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    UserMimeType plain;
    plain.name = "text/plain";
    plain.patterns = QStringList{"*.a" + text, "*.b"};
    UserMimeType source;
    source.name = "text/x-csrc";
    source.patterns = QStringList{"*.c"};
    // Filled in directly, past the database, so that only writer and reader are at work. The
    // second pattern and the second type are there to show that the rest of the file survives.
    MimeTypeSettingsPrivate::userModifiedMimeTypes = {{plain.name, plain}, {source.name, source}};
    MimeTypeSettingsPrivate::writeUserModifiedMimeTypes();
    QCOMPARE(describe(MimeTypeSettingsPrivate::readUserModifiedMimeTypes()),
             "text/plain [*.a" + readBack + "|*.b] \ntext/x-csrc [*.c] ");
}

void tst_MimeTypeSettings::cancelThenApply()
{
    // Created before any change, yet it reports the changes made later, because the objects of
    // this class share one database.
    const MimeDatabase mdb;
    const QString name = QLatin1String("text/x-csrc");
    const QStringList original = mdb.mimeTypeForName(name).globPatterns();

    QVERIFY(selectType(name).isValid());
    auto patterns = child<QLineEdit>(m_page->widget(), "patternsLineEdit");
    QCOMPARE(patterns->text(), original.join(QLatin1Char(';')));
    QVERIFY(patterns->isEnabled());
    patterns->setText(QLatin1String("*.vortc;;*.vortd;"));
    // Qt emits textEdited() for typing, not for setText(), so the test sends it to make the page
    // take note of the edit.
    emit patterns->textEdited(patterns->text());
    // Closing the page without apply() is what Cancel amounts to: the pending edit is dropped.
    m_page->finish();
    ICore::saveSettings();

    QCOMPARE(mdb.mimeTypeForName(name).globPatterns(), original);
    // There was no file before, and a save without any changes writes just the empty root element.
    QCOMPARE(QString::fromUtf8(readFile()), QString::fromUtf8(QByteArray(header) + "<mime-info/>\n"));
    QVERIFY(selectType(name).isValid());
    // finish() destroyed the previous line edit, so the old pointer must not be used any more.
    patterns = child<QLineEdit>(m_page->widget(), "patternsLineEdit");
    QCOMPARE(patterns->text(), original.join(QLatin1Char(';')));

    patterns->setText(QLatin1String("*.vortc;;*.vortd;"));
    emit patterns->textEdited(patterns->text());
    m_page->apply();
    // The empty parts of "*.vortc;;*.vortd;" are dropped, which leaves two patterns.
    QCOMPARE(mdb.mimeTypeForName(name).globPatterns(),
             QStringList({"*.vortc", "*.vortd"}));
    QCOMPARE(mdb.mimeTypeForFile(QLatin1String("x.vortd"), MimeDatabase::MatchExtension).name(),
             name);
    // Applying also clears the selection, so the editor is empty and disabled until a type is
    // selected again.
    QCOMPARE(patterns->text(), QString());
    QVERIFY(!patterns->isEnabled());
    QCOMPARE(MimeTypeSettingsPrivate::userModifiedMimeTypes.keys(), QStringList(name));
    QCOMPARE(MimeTypeSettingsPrivate::userModifiedMimeTypes.value(name).patterns,
             QStringList({"*.vortc", "*.vortd"}));

    // Back to the built-in patterns for the tests that follow.
    MimeDatabase::setGlobPatternsForMimeType(mdb.mimeTypeForName(name), original);
}

// Enters value and priority and presses OK; the range stays as the dialog shows it. Another kind
// of modal widget is left alone.
static void fillRuleDialog(QWidget *modal, const QString &value, int priority)
{
    auto dialog = qobject_cast<MimeTypeMagicDialog *>(modal);
    if (!dialog)
        return;
    child<QLineEdit>(dialog, "valueLineEdit")->setText(value);
    // Has to come before the priority is set: unchecking the box brings back the custom numbers
    // the dialog remembers and would overwrite a priority entered earlier.
    child<QGroupBox>(dialog, "useRecommendedGroupBox")->setChecked(false);
    child<QSpinBox>(dialog, "prioritySpinBox")->setValue(priority);
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// Turns each row into "value|type|range|priority", for instance "two|string|0:0|60", in the order
// shown.
static QStringList ruleRows(QTreeWidget *rules)
{
    QStringList rows;
    for (int i = 0; i < rules->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = rules->topLevelItem(i);
        rows << QStringList({item->text(0), item->text(1), item->text(2), item->text(3)})
                    .join(QLatin1Char('|'));
    }
    return rows;
}

// Changing only a rule's priority moves it to the end of the new priority's list.
void tst_MimeTypeSettings::editAndRemoveRules()
{
    // A type defined just for this test starts without rules, whatever the installed type database
    // contains.
    const QString name = QLatin1String("text/x-vortane-rules");
    writeFile(QByteArray(header) + "<mime-info/>\n");
    const QString definitions = m_dir.filePath("rules.xml");
    {
        // The file is closed at the end of this block, so its contents are on disk before its name
        // is handed to addMimeTypes().
        QFile file(definitions);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n"
                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                   "  <mime-type type=\"text/x-vortane-rules\"><glob pattern=\"*.vrules\"/>"
                   "</mime-type>\n</mime-info>\n");
    }
    MimeDatabase::addMimeTypes(definitions);
    QVERIFY(MimeDatabase().mimeTypeForName(name).isValid());

    QVERIFY(selectType(name).isValid());
    auto rules = child<QTreeWidget>(m_page->widget(), "magicHeadersTreeWidget");
    auto add = child<QPushButton>(m_page->widget(), "addMagicButton");
    QVERIFY(rules->topLevelItemCount() == 0);
    QVERIFY(add->isEnabled());
    QVERIFY(!child<QPushButton>(m_page->widget(), "editMagicButton")->isEnabled());
    const QList<std::pair<QString, int>> added{{"one", 40}, {"two", 60}, {"three", 60}};
    for (const auto &rule : added) {
        // Queued anew for each rule, as one call answers one dialog, and always before the click,
        // which does not return until the dialog is closed.
        whenModal([rule](QWidget *modal) { fillRuleDialog(modal, rule.first, rule.second); });
        add->click();
    }
    // Rows are ordered by ascending priority, and in the order of adding within one priority:
    // "two" before "three" at 60.
    QCOMPARE(ruleRows(rules), QStringList({"one|string|0:0|40", "two|string|0:0|60",
                                           "three|string|0:0|60"}));
    QVERIFY(child<QPushButton>(m_page->widget(), "editMagicButton")->isEnabled());

    rules->setCurrentItem(rules->topLevelItem(1));
    // Moves "two" from the list for 60, where it stood before "three", to the end of the list for
    // 40, after "one". The rows keep their order, so the priority column is what shows the move.
    whenModal([](QWidget *modal) { fillRuleDialog(modal, QLatin1String("two"), 40); });
    child<QPushButton>(m_page->widget(), "editMagicButton")->click();
    QCOMPARE(ruleRows(rules), QStringList({"one|string|0:0|40", "two|string|0:0|40",
                                           "three|string|0:0|60"}));

    rules->setCurrentItem(rules->topLevelItem(0));
    child<QPushButton>(m_page->widget(), "removeMagicButton")->click();
    QCOMPARE(ruleRows(rules), QStringList({"two|string|0:0|40", "three|string|0:0|60"}));

    // Up to here the rules exist only as pending edits of the page; this hands them to the
    // database and to the hash that is saved.
    m_page->apply();
    const MimeDatabase mdb;
    QCOMPARE(describeRules(MimeDatabase::magicRulesForMimeType(mdb.mimeTypeForName(name))),
             QString("40:string:two:0:0: 60:string:three:0:0:"));
    ICore::saveSettings();
    // The pattern *.vrules is written although only rules were edited, because an entry holds the
    // patterns of a type as well as its rules.
    QCOMPARE(QString::fromUtf8(readFile()),
             QString::fromUtf8(
                 QByteArray(header)
                 + "<mime-info>\n"
                   "    <mime-type type=\"text/x-vortane-rules\" pattern=\"*.vrules\">\n"
                   "        <match value=\"two\" type=\"string\" offset=\"0:0\" priority=\"40\" mask=\"\"/>\n"
                   "        <match value=\"three\" type=\"string\" offset=\"0:0\" priority=\"60\" mask=\"\"/>\n"
                   "    </mime-type>\n"
                   "</mime-info>\n"));
}

// The database keeps the applied changes; the next file holds none.
void tst_MimeTypeSettings::resetAll()
{
    const MimeDatabase mdb;
    const QString name = QLatin1String("text/x-csrc");
    const QStringList original = mdb.mimeTypeForName(name).globPatterns();
    UserMimeTypeHash modified;
    // Goes into database and hash alike, as if it had been applied from the page earlier, so the
    // reset has something to drop.
    modified.insert(name, UserMimeType{name, {"*.vreset"}, {}});
    MimeTypeSettingsPrivate::applyUserModifiedMimeTypes(modified);

    QString title;
    QString text;
    // The box blocks inside click(), so title and text are copied out before it is closed and
    // compared once the click has returned.
    whenModal([&](QWidget *modal) {
        if (auto box = qobject_cast<QMessageBox *>(modal)) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    child<QPushButton>(m_page->widget(), "resetButton")->click();
    QCOMPARE(title, QString("Reset MIME Types"));
    QCOMPARE(text, QString("Changes will take effect after Vortane restart."));
    // The button announces the reset; the test applies it before closing the page, as closing
    // alone would drop a pending change.
    m_page->apply();
    m_page->finish();
    ICore::saveSettings();

    QCOMPARE(QString::fromUtf8(readFile()), QString::fromUtf8(QByteArray(header) + "<mime-info/>\n"));
    QCOMPARE(mdb.mimeTypeForName(name).globPatterns(), QStringList("*.vreset"));
    // The reset leaves *.vreset in the database of the running program, so the original patterns
    // are set again for later tests.
    MimeDatabase::setGlobPatternsForMimeType(mdb.mimeTypeForName(name), original);
}

void tst_MimeTypeSettings::filter_data()
{
    // The two lists are samples, not the whole table: types that have to be visible and types that
    // must not be.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("trailing-asterisk")
        << "text/x-cs*" << QStringList({"text/x-csrc"}) << QStringList({"text/plain"});
    QTest::newRow("handler") << "Plain Editor" << QStringList({"text/plain", "text/x-csrc"})
                             << QStringList({"application/pdf"});
    // "Undefined" is the handler shown for a type that no registered editor takes, so filtering
    // for it leaves out both text types.
    QTest::newRow("undefined") << "Undefined" << QStringList({"application/pdf"})
                               << QStringList({"text/plain", "text/x-csrc"});
    QTest::newRow("case-matters") << "TEXT/PLAIN" << QStringList() << QStringList({"text/plain"});
}

// Rows match by type name or handler, letter case significant; the text
// survives closing the page.
void tst_MimeTypeSettings::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);

    child<QLineEdit>(m_page->widget(), "filterLineEdit")->setText(filter);
    // The text has to survive the destruction of the line edit, and the rebuilt page has to filter
    // by it from the start.
    m_page->finish();
    auto edit = child<QLineEdit>(m_page->widget(), "filterLineEdit");
    QCOMPARE(edit->text(), filter);
    QAbstractItemModel *model = child<QTreeView>(m_page->widget(), "mimeTypesTreeView")->model();
    QStringList visible;
    // The view's model is already filtered, so its rows are the ones the user sees.
    for (int row = 0; row < model->rowCount(); ++row)
        visible << model->index(row, 0).data().toString();
    for (const QString &name : qAsConst(shown))
        QVERIFY2(visible.contains(name), qPrintable(name));
    for (const QString &name : qAsConst(hidden))
        QVERIFY2(!visible.contains(name), qPrintable(name));
    // The filter outlasts the page and would hide rows from selectType() in the tests that follow.
    edit->clear();
}

// Types that only differ in letter case sort as if they did not.
static void addSortTypes(const QString &fileName)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"application/X-vortane-b\"><glob pattern=\"*.vsortb\"/></mime-type>\n"
               "  <mime-type type=\"application/x-vortane-a\"><glob pattern=\"*.vsorta\"/></mime-type>\n"
               "  <mime-type type=\"text/x-vortane-magic\"><glob pattern=\"*.vmagic\"/>"
               "<magic priority=\"50\"><match type=\"string\" value=\"VORT\" offset=\"2:6\"/>"
               "</magic></mime-type>\n"
               "</mime-info>\n");
    // Closing writes out the buffered text, which has to be on disk before the database is given
    // the file.
    file.close();
    MimeDatabase::addMimeTypes(fileName);
}

void tst_MimeTypeSettings::modelOrderHandlersAndHeaders()
{
    addSortTypes(m_dir.filePath("sort.xml"));
    FakeExternalEditor external;
    // Registered only for reload(): the model has to collect the handler names at that point,
    // since they are read after the removal. The editor is a local object, so it leaves the pool
    // before the first check that could return early.
    PluginManager::addObject(&external);
    MimeTypeSettingsModel model;
    model.reload();
    PluginManager::removeObject(&external);

    const QModelIndexList a = model.match(model.index(0, 0), Qt::DisplayRole,
                                          QLatin1String("application/x-vortane-a"), 1, Qt::MatchExactly);
    const QModelIndexList b = model.match(model.index(0, 0), Qt::DisplayRole,
                                          QLatin1String("application/X-vortane-b"), 1, Qt::MatchExactly);
    QCOMPARE(a.size(), 1);
    QCOMPARE(b.size(), 1);
    // By character code "X" comes before "x" and would put the b type ahead of the a type;
    // ignoring case, b follows directly after a.
    QCOMPARE(b.first().row(), a.first().row() + 1);
    QCOMPARE(model.index(a.first().row(), 1).data().toString(), QString("Outside Viewer"));
    QCOMPARE(model.index(b.first().row(), 1).data().toString(), QString("Undefined"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("MIME Type"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Handler"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
}

// Confirms the dialog as it opened, to imitate an edit that changes nothing.
static void acceptRuleDialog(QWidget *modal)
{
    if (auto dialog = qobject_cast<MimeTypeMagicDialog *>(modal))
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// A type's own rules show with their range; an edit that changes nothing
// modifies nothing, a new value replaces the rule in place.
void tst_MimeTypeSettings::databaseRulesAndEdits()
{
    addSortTypes(m_dir.filePath("sort.xml"));
    const QString name = QLatin1String("text/x-vortane-magic");
    QVERIFY(selectType(name).isValid());
    auto rules = child<QTreeWidget>(m_page->widget(), "magicHeadersTreeWidget");
    auto edit = child<QPushButton>(m_page->widget(), "editMagicButton");
    QCOMPARE(ruleRows(rules), QStringList("VORT|string|2:6|50"));

    rules->setCurrentItem(rules->topLevelItem(0));
    whenModal(acceptRuleDialog);
    edit->click();
    m_page->apply();
    // The unchanged rule left no pending entry, so apply() had nothing to record. Any entry here
    // would be saved to the user's file for no reason.
    QVERIFY(MimeTypeSettingsPrivate::userModifiedMimeTypes.isEmpty());

    // The pending entry starts from the database's rules.
    QVERIFY(selectType(name).isValid());
    auto patterns = child<QLineEdit>(m_page->widget(), "patternsLineEdit");
    patterns->setText(QLatin1String("*.vmagic;*.vmagic2"));
    emit patterns->textEdited(patterns->text());
    // Leaving the type and coming back makes the page fill its widgets again, this time from the
    // pending entry instead of the database.
    QVERIFY(selectType(QLatin1String("text/plain")).isValid());
    QVERIFY(selectType(name).isValid());
    QCOMPARE(patterns->text(), QString("*.vmagic;*.vmagic2"));
    QCOMPARE(ruleRows(rules), QStringList("VORT|string|2:6|50"));

    rules->setCurrentItem(rules->topLevelItem(0));
    whenModal([](QWidget *modal) { fillRuleDialog(modal, QLatin1String("VORX"), 50); });
    edit->click();
    // Value and priority are entered anew, while the range 2:6 is the one the dialog took from the
    // edited rule.
    QCOMPARE(ruleRows(rules), QStringList("VORX|string|2:6|50"));
    m_page->apply();
    const MimeDatabase mdb;
    QCOMPARE(describeRules(MimeDatabase::magicRulesForMimeType(mdb.mimeTypeForName(name))),
             QString("50:string:VORX:2:6:"));
    QCOMPARE(mdb.mimeTypeForName(name).globPatterns(), QStringList({"*.vmagic", "*.vmagic2"}));
}

void tst_MimeTypeSettings::pageFinishedWhileRuleDialogRuns_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("add") << "addMagicButton";
    QTest::newRow("edit") << "editMagicButton";
}

// The settings dialog can close from a request made while the rule dialog
// runs its own loop; the rule dialog's answer then finds no page to go to.
void tst_MimeTypeSettings::pageFinishedWhileRuleDialogRuns()
{
    QFETCH(QString, button);

    // The test counts on the rule VORT from these definitions, although databaseRulesAndEdits()
    // applied VORX to the same type.
    addSortTypes(m_dir.filePath("sort.xml"));
    const QString name = QLatin1String("text/x-vortane-magic");
    QVERIFY(selectType(name).isValid());
    auto rules = child<QTreeWidget>(m_page->widget(), "magicHeadersTreeWidget");
    // Editing needs a selected rule; adding does not depend on it.
    rules->setCurrentItem(rules->topLevelItem(0));
    // Turns null by itself when the widget is destroyed, which lets the test check that finish()
    // really deleted the page.
    QPointer<QWidget> page = m_page->widget();
    whenModal([this](QWidget *modal) {
        // Destroys the page while the click on its button is still being handled further up the
        // stack. The rule dialog is filled in and accepted after that, so it must not be destroyed
        // along with the page, and the code behind the button must not use page widgets once the
        // dialog returns.
        m_page->finish();
        fillRuleDialog(modal, QLatin1String("LATE"), 50);
    });
    child<QPushButton>(page, button.toLatin1().constData())->click();
    QVERIFY(!page);
    // Neither the hash nor the database may contain "LATE": the answer came after the page it was
    // meant for had gone, and this apply() must not bring it in.
    m_page->apply();
    QVERIFY(MimeTypeSettingsPrivate::userModifiedMimeTypes.isEmpty());
    QCOMPARE(describeRules(MimeDatabase::magicRulesForMimeType(
                 MimeDatabase().mimeTypeForName(name))),
             QString("50:string:VORT:2:6:"));
}

QTEST_MAIN(tst_MimeTypeSettings)

#include "tst_mimetypesettings.moc"
