/*
 * Checks how a project's settings are found, upgraded, merged with a shared file, and saved with a
 * backup. Each test writes settings files into a fresh folder beside a fake project named "TARN",
 * lets an accessor restore or save, and compares the maps, the files left behind and the questions
 * asked. TestAccessor supplies a chain of upgraders that only record their calls, which makes 18
 * the current version throughout; some tests use the real UserFileAccessor instead. Questions go
 * through a replaceable static answerer, so Answerer must be in place before a restore and puts
 * the previous one back when it goes.
 */
#include <projectexplorer/settingsaccessor.h>
#include <projectexplorer/userfileaccessor.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeproject.h>
#include <testlib/hostilefiles.h>
#include <testlib/settingsfile.h>
#include <testlib/messagelog.h>

#include <utils/persistentsettings.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// An id that is not this environment's. Its first seven characters after the brace, "abcdef1",
// turn up as the tag in backup names.
const char FOREIGN_ID[] = "{abcdef12-0000-0000-0000-000000000000}";

// Indexed by version, with an unused empty entry for 0. Index 17 is "3.3-pre2", which is why the
// backup of a version 17 file is called "TARN.user.3.3-pre2".
const char *const VERSION_NAMES[] = {
    "", "1.3+git", "2.0-alpha+git", "2.0-alpha2+git", "2.1pre1", "2.1pre2", "2.1pre3",
    "2.1pre4", "2.2pre5", "2.3pre1", "2.5pre1", "2.6pre1", "2.7pre1", "2.8", "3.0-pre1",
    "3.2-pre1", "3.3-pre1", "3.3-pre2"};

// Notes each upgrade in a log shared by the chain.
class RecordingUpgrader : public Internal::VersionUpgrader
{
public:
    // The log is borrowed and must outlive the upgrader. It may be null where the calls are of no
    // interest.
    RecordingUpgrader(int version, QList<int> *log) : m_version(version), m_log(log) {}
    int version() const override { return m_version; }
    QString versionName() const override
    {
        // The table ends at 17, so higher versions answer "x".
        return QLatin1String(m_version < 18 ? VERSION_NAMES[m_version] : "x");
    }
    // The map comes back unchanged, so a new version number in a result was set by the accessor
    // and not by an upgrader.
    QVariantMap upgrade(const QVariantMap &map) override
    {
        if (m_log)
            m_log->append(m_version);
        return map;
    }

private:
    int m_version;
    QList<int> *m_log;
};

// The base accessor with a chain of recording upgraders 1 to 17.
class TestAccessor : public SettingsAccessor
{
public:
    // Upgraders 1 to 17 are registered in ascending order, each next to the one before, as the
    // chain has to be without gaps. The current version is one past the last, 18. Without the
    // chain the loop does not run at all.
    explicit TestAccessor(Project *project, bool withChain = true) : SettingsAccessor(project)
    {
        for (int v = 1; withChain && v <= 17; ++v)
            registerUpgrader(new RecordingUpgrader(v, &log));
    }
    // Holds the versions whose upgraders ran, in call order. They write to it through a pointer,
    // so it has to stay in this object.
    QList<int> log;
};

// Answers every question with the given buttons in turn and notes it.
class Answerer
{
public:
    // The lambda keeps a pointer to this object, so the object must stay where it is for as long
    // as it is installed.
    explicit Answerer(const QList<QMessageBox::StandardButton> &answers = {})
        : m_answers(answers)
    {
        m_previous = SettingsAccessor::setAnswerer([this](QWidget *, const SettingsQuestion &q) {
            questions << q;
            // The question was appended just before, so its index is the size minus one. Past the
            // end of the answers, value() yields a zero button, which is NoButton, and the
            // question's own escape button is returned.
            const QMessageBox::StandardButton answer = m_answers.value(questions.size() - 1);
            return answer == QMessageBox::NoButton ? q.escapeButton : answer;
        });
    }
    // The answerer is static and shared by all accessors. Nested instances must end in reverse
    // order for the right one to return.
    ~Answerer() { SettingsAccessor::setAnswerer(m_previous); }

    QStringList titles() const
    {
        QStringList result;
        for (const SettingsQuestion &q : questions)
            result << q.title;
        return result;
    }

    QList<SettingsQuestion> questions;

private:
    QList<QMessageBox::StandardButton> m_answers;
    SettingsAnswerer m_previous;
};

// Leaves out what is not wanted: a negative version writes no "Version" key, while 0 is written as
// a real value, and an empty id or marker adds no key.
QVariantMap settings(int version, const QByteArray &id, const QString &marker = QString())
{
    QVariantMap map;
    if (version >= 0)
        map.insert("Version", version);
    if (!id.isEmpty())
        map.insert("EnvironmentId", id);
    if (!marker.isEmpty())
        map.insert("Marker", marker);
    return map;
}

QByteArray ownId()
{
    return SettingsAccessor::thisEnvironmentId();
}

void writeSettings(const QString &path, const QVariantMap &map)
{
    // A failed QVERIFY returns only from this helper. The test is marked as failed, but its
    // function goes on.
    QVERIFY(TestLib::writeSettingsFile(path, map));
}

using Files = QMap<QString, QVariantMap>;

} // namespace

// Needed before these types can be used as columns of test data and fetched again.
Q_DECLARE_METATYPE(Files)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class tst_SettingsAccessor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosesCandidate_data();
    void choosesCandidate();
    void backsUpBeforeSaving_data();
    void backsUpBeforeSaving();
    void keepsUnreadUserFile_data();
    void keepsUnreadUserFile();
    void refusesPlantedLinks_data();
    void refusesPlantedLinks();
    void upgradesThroughChain();
    void registersOnlyContiguousUpgraders();
    void savesOnlyWhatIsNeeded();
    void keepsExistingBackup();
    void backupStaysBesideUserFile();
    void writesWhereTheProjectFileNowIs();

    void mergesSharedSettings_data();
    void mergesSharedSettings();
    void recordsStickyKeysOnSave();
    void leavesBookkeepingKeysAlone();
    void asksAboutNewerSharedFile_data();
    void asksAboutNewerSharedFile();
    void refusesTooDeepSharedFile_data();
    void refusesTooDeepSharedFile();
    void walksDeepMapsFromMemory();
    void refusesHostileFiles_data();
    void refusesHostileFiles();

    void suffixFromEnvironment_data();
    void suffixFromEnvironment();
    void pathBelowSharedDir_data();
    void pathBelowSharedDir();
    void sharedUserFileDirWarnings();
    void listsCandidates();
    void findsUserFileOfAnyProjectName_data();
    void findsUserFileOfAnyProjectName();
    void userFileAccessorKeepsOldestVersionKey();

private:
    // Valid only between init and cleanup, since each test gets a folder of its own.
    QString path(const QString &name) const { return m_dir->path() + QLatin1Char('/') + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::FakeProject> m_project;
};

