/*
 * Checks where the settings accessor places, looks for and saves a project's user file once a
 * shared folder is named in the environment. main() puts that folder inside a temporary directory
 * that lasts for the whole run, while init() gives each test a new project directory and works out
 * its matching path below the shared folder. The tests then write settings files at either place
 * and compare what the accessor lists, restores or saves.
 */
#include <projectexplorer/settingsaccessor.h>
#include <projectexplorer/userfileaccessor.h>

#include <testlib/fakeproject.h>
#include <testlib/settingsfile.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

// User files below "ORB_USER_FILE_PATH"; the variable is read once per run,
// so main() sets it before anything else.
namespace {

// The static is built on the first call, which main() makes before the application object exists,
// and lasts until the process ends, so the tests share one folder.
QTemporaryDir *root()
{
    static QTemporaryDir dir;
    return &dir;
}

QString userFileDir()
{
    return root()->path() + "/userfiles";
}

void writeSettings(const QString &path, const QVariantMap &map)
{
    // QVERIFY returns from this helper only; the calling test goes on after a failed write.
    QVERIFY(TestLib::writeSettingsFile(path, map));
}

QVariantMap settings(int version, const QString &marker)
{
    return {{"Version", version}, {"EnvironmentId", SettingsAccessor::thisEnvironmentId()},
            {"Marker", marker}};
}

} // namespace

class tst_UserFileDir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placesUserFileBelowSharedDir();
    void searchesSharedDirFirst();
    void oldFileBesideProjectIsABackup();

private:
    std::unique_ptr<QTemporaryDir> m_projectDir;
    std::unique_ptr<TestLib::FakeProject> m_project;
    QString m_mirror;  // the project folder's place below the shared folder
};

void tst_UserFileDir::init()
{
    m_projectDir.reset(new QTemporaryDir);
    QVERIFY(m_projectDir->isValid());
    m_project.reset(new TestLib::FakeProject("TARN", {}, m_projectDir->path() + "/TARN"));
    // The plain joining below needs an absolute path: "/r/userfiles" and "/tmp/x" give
    // "/r/userfiles/tmp/x".
    QVERIFY(m_projectDir->path().startsWith('/'));
    m_mirror = userFileDir() + m_projectDir->path();
}

void tst_UserFileDir::cleanup()
{
    m_project.reset();
    m_projectDir.reset();
}

void tst_UserFileDir::placesUserFileBelowSharedDir()
{
    QCOMPARE(SettingsAccessor::sharedUserFileDir(), userFileDir());
    QVERIFY(QFileInfo(userFileDir()).isDir());
    Internal::UserFileAccessor accessor(m_project.get());
    // "/tmp/x/TARN" loses its leading "/" below the shared folder.
    QCOMPARE(accessor.settingsFilePath().toString(), m_mirror + "/TARN.user");
    QCOMPARE(accessor.sharedFilePath().toString(), m_projectDir->path() + "/TARN.shared");
}

void tst_UserFileDir::searchesSharedDirFirst()
{
    const QString project = m_projectDir->path();
    writeSettings(project + "/TARN.user", settings(18, "project"));
    writeSettings(project + "/TARN.user.3.3-pre2", settings(17, "project backup"));
    writeSettings(m_mirror + "/TARN.user", settings(18, "mirror"));
    writeSettings(m_mirror + "/TARN.user.2.8", settings(13, "mirror backup"));

    Internal::UserFileAccessor accessor(m_project.get());
    QStringList names;
    for (const Utils::FileName &file : accessor.candidateFiles(".user"))
        names << file.toString();
    // The order does not follow the versions: the version 13 backup below the shared folder comes
    // before the version 17 one beside the project.
    QCOMPARE(names, QStringList({project + "/TARN.user", m_mirror + "/TARN.user",
                                 m_mirror + "/TARN.user.2.8", project + "/TARN.user.3.3-pre2"}));
}

void tst_UserFileDir::oldFileBesideProjectIsABackup()
{
    const QString besideProject = m_projectDir->path() + "/TARN.user";
    writeSettings(besideProject, settings(17, "beside"));
    QStringList titles;
    // Answers in place of a message box, so that the test runs unattended, and records the title
    // of each question.
    const SettingsAnswerer previous = SettingsAccessor::setAnswerer(
            [&titles](QWidget *, const SettingsQuestion &q) {
        titles << q.title;
        return QMessageBox::Ok;
    });
    {
        Internal::UserFileAccessor accessor(m_project.get());
        const QVariantMap restored = accessor.restoreSettings(nullptr);
        QCOMPARE(titles, QStringList("Using Old Settings"));
        QCOMPARE(restored.value("Marker").toString(), QString("beside"));
        QVERIFY(accessor.saveSettings({{"Marker", "saved"}}, nullptr));
    }
    SettingsAccessor::setAnswerer(previous);
    // Saving must leave the old file as it was; the new settings go to the mirrored place, where
    // this test has written nothing itself.
    QCOMPARE(TestLib::readSettingsFile(besideProject), settings(17, "beside"));
    QCOMPARE(TestLib::readSettingsFile(m_mirror + "/TARN.user").value("Marker").toString(), QString("saved"));
}

int main(int argc, char *argv[])
{
    qputenv("ORB_USER_FILE_PATH", QFile::encodeName(userFileDir()));
    QApplication app(argc, argv);
    tst_UserFileDir test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userfiledir.moc"