void tst_SettingsAccessor::init()
{
    // Pinned before any test sets ORB_USER_FILE_PATH: user files stay beside the project.
    QCOMPARE(SettingsAccessor::sharedUserFileDir(), QString());
    // The folder has to be replaced before the project is made, because the project's file path is
    // built from it.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_project.reset(new TestLib::FakeProject("TARN", {}, path("TARN")));
}

void tst_SettingsAccessor::cleanup()
{
    // The project goes first, as its file path lies in the folder that is deleted next.
    m_project.reset();
    m_dir.reset();
}

// The rows fix the ranking of candidate files. This environment's id counts before the version,
// and the version before the name. A notice is shown if the chosen file is a backup or stray file
// older than version 18; an older "TARN.user" itself is upgraded silently.
void tst_SettingsAccessor::choosesCandidate_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("titles");
    // File named in the question's text ("." for the project folder).
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("marker");  // empty: no settings
    QTest::addColumn<QList<int>>("upgrades");

    const QString foreignTitle = "Settings File for \"TARN\" from a different Environment?";
    QTest::newRow("own id, current version")
            << Files{{"TARN.user", settings(18, ownId(), "current")}}
            << QMessageBox::NoButton << QStringList() << QString() << "current" << QList<int>();
    // Version 19 is above the current 18 and cannot be used, so the backup of version 17 is taken
    // and passes through upgrader 17.
    QTest::newRow("newer file, older backup")
            << Files{{"TARN.user", settings(19, ownId(), "newer")},
                     {"TARN.user.3.3-pre2", settings(17, ownId(), "backup")}}
            << QMessageBox::Ok << QStringList{"Using Old Settings"} << "TARN.user.3.3-pre2"
            << "backup" << QList<int>{17};
    // Cancel is not among the buttons offered. Such an answer counts as going on with the settings
    // found.
    QTest::newRow("answer outside the outcomes keeps")
            << Files{{"TARN.user", settings(19, ownId(), "newer")},
                     {"TARN.user.3.3-pre2", settings(17, ownId(), "backup")}}
            << QMessageBox::Cancel << QStringList{"Using Old Settings"} << "TARN.user.3.3-pre2"
            << "backup" << QList<int>{17};
    // The chain starts at 1, so neither version 0 nor a file without a version can be used. The
    // notice names the project's folder, as there is no file to name.
    QTest::newRow("only version 0")
            << Files{{"TARN.user", settings(0, ownId(), "zero")},
                     {"TARN.user.1.3+git", settings(-1, {}, "none")}}
            << QMessageBox::Ok << QStringList{"No Valid Settings Found"} << "." << QString()
            << QList<int>();
    // With equal version and id the plain name wins over the backup.
    QTest::newRow("same version and id")
            << Files{{"TARN.user.3.3-pre2", settings(18, ownId(), "backup")},
                     {"TARN.user", settings(18, ownId(), "plain")}}
            << QMessageBox::NoButton << QStringList() << QString() << "plain" << QList<int>();
    // The backup of version 17 carries this environment's id and beats the foreign version 18.
    QTest::newRow("own id beats newer foreign")
            << Files{{"TARN.user", settings(18, FOREIGN_ID, "foreign")},
                     {"TARN.user.3.3-pre2", settings(17, ownId(), "own")}}
            << QMessageBox::Ok << QStringList{"Using Old Settings"} << "TARN.user.3.3-pre2"
            << "own" << QList<int>{17};
    // Again the own id wins, but the chosen file is "TARN.user" itself, so no notice appears
    // although it has to be upgraded.
    QTest::newRow("own id beats newer foreign backup")
            << Files{{"TARN.user", settings(17, ownId(), "own")},
                     {"TARN.user.abcdef1", settings(18, FOREIGN_ID, "foreign")}}
            << QMessageBox::NoButton << QStringList() << QString() << "own" << QList<int>{17};
    // The chosen backup already has version 18, so there is nothing old to report and no upgrader
    // runs.
    QTest::newRow("backup of the current version")
            << Files{{"TARN.user", settings(19, ownId(), "newer")},
                     {"TARN.user.x", settings(18, ownId(), "backup")}}
            << QMessageBox::NoButton << QStringList() << QString() << "backup" << QList<int>();
    QTest::newRow("foreign id, yes")
            << Files{{"TARN.user", settings(18, FOREIGN_ID, "foreign")}}
            << QMessageBox::Yes << QStringList{foreignTitle} << "TARN.user" << "foreign"
            << QList<int>();
    // No button pressed stands for No: the foreign settings are not used and nothing is restored.
    QTest::newRow("foreign id, escape")
            << Files{{"TARN.user", settings(18, FOREIGN_ID, "foreign")}}
            << QMessageBox::NoButton << QStringList{foreignTitle} << "TARN.user" << QString()
            << QList<int>();
    // A missing id does not count as foreign, so nothing is asked. Upgraders 16 and 17 bring the
    // map to 18.
    QTest::newRow("empty id")
            << Files{{"TARN.user", settings(16, {}, "old")}}
            << QMessageBox::NoButton << QStringList() << QString() << "old" << QList<int>{16, 17};
    // The name need not follow the pattern of a backup. Starting with "TARN.user" is enough, and
    // the contents decide the rest.
    QTest::newRow("stray name judged by content")
            << Files{{"TARN.user-old", settings(17, ownId(), "stray")}}
            << QMessageBox::Ok << QStringList{"Using Old Settings"} << "TARN.user-old"
            << "stray" << QList<int>{17};
    // The question is rich text: the name in it is escaped.
    QTest::newRow("stray name with markup")
            << Files{{"TARN.user-<img src=x><b>old", settings(17, ownId(), "stray")}}
            << QMessageBox::Ok << QStringList{"Using Old Settings"}
            << "TARN.user-<img src=x><b>old" << "stray" << QList<int>{17};
    QTest::newRow("no candidate")
            << Files{{"OTHER.user", settings(18, ownId(), "other")}}
            << QMessageBox::NoButton << QStringList() << QString() << QString() << QList<int>();
}

void tst_SettingsAccessor::choosesCandidate()
{
    QFETCH(Files, files);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, titles);
    QFETCH(QString, named);
    QFETCH(QString, marker);
    QFETCH(QList<int>, upgrades);

    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeSettings(path(it.key()), it.value());

    TestAccessor accessor(m_project.get());
    // The escape button stands for "no button pressed".
    Answerer answerer({answer});
    const QVariantMap result = accessor.restoreSettings(nullptr);

    // Also guards the code below: if an expected question was not asked, the test stops here
    // before first() is called on an empty list.
    QCOMPARE(answerer.titles(), titles);
    // The path is looked for in its escaped form, so "<b>" in a file name must appear as
    // "&lt;b&gt;" in the text.
    if (!named.isEmpty()) {
        const QString namedPath = named == "." ? m_dir->path() : path(named);
        QVERIFY2(answerer.questions.first().text.contains(
                     "\"" + QDir::toNativeSeparators(namedPath).toHtmlEscaped() + "\""),
                 qPrintable(answerer.questions.first().text));
    }
    if (!titles.isEmpty()) {
        const SettingsQuestion &q = answerer.questions.first();
        // Only the question about a foreign environment offers a choice, Yes or No with No as the
        // default. The other two are notices with a single Ok.
        const bool twoWay = titles.first().startsWith("Settings File for");
        QCOMPARE(q.icon, twoWay ? QMessageBox::Question : QMessageBox::Information);
        QCOMPARE(q.buttons, twoWay ? QMessageBox::Yes | QMessageBox::No
                                   : QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(q.defaultButton, twoWay ? QMessageBox::No : QMessageBox::NoButton);
        QCOMPARE(q.escapeButton, twoWay ? QMessageBox::No : QMessageBox::NoButton);
    }
    QCOMPARE(result.value("Marker").toString(), marker);
    QCOMPARE(accessor.log, upgrades);
    // Holds for files of version 16 and 17 too, because the accessor sets the number after
    // upgrading.
    if (!marker.isEmpty())
        QCOMPARE(result.value("Version").toInt(), 18);
}

// A backup is made if overwriting would lose something: the file has another version or a foreign
// id. Its name is the user file's plus the id's tag, if foreign, plus the version, by the
// upgrader's name if there is one and as a number otherwise.
void tst_SettingsAccessor::backsUpBeforeSaving_data()
{
    QTest::addColumn<QVariantMap>("existing");
    QTest::addColumn<QString>("backup");  // empty: none

    QTest::newRow("own id, current version") << settings(18, ownId()) << QString();
    QTest::newRow("own id, version 17") << settings(17, ownId()) << "TARN.user.3.3-pre2";
    // No upgrader exists for 19, so the plain number ends up in the name.
    QTest::newRow("newer version") << settings(19, ownId()) << "TARN.user.19";
    QTest::newRow("foreign id") << settings(18, FOREIGN_ID) << "TARN.user.abcdef1";
    // Both reasons apply, and both parts appear: "abcdef1" for the id, then "3.3-pre2" for version
    // 17.
    QTest::newRow("foreign id, version 17")
            << settings(17, FOREIGN_ID) << "TARN.user.abcdef1.3.3-pre2";
    QTest::newRow("no id, version 0") << settings(0, {}) << "TARN.user.0";
    // A file without the key is read as version -1, and the name shows just that.
    QTest::newRow("no version key") << settings(-1, ownId()) << "TARN.user.-1";
}

void tst_SettingsAccessor::backsUpBeforeSaving()
{
    QFETCH(QVariantMap, existing);
    QFETCH(QString, backup);

    existing.insert("Marker", "old");
    writeSettings(path("TARN.user"), existing);
    {
        // Nothing is restored first: the save looks at the existing file by itself to decide on
        // the backup.
        TestAccessor accessor(m_project.get());
        QVERIFY(accessor.saveSettings({{"Marker", "new"}}, nullptr));
    }
    QStringList expected{"TARN.user"};
    if (!backup.isEmpty())
        expected << backup;
    expected.sort();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name), expected);
    // The backup holds the old settings as they were, with their old version and id and not
    // upgraded.
    if (!backup.isEmpty())
        QCOMPARE(TestLib::readSettingsFile(path(backup)), existing);
    const QVariantMap written = TestLib::readSettingsFile(path("TARN.user"));
    QCOMPARE(written.value("Marker").toString(), QString("new"));
    // The saved map had only a marker. Version and id are added by the save.
    QCOMPARE(written.value("Version").toInt(), 18);
    QCOMPARE(written.value("EnvironmentId").toByteArray(), ownId());
}

// What counts is whether the file was read to its end. Three rows fail part-way and block saving;
// the blank one holds no settings that could be lost, so it may be replaced.
void tst_SettingsAccessor::keepsUnreadUserFile_data()
{
    QTest::addColumn<QByteArray>("contents");  // %1: a valid entry
    QTest::addColumn<qint64>("size");          // -1: as written
    QTest::addColumn<bool>("saves");

    // The version entry is well-formed and is read first. The bare "&" in the second entry then
    // breaks the XML, so stopping at the first good entry would hide the error.
    QTest::newRow("error after the first entry")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE OrbelinProject>\n"
                      "<orbelin>\n <data>\n  <variable>Version</variable>\n"
                      "  <value type=\"int\">18</value>\n </data>\n"
                      " <data>\n  <variable>Marker</variable>\n  <value type=\"QString\">a & b"
                      "</value>\n </data>\n</orbelin>\n")
        << qint64(-1) << false;
    QTest::newRow("unclosed root")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orbelin>\n <data>\n"
                      "  <variable>Version</variable>\n  <value type=\"int\">18</value>\n"
                      " </data>\n")
        << qint64(-1) << false;
    // One byte over the reader's limit; the size is reached by resizing the file after the
    // contents are written.
    QTest::newRow("too large")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orbelin>\n")
        << Utils::PersistentSettingsReader::maxFileSize + 1 << false;
    QTest::newRow("blank") << QByteArray(" \n") << qint64(-1) << true;
}

// A user file that cannot be read is never chosen; what it holds would be
// lost with it if a save replaced it.
void tst_SettingsAccessor::keepsUnreadUserFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(qint64, size);
    QFETCH(bool, saves);

    const QString userFile = path("TARN.user");
    {
        // The inner scope closes the file, and so flushes it, before it is resized and read again.
        QFile file(userFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    if (size >= 0)
        QVERIFY(QFile::resize(userFile, size));
    QFile file(userFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    TestAccessor accessor(m_project.get());
    {
        // Catches questions asked while restoring. It is gone again before the save, whose error
        // arrives as a dialog and needs the other kind of answerer.
        Answerer answerer;
        QVERIFY(accessor.restoreSettings(nullptr).isEmpty());
    }
    TestLib::DialogAnswerer answerer;
    QCOMPARE(accessor.saveSettings({{"Marker", "new"}}, nullptr), saves);
    if (saves) {
        QVERIFY(answerer.titles.isEmpty());
        QCOMPARE(TestLib::readSettingsFile(userFile).value("Marker"), QVariant("new"));
        return;
    }
    QCOMPARE(answerer.titles, QStringList{"File Error"});
    QCOMPARE(answerer.texts,
             QStringList{QString("Cannot save settings over %1: the file could not be read "
                                 "completely, and saving would lose the settings it holds. "
                                 "Repair or move the file and try again.")
                             .arg(QDir::toNativeSeparators(userFile))});
    // Compared byte for byte: a refused save must leave the file exactly as it was.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // No backup or temporary file may be left behind either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"TARN.user"});

    // Once the file is moved away, the next save writes.
    QVERIFY(QFile::rename(userFile, userFile + ".broken"));
    // The same accessor saves the same map as in the refused attempt. That attempt must not have
    // been remembered as saved, or the unchanged data would be skipped here.
    QVERIFY(accessor.saveSettings({{"Marker", "new"}}, nullptr));
    QCOMPARE(TestLib::readSettingsFile(userFile).value("Marker"), QVariant("new"));
}

void tst_SettingsAccessor::refusesPlantedLinks_data()
{
    QTest::addColumn<QString>("link");     // the name a repository ships as a link
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("message");  // %1: the link
    QTest::addColumn<bool>("userFileWritten");

    const QString refusal = "It is a symbolic link, which is not written through.";
    QTest::newRow("user file") << "TARN.user" << true
                               << "Cannot overwrite file %1: " + refusal << false;
    // Only the backup is refused here. The save itself goes on and the user file is written,
    // unlike in the row before, where the user file is the link.
    QTest::newRow("backup") << "TARN.user.3.3-pre2" << true
                            << "Cannot overwrite file %1: " + refusal << true;
    // The target does not exist, so following the link would create it. The message therefore
    // speaks of creating instead of overwriting.
    QTest::newRow("dangling backup") << "TARN.user.3.3-pre2" << false
                                     << "Cannot create file %1: " + refusal << true;
}

// A clone's ".user" file or backup may be a link to a file of the user's
// elsewhere: it is never written through, and the refusal is shown.
void tst_SettingsAccessor::refusesPlantedLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, targetExists);
    QFETCH(QString, message);
    QFETCH(bool, userFileWritten);

    // A folder of its own, so that listing it shows at once whether something was written through
    // the link.
    QVERIFY(QDir(m_dir->path()).mkdir("outside"));
    const QString target = path("outside/victim");
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alias ls=rm\n");
    }
    // When the link stands in for the backup, a real user file of version 17 is needed: only then
    // does the save want a backup, and under exactly the link's name.
    if (link != "TARN.user")
        writeSettings(path("TARN.user"), settings(17, ownId(), "old"));
    QVERIFY(QFile::link(target, path(link)));

    TestLib::DialogAnswerer answerer;
    {
        TestAccessor accessor(m_project.get());
        // Saving reports success if the user file was written, even though the backup failed and
        // an error was shown.
        QCOMPARE(accessor.saveSettings({{"Marker", "new"}}, nullptr), userFileWritten);
    }
    QCOMPARE(answerer.titles, QStringList{"File Error"});
    QCOMPARE(answerer.texts, QStringList{message.arg(QDir::toNativeSeparators(path(link)))});
    // The link must still be a link: removing it and putting a plain file in its place would also
    // be wrong.
    QVERIFY(QFileInfo(path(link)).isSymLink());
    // For the dangling link this checks that the target was not created.
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alias ls=rm\n"));
    }
    QCOMPARE(QDir(path("outside")).entryList(QDir::Files | QDir::Hidden),
             targetExists ? QStringList{"victim"} : QStringList());
    if (userFileWritten)
        QCOMPARE(TestLib::readSettingsFile(path("TARN.user")).value("Marker"), QVariant("new"));
}

void tst_SettingsAccessor::upgradesThroughChain()
{
    TestAccessor accessor(m_project.get());
    QCOMPARE(accessor.currentVersion(), 18);
    // From version 5 the upgraders 5 to 17 run, thirteen in all, each once and in ascending order.
    // The starting version is kept as "OriginalVersion".
    const QVariantMap upgraded = accessor.upgradeToCurrent(settings(5, ownId(), "m"));
    QCOMPARE(upgraded.value("OriginalVersion").toInt(), 5);
    QCOMPARE(upgraded.value("Version").toInt(), 18);
    QList<int> expected;
    for (int v = 5; v <= 17; ++v)
        expected << v;
    QCOMPARE(accessor.log, expected);

    accessor.log.clear();
    // A map of version 18 comes back as it is, with "OriginalVersion" still 5 and no upgrader
    // called.
    QCOMPARE(accessor.upgradeToCurrent(upgraded), upgraded);
    QVERIFY(accessor.log.isEmpty());
    // An empty map stays empty. Adding a version to it would make it look like real settings.
    QCOMPARE(accessor.upgradeToCurrent(QVariantMap()), QVariantMap());
}

void tst_SettingsAccessor::registersOnlyContiguousUpgraders()
{
    // With no upgraders the first version is -1 and the current one 0. A file without a version
    // also reads as -1, so a plain range check could mistake it for a usable one.
    TestAccessor accessor(m_project.get(), false);
    QCOMPARE(accessor.firstVersion(), -1);
    QCOMPARE(accessor.currentVersion(), 0);
    // Without a chain no file is read, not even one without a version.
    writeSettings(path("TARN.user"), settings(-1, ownId(), "unversioned"));
    {
        Answerer answerer;
        QVERIFY(accessor.restoreSettings(nullptr).isEmpty());
        QVERIFY(answerer.questions.isEmpty());
    }

    TestLib::MessageLog log;
    // 2 starts the chain, 3 joins at its end and 1 at its front: either end may grow by one.
    QVERIFY(accessor.registerUpgrader(new RecordingUpgrader(2, nullptr)));
    QVERIFY(accessor.registerUpgrader(new RecordingUpgrader(3, nullptr)));
    QVERIFY(accessor.registerUpgrader(new RecordingUpgrader(1, nullptr)));
    QCOMPARE(accessor.firstVersion(), 1);
    QCOMPARE(accessor.lastVersion(), 3);
    for (int v = 1; v <= 3; ++v)
        QCOMPARE(accessor.upgraderFor(v)->version(), v);
    QVERIFY(!accessor.upgraderFor(0));
    QVERIFY(!accessor.upgraderFor(4));
    QVERIFY(log.softAssertions().isEmpty());

    // 5 would leave a gap after 3. The refused upgraders are stack objects, so registerUpgrader
    // must not delete what it turns down.
    RecordingUpgrader five(5, nullptr);
    RecordingUpgrader negative(-1, nullptr);
    QVERIFY(!accessor.registerUpgrader(&five));
    QVERIFY(!accessor.registerUpgrader(&negative));
    QVERIFY(!accessor.registerUpgrader(nullptr));
    // One entry per refused call, in order: the gap, the negative version and the null pointer.
    QCOMPARE(log.softAssertions(), QStringList({"false", "version >= 0", "upgrader"}));
    QCOMPARE(accessor.lastVersion(), 3);
}

void tst_SettingsAccessor::savesOnlyWhatIsNeeded()
{
    const QVariantMap existing = settings(17, FOREIGN_ID, "old");
    writeSettings(path("TARN.user"), existing);
    TestAccessor accessor(m_project.get());
    // Saving an empty map is refused before anything is touched. Version 17 with a foreign id
    // would otherwise call for a backup, and none may appear.
    QVERIFY(!accessor.saveSettings(QVariantMap(), nullptr));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList("TARN.user"));
    QCOMPARE(TestLib::readSettingsFile(path("TARN.user")), existing);

    const QVariantMap map{{"Marker", "new"}};
    QVERIFY(accessor.saveSettings(map, nullptr));
    // With the file gone, a second write would show up as a new file. The repeated save returns
    // true without creating one, because the data equals what was saved last.
    QVERIFY(QFile::remove(path("TARN.user")));
    // Unchanged data is not written again.
    QVERIFY(accessor.saveSettings(map, nullptr));
    QVERIFY(!QFile::exists(path("TARN.user")));
}

void tst_SettingsAccessor::keepsExistingBackup()
{
    writeSettings(path("TARN.user"), settings(17, ownId(), "old"));
    const QVariantMap earlier = settings(17, ownId(), "earlier");
    // The name that the save would use is taken already. The earlier backup is kept, and the
    // version being replaced gets none.
    writeSettings(path("TARN.user.3.3-pre2"), earlier);
    TestAccessor accessor(m_project.get());
    QVERIFY(accessor.saveSettings({{"Marker", "new"}}, nullptr));
    QCOMPARE(TestLib::readSettingsFile(path("TARN.user.3.3-pre2")), earlier);
    QCOMPARE(TestLib::readSettingsFile(path("TARN.user")).value("Marker"), QVariant("new"));
}

// The id comes from the file, which a repository can carry: its tag in the
// backup's name must not lead out of the user file's folder.
void tst_SettingsAccessor::backupStaysBesideUserFile()
{
    // This folder makes a path starting with "TARN.user./" resolvable. Without it, a tag with
    // slashes would just fail to be written and the test could not tell the difference.
    QVERIFY(QDir(m_dir->path()).mkpath("a/b/TARN.user."));
    TestLib::FakeProject project("TARN", {}, path("a/b/TARN"));
    // The tag is the seven characters after the brace, "/../../". Used as they are, they would
    // lead from "a/b/TARN.user." up to "a", to a file named ".19". As usable characters only, they
    // become seven underscores.
    const QVariantMap existing = settings(19, "{/../../x", "old");
    writeSettings(path("a/b/TARN.user"), existing);
    TestAccessor accessor(&project);
    QVERIFY(accessor.saveSettings({{"Marker", "new"}}, nullptr));
    // Hidden files are listed because the stray name would start with a dot.
    QCOMPARE(QDir(path("a")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(path("a/b")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"TARN.user", "TARN.user._______.19"}));
    QCOMPARE(TestLib::readSettingsFile(path("a/b/TARN.user._______.19")), existing);
}

// A renamed project file takes its user file along on the next save, even
// of settings saved before.
void tst_SettingsAccessor::writesWhereTheProjectFileNowIs()
{
    TestAccessor accessor(m_project.get());
    const QVariantMap map{{"Marker", "m"}};
    QVERIFY(accessor.saveSettings(map, nullptr));
    m_project->document()->setFilePath(Utils::FileName::fromString(path("RENAMED")));
    // The same data is written again because the target path has changed. Comparing the data alone
    // would skip this save and leave the renamed project without a user file.
    QVERIFY(accessor.saveSettings(map, nullptr));
    QCOMPARE(TestLib::readSettingsFile(path("RENAMED.user")).value("Marker"), QVariant("m"));
    // The file under the old name is left in place.
    QCOMPARE(TestLib::readSettingsFile(path("TARN.user")).value("Marker"), QVariant("m"));
}

// The shared value replaces the user's unless the key is listed in "UserStickyKeys" of the same
// map. Keys found only in the shared map are not added.
void tst_SettingsAccessor::mergesSharedSettings_data()
{
    QTest::addColumn<QVariantMap>("user");
    QTest::addColumn<QVariantMap>("shared");
    QTest::addColumn<QVariantMap>("expected");  // without the bookkeeping keys

    const QVariantMap stickyK{{"K", 1}, {"UserStickyKeys", QStringList("K")}};
    QTest::newRow("not sticky") << QVariantMap{{"K", 1}} << QVariantMap{{"K", 2}}
                                << QVariantMap{{"K", 2}};
    QTest::newRow("sticky") << stickyK << QVariantMap{{"K", 2}} << stickyK;
    // The list at the top protects only the top level: K stays 1 there, while K inside M takes the
    // shared 2, since M has no list of its own.
    QTest::newRow("sticky at another level")
            << QVariantMap{{"K", 1}, {"M", QVariantMap{{"K", 1}}}, {"UserStickyKeys", QStringList("K")}}
            << QVariantMap{{"K", 2}, {"M", QVariantMap{{"K", 2}}}}
            << QVariantMap{{"K", 1}, {"M", QVariantMap{{"K", 2}}}, {"UserStickyKeys", QStringList("K")}};
    // S, N and the B inside M exist only in the shared map, so the user's map comes out unchanged.
    QTest::newRow("shared-only keys not added")
            << QVariantMap{{"K", 1}, {"M", QVariantMap{{"A", 1}}}}
            << QVariantMap{{"S", 3}, {"M", QVariantMap{{"B", 2}}}, {"N", QVariantMap{{"C", 1}}}}
            << QVariantMap{{"K", 1}, {"M", QVariantMap{{"A", 1}}}};
    // The shared side has a map where the user has a number. The kinds do not match, so the user's
    // value stays.
    QTest::newRow("map against plain value")
            << QVariantMap{{"M", 1}} << QVariantMap{{"M", QVariantMap{{"A", 1}}}}
            << QVariantMap{{"M", 1}};
    // Lists are not merged by element: the shared one replaces the user's as a whole.
    QTest::newRow("lists as whole values")
            << QVariantMap{{"L", QVariantList{1, 2}}} << QVariantMap{{"L", QVariantList{1, 3}}}
            << QVariantMap{{"L", QVariantList{1, 3}}};
    // With no user settings to lay it over, the shared map is taken as it is.
    QTest::newRow("no user file") << QVariantMap() << QVariantMap{{"K", 2}}
                                  << QVariantMap{{"K", 2}};
    QTest::newRow("no shared file") << QVariantMap{{"K", 1}} << QVariantMap()
                                    << QVariantMap{{"K", 1}};
}

void tst_SettingsAccessor::mergesSharedSettings()
{
    QFETCH(QVariantMap, user);
    QFETCH(QVariantMap, shared);
    QFETCH(QVariantMap, expected);

    // Stamps a map with the current version and own id, so that no upgrade, question or backup
    // gets in the way of the merge.
    const auto withVersion = [](QVariantMap map) {
        map.insert("Version", 18);
        map.insert("EnvironmentId", ownId());
        return map;
    };
    // An empty map in a row means that the file does not exist, not that it is an empty file.
    if (!user.isEmpty())
        writeSettings(path("TARN.user"), withVersion(user));
    if (!shared.isEmpty())
        writeSettings(path("TARN.shared"), withVersion(shared));

    TestAccessor accessor(m_project.get());
    Answerer answerer;
    QVariantMap result = accessor.restoreSettings(nullptr);
    QVERIFY(answerer.questions.isEmpty());
    // take() checks the bookkeeping keys and removes them, so that what is left can be compared
    // with the row.
    QCOMPARE(result.take("Version").toInt(), 18);
    QCOMPARE(result.take("OriginalVersion").toInt(), 18);
    QCOMPARE(result.take("EnvironmentId").toByteArray(), ownId());
    QCOMPARE(result, expected);
    // The shared map as merged: upgraded only when there was a user map to merge it into.
    QVariantMap recorded = shared.isEmpty() ? QVariantMap() : withVersion(shared);
    if (!user.isEmpty() && !shared.isEmpty())
        recorded.insert("OriginalVersion", 18);
    QCOMPARE(m_project->property("SharedSettings").toMap(), recorded);
}

void tst_SettingsAccessor::recordsStickyKeysOnSave()
{
    // K is sticky and differs from the shared value. J is marked sticky as well, but equals the
    // shared 2, so it should drop out of the list when saved.
    writeSettings(path("TARN.user"),
                  {{"Version", 18}, {"K", 1}, {"J", 2}, {"UserStickyKeys", QStringList{"K", "J"}}});
    writeSettings(path("TARN.shared"),
                  {{"Version", 18}, {"K", 2}, {"J", 2}, {"S", 5},
                   {"M", QVariantMap{{"A", 1}, {"B", 1}}}});
    TestAccessor accessor(m_project.get());
    // Must come before the save: restoring stores the shared map with the project, and the save
    // compares against that map.
    QVERIFY(!accessor.restoreSettings(nullptr).isEmpty());

    // The project's own map carries no sticky lists; they are rebuilt.
    QVERIFY(accessor.saveSettings({{"K", 1}, {"J", 2}, {"M", QVariantMap{{"A", 2}, {"B", 1}}}},
                                  nullptr));
    const QVariantMap written = TestLib::readSettingsFile(path("TARN.user"));
    // K is 1 against 2 and stays listed; J is 2 on both sides and does not.
    QCOMPARE(written.value("UserStickyKeys").toStringList(), QStringList("K"));
    // Each nested map gets its own list: A differs, 2 against 1, and B is equal.
    QCOMPARE(written.value("M").toMap().value("UserStickyKeys").toStringList(), QStringList("A"));
    QVERIFY(!written.contains("S"));
}

// The version and id keys say where the user's map came from; neither is
// taken from the shared map nor recorded as sticky.
void tst_SettingsAccessor::leavesBookkeepingKeysAlone()
{
    const QVariantMap user{{"Version", 16}, {"OriginalVersion", 16}, {"EnvironmentId", ownId()},
                           {"K", 1}, {"M", QVariantMap{{"Version", 1}, {"EnvironmentId", "a"}}}};
    const QVariantMap shared{{"Version", 18}, {"OriginalVersion", 18},
                             {"EnvironmentId", FOREIGN_ID}, {"K", 2}, {"S", 3},
                             {"M", QVariantMap{{"Version", 2}, {"EnvironmentId", "b"}}}};
    // Only K changes. The nested "Version" and "EnvironmentId" differ as well but keep the user's
    // values, so the rule applies below the top level too.
    QVariantMap expected = user;
    expected.insert("K", 2);
    QCOMPARE(SettingsAccessor::overlaySharedSettings(user, shared), expected);
    // Without user settings the shared map comes through whole, its version and id included.
    QCOMPARE(SettingsAccessor::overlaySharedSettings(QVariantMap(), shared), shared);
    QCOMPARE(SettingsAccessor::overlaySharedSettings(user, QVariantMap()), user);

    const QVariantMap sticky = SettingsAccessor::withStickyKeys(user, shared);
    // "OriginalVersion", 16 against 18, does get listed. Only "Version" and "EnvironmentId" are
    // left out when differences are recorded.
    QCOMPARE(sticky.value("UserStickyKeys").toStringList(), QStringList({"K", "OriginalVersion"}));
    // The only differences inside M are a version and an id, so no list is created there.
    QVERIFY(!sticky.value("M").toMap().contains("UserStickyKeys"));
}

void tst_SettingsAccessor::asksAboutNewerSharedFile_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("expected");

    QTest::newRow("no") << QMessageBox::No << 1;
    QTest::newRow("escape") << QMessageBox::NoButton << 1;
    QTest::newRow("yes") << QMessageBox::Yes << 2;
}

void tst_SettingsAccessor::asksAboutNewerSharedFile()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, expected);

    // There is no id in the user file, so the question about a foreign environment does not come
    // up as well.
    writeSettings(path("TARN.user"), {{"Version", 18}, {"K", 1}});
    writeSettings(path("TARN.shared"), {{"Version", 19}, {"K", 2}});
    TestAccessor accessor(m_project.get());
    Answerer answerer({answer});
    const QVariantMap result = accessor.restoreSettings(nullptr);

    QCOMPARE(answerer.titles(), QStringList("Unsupported Shared Settings File"));
    const SettingsQuestion &q = answerer.questions.first();
    QCOMPARE(q.icon, QMessageBox::Question);
    QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(q.defaultButton, QMessageBox::No);
    QCOMPARE(q.escapeButton, QMessageBox::No);
    // K shows whose value won: 1 is the user's, 2 comes from the shared file after Yes.
    QCOMPARE(result.value("K").toInt(), expected);
    QVERIFY(accessor.log.isEmpty());
    // Taken as a map of the current version, so that it is merged without upgrading.
    const QVariantMap recorded = m_project->property("SharedSettings").toMap();
    // After No, nothing usable is stored with the project, so the version is an invalid QVariant.
    // After Yes, the file's 19 is replaced by 18.
    QCOMPARE(recorded.value("Version"), expected == 2 ? QVariant(18) : QVariant());
}

// 64 levels are accepted and 80000 refused. Version 9 repeats both cases with a map that would
// have to go through the upgraders.
void tst_SettingsAccessor::refusesTooDeepSharedFile_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("refused");

    QTest::newRow("at-the-limit") << 64 << 18 << false;
    QTest::newRow("at-the-limit-upgraded") << 64 << 9 << false;
    // Crashed on open, in the upgraders' walks or in freeing the tree.
    QTest::newRow("80000-deep") << 80000 << 18 << true;
    QTest::newRow("80000-deep-upgraded") << 80000 << 9 << true;
}

void tst_SettingsAccessor::refusesTooDeepSharedFile()
{
    QFETCH(int, depth);
    QFETCH(int, version);
    QFETCH(bool, refused);

    // The user's own tree as deep as the limit, with another leaf.
    writeSettings(path("TARN.user"), {{"Version", 18}, {"EnvironmentId", ownId()}, {"K", 1},
                                      {"Deep", TestLib::nestedSettingsMap(64, 0)}});
    QFile shared(path("TARN.shared"));
    QVERIFY(shared.open(QIODevice::WriteOnly));
    shared.write(TestLib::nestedSettingsDocument(depth, version));
    shared.close();

    const QString error = QString("%1:5: Values are nested deeper than 64 levels.")
                              .arg(path("TARN.shared"));
    // Only the refused rows print the warning, and announcing it in the others would fail them.
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Error reading " + error));
    // The real upgraders are used here, because they walk the nested values, which the recording
    // ones do not.
    Internal::UserFileAccessor accessor(m_project.get());
    Answerer answerer;
    const QVariantMap result = accessor.restoreSettings(nullptr);

    QCOMPARE(result.value("K").toInt(), 1);
    QVariantMap innermost;
    QCOMPARE(TestLib::nestedSettingsDepth(result.value("Deep").toMap(), &innermost), 64);
    // The leaf tells which tree is in the result: 0 is the user's own, 1 means that the shared
    // tree was merged down to the last level.
    QCOMPARE(innermost.value("Leaf").toInt(), refused ? 0 : 1);
    if (refused) {
        QCOMPARE(answerer.titles(), QStringList("Cannot Read Shared Settings File"));
        const SettingsQuestion &q = answerer.questions.first();
        QCOMPARE(q.icon, QMessageBox::Warning);
        QCOMPARE(q.buttons, QMessageBox::Ok);
        QVERIFY2(q.text.contains(error.toHtmlEscaped()), qPrintable(q.text));
        // The refused map must not be stored with the project, where the next save would compare
        // against it.
        QVERIFY(m_project->property("SharedSettings").toMap().isEmpty());
    } else {
        QVERIFY(answerer.questions.isEmpty());
    }
}

void tst_SettingsAccessor::refusesHostileFiles_data()
{
    TestLib::addHostileFileRows();
}

// A clone's shared file, or its user file, can be any of these: each is
// refused without waiting, the shared one with the reason shown.
void tst_SettingsAccessor::refusesHostileFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    const qint64 limit = Utils::PersistentSettingsReader::maxFileSize;
    writeSettings(path("TARN.user"), {{"Version", 18}, {"EnvironmentId", ownId()}, {"K", 1}});
    {
        // The maker lives only in this block and is gone before the file is removed and the same
        // kind is tried as the user file.
        TestLib::HostileFileMaker maker(kind, path("TARN.shared"), limit + 1);
        QVERIFY(maker.ok());
        Internal::UserFileAccessor accessor(m_project.get());
        Answerer answerer;
        // A shared file that cannot be read must not cost the user their own settings.
        QCOMPARE(accessor.restoreSettings(nullptr).value("K").toInt(), 1);
        QCOMPARE(answerer.titles(), QStringList("Cannot Read Shared Settings File"));
        const QString text = answerer.questions.first().text;
        // The sparse file is refused for its size and the others for not being regular files. No
        // particular wording is asked of the growing one.
        if (kind == TestLib::HostileFile::Sparse) {
            QVERIFY2(text.contains(QString("Cannot read %1: it is larger than %2 bytes")
                                       .arg(path("TARN.shared")).arg(limit)), qPrintable(text));
        } else if (kind != TestLib::HostileFile::Growing) {
            QVERIFY2(text.contains(QString("Cannot open %1 for reading: it is not a regular file")
                                       .arg(path("TARN.shared"))), qPrintable(text));
        }
    }
    QVERIFY(QFile::remove(path("TARN.shared")));
    QVERIFY(QFile::remove(path("TARN.user")));

    TestLib::HostileFileMaker maker(kind, path("TARN.user"), limit + 1);
    QVERIFY(maker.ok());
    Internal::UserFileAccessor accessor(m_project.get());
    Answerer answerer;
    // K was the key of the deleted user file. The hostile file in its place must not yield
    // settings.
    QVERIFY(!accessor.restoreSettings(nullptr).contains("K"));
}

void tst_SettingsAccessor::walksDeepMapsFromMemory()
{
    // Trees deeper than any file can hold: the walks stop at the file's limit.
    const int depth = 20000;
    // K is repeated on the nested levels with a different value on each side, so the checks can
    // see that the merge goes below the top level.
    const QVariantMap user = TestLib::nestedSettingsMap(depth, 0, {{"K", 1}});
    const QVariantMap shared = TestLib::nestedSettingsMap(depth, 1, {{"K", 2}});
    QVariantMap merged;
    QVariantMap sticky;
    // Recursion through all 20000 levels would overflow the small stack, so both calls return only
    // if the walk is bounded.
    TestLib::runOnSmallStack([&] {
        merged = SettingsAccessor::overlaySharedSettings(user, shared);
        sticky = SettingsAccessor::withStickyKeys(user, shared);
    });
    QCOMPARE(merged.value("K").toInt(), 2);
    QCOMPARE(merged.value("M").toMap().value("K").toInt(), 2);
    QCOMPARE(sticky.value("UserStickyKeys").toStringList(), QStringList("K"));
    // Stopping the walk must not cut the tree: the result is as deep as the input.
    QCOMPARE(TestLib::nestedSettingsDepth(merged), depth);
    QCOMPARE(TestLib::nestedSettingsDepth(sticky), depth);
}

// The value becomes a suffix with one leading dot, added only if it is missing. Characters other
// than letters, digits, "-", "_" and "." turn into underscores.
void tst_SettingsAccessor::suffixFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("unset") << QByteArray() << ".user";
    QTest::newRow("plain") << QByteArray("mine") << ".mine";
    QTest::newRow("blank") << QByteArray("my ext") << ".my_ext";
    QTest::newRow("with dot") << QByteArray(".user") << ".user";
    QTest::newRow("allowed characters") << QByteArray("a-B_9.x") << ".a-B_9.x";
    // Three unusable characters give three underscores, not an empty suffix or the default.
    QTest::newRow("only unusable") << QByteArray("/ *") << ".___";
}

void tst_SettingsAccessor::suffixFromEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, suffix);
    QCOMPARE(SettingsAccessor::fileSuffixFromEnvironment(value, ".user"), suffix);
}

// Turns an absolute path into one that can be appended to the shared folder.
void tst_SettingsAccessor::pathBelowSharedDir_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("below");

    // The leading slashes and the one after the server name are dropped, so "//server/share/p"
    // becomes "servershare/p".
    QTest::newRow("network path") << "//server/share/p" << "servershare/p";
    // Of the server name only letters and digits remain: "my-server.x" becomes "myserverx", and
    // "p" follows directly.
    QTest::newRow("network path, odd server name") << "//my-server.x/p" << "myserverxp";
    QTest::newRow("network path, digits and non-ASCII")
            << QString::fromUtf8("//srv-01.\u00e9t\u00e9/p") << QString::fromUtf8("srv01\u00e9t\u00e9p");
    // The colon goes and the drive letter is made upper case. A drive with nothing after it, in
    // the next row, is left unchanged.
    QTest::newRow("drive") << "c:/work/p" << "C/work/p";
    QTest::newRow("bare drive") << "c:/" << "c:/";
    QTest::newRow("unix path") << "/home/p" << "home/p";
}

void tst_SettingsAccessor::pathBelowSharedDir()
{
    QFETCH(QString, path);
    QFETCH(QString, below);
    QCOMPARE(SettingsAccessor::pathBelowSharedDir(path), below);
}

void tst_SettingsAccessor::sharedUserFileDirWarnings()
{
    writeSettings(path("afile"), {{"a", 1}});
    // The link's target is never created, so the path exists as a link only.
    QVERIFY(QFile::link(path("nowhere"), path("dangling")));
    const QString nested = path("new/dir");
    const QString uncreatable = path("afile/sub");
    struct Row { QString value; QString result; QString warning; };
    // The order counts: the first row creates "new/dir" and the second finds it there. "afile/sub"
    // cannot be created because "afile" is a plain file.
    const QList<Row> rows{
        {nested, nested, QString()},
        {nested, nested, QString()},  // now existing
        {path("dangling"), path("dangling"), QString()},  // a link is taken as it is
        {path("afile"), QString(),
         "ORB_USER_FILE_PATH=" + QDir::toNativeSeparators(path("afile")) + " points to an existing file"},
        {uncreatable, QString(), "Cannot create: " + QDir::toNativeSeparators(uncreatable)},
    };
    for (const Row &row : rows) {
        TestLib::MessageLog log;
        qputenv("ORB_USER_FILE_PATH", QFile::encodeName(row.value));
        const QString result = determineSharedUserFileDir();
        // Unset before the checks, so that a failed one, which returns at once, does not leave the
        // variable behind for later tests.
        qunsetenv("ORB_USER_FILE_PATH");
        QCOMPARE(result, row.result);
        QCOMPARE(log.warnings(), row.warning.isEmpty() ? QStringList() : QStringList(row.warning));
    }
    QVERIFY(QFileInfo(nested).isDir());
    QCOMPARE(determineSharedUserFileDir(), QString());
}

void tst_SettingsAccessor::listsCandidates()
{
    for (const char *name : {"TARN.user.2.8", "TARN.user", "TARN.user.3.3-pre2",
                                "TARN.user-old", "TARN.shared", "OTHER.user", "TARN"})
        writeSettings(path(name), {{"a", 1}});

    TestAccessor accessor(m_project.get());
    const Utils::FileNameList candidates = accessor.candidateFiles(".user");
    QStringList names;
    for (const Utils::FileName &file : candidates)
        names << file.toString();
    // takeFirst() must not be called on an empty list, so this stops the test first.
    QVERIFY(!names.isEmpty());
    // The plain user file comes first, whatever order the folder lists its files in.
    QCOMPARE(names.takeFirst(), path("TARN.user"));

    QStringList listed;  // the file system's own order
    for (const QFileInfo &fi : QDir(m_dir->path()).entryInfoList(
             {"TARN.user*"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (fi.fileName() != "TARN.user")
            listed << fi.absoluteFilePath();
    }
    // The rest keeps the folder's own order, so the expected list is read from the same folder
    // without sorting.
    QCOMPARE(names, listed);
    // The version backups of 2.8 and 3.3-pre2 and the stray "TARN.user-old". The shared file, the
    // other project's and the project file are left out.
    QCOMPARE(names.size(), 3);
}

// Each decoy is a name that the project's name would match if it were used as a wildcard pattern.
// The last row instead needs hidden files to be listed.
void tst_SettingsAccessor::findsUserFileOfAnyProjectName_data()
{
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("decoy");  // a name the project's own pattern must not take

    QTest::newRow("brackets") << "TARN[1]" << "TARN1.user";
    QTest::newRow("star") << "a*b" << "axyb.user";
    QTest::newRow("question mark") << "T?RN" << "TARN.user";
    // In C++ source this is T\[RN. As a pattern the backslash would escape the bracket and match
    // "T[RN.user" instead of the project's own file.
    QTest::newRow("backslash") << "T\\[RN" << "T[RN.user";
    QTest::newRow("hidden") << ".TARN" << "TARN.user";
}

// Names come from a repository: the characters of a wildcard in them are
// plain characters, or the user file is never found and the next save
// replaces it.
void tst_SettingsAccessor::findsUserFileOfAnyProjectName()
{
    QFETCH(QString, projectFile);
    QFETCH(QString, decoy);

    writeSettings(path(projectFile + ".user"), settings(18, ownId(), "own"));
    writeSettings(path(projectFile + ".user.3.3-pre2"), settings(17, ownId(), "backup"));
    writeSettings(path(decoy), settings(18, ownId(), "decoy"));
    TestLib::FakeProject project("P", {}, path(projectFile));
    TestAccessor accessor(&project);

    QStringList names;
    for (const Utils::FileName &file : accessor.candidateFiles(".user"))
        names << file.toString();
    // The exact list shows that both own files were found and the decoy was not.
    QCOMPARE(names, QStringList({path(projectFile + ".user"),
                                 path(projectFile + ".user.3.3-pre2")}));
    Answerer answerer;
    QCOMPARE(accessor.restoreSettings(nullptr).value("Marker").toString(), QString("own"));
    QVERIFY(answerer.questions.isEmpty());
}

void tst_SettingsAccessor::userFileAccessorKeepsOldestVersionKey()
{
    // The oldest key wins over "Version".
    writeSettings(path("TARN.user"), {{"ProjectExplorer.Project.Updater.FileVersion", 18},
                                      {"Version", 3}, {"EnvironmentId", ownId()}, {"K", 1}});
    Internal::UserFileAccessor accessor(m_project.get());
    QCOMPARE(accessor.settingsFilePath().toString(), path("TARN.user"));
    QCOMPARE(accessor.firstVersion(), 1);
    QCOMPARE(accessor.currentVersion(), 18);
    Answerer answerer;
    // The two keys disagree, 18 against 3. "OriginalVersion" becomes 18 and not 3, which shows
    // which one was used.
    const QVariantMap restored = accessor.restoreSettings(nullptr);
    QVERIFY(answerer.questions.isEmpty());
    QCOMPARE(restored.value("K").toInt(), 1);
    QCOMPARE(restored.value("OriginalVersion").toInt(), 18);
    // The old key is for the file only and is taken out of the map handed to the project.
    QVERIFY(!restored.contains("ProjectExplorer.Project.Updater.FileVersion"));

    QVERIFY(accessor.saveSettings({{"K", 2}}, nullptr));
    const QVariantMap written = TestLib::readSettingsFile(path("TARN.user"));
    // Saving writes the version under both keys again.
    QCOMPARE(written.value("ProjectExplorer.Project.Updater.FileVersion").toInt(), 18);
    QCOMPARE(written.value("Version").toInt(), 18);
    QCOMPARE(written.value("EnvironmentId").toByteArray(), ownId());
    // No backup appears, because the file counts as version 18 with the own id. Judged by its
    // "Version" of 3, it would have got one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList("TARN.user"));
}

QTEST_MAIN(tst_SettingsAccessor)

#include "tst_settingsaccessor.moc"
