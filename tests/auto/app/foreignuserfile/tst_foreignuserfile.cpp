// A project whose .user file another installation (or another settings path)
// wrote, or whose .shared file is newer than this version reads: the question
// about it must not hold up the start-up.

#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>
#include <projectexplorer/project.h>
#include <projectexplorer/sessionmanager.h>

#include <utils/persistentsettings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Written as the EnvironmentId of the .user file, so that the file appears to come from another
// installation than the one under test.
const char foreignId[] = "{0badc0de-0000-4000-8000-000000000001}";
const char pluginSettingsKey[] = "ProjectExplorer.Project.PluginSettings";

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool writeSettingsFile(const QString &path, int version, const QByteArray &environmentId,
                       const QString &origin)
{
    QVariantMap map;
    map.insert("Version", version);
    map.insert("ProjectExplorer.Project.Updater.FileVersion", version);
    if (!environmentId.isEmpty())
        map.insert("EnvironmentId", environmentId);
    map.insert(pluginSettingsKey, QVariantMap{{"Test.Origin", origin}});
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(path), "OrbelinProject");
    return writer.save(map, nullptr);
}

// A Tarn project with either a current .user file from elsewhere or a .shared
// file of a newer version, each naming where it came from.
bool writeProject(const QString &folder, const QString &doubtfulFile)
{
    const QByteArray tarn = "let hello ! : Executable {\n"
                            "    .sources += [ ./main.cpp ]\n"
                            "}\n";
    // The operands run from left to right, so the folder exists before the files are written into
    // it.
    if (!QDir().mkpath(folder) || !writeFile(folder + "/TARN", tarn)
            || !writeFile(folder + "/main.cpp", "int main()\n{\n    return 0;\n}\n")) {
        return false;
    }
    if (doubtfulFile == "user")
        return writeSettingsFile(folder + "/TARN.user", 18, foreignId, "foreign");
    return writeSettingsFile(folder + "/TARN.shared", 19, QByteArray(), "shared");
}

// Compares just the start of the title, because the one for a foreign .user file goes on after
// "Settings File for". Returns null while no such box is visible, which lets the caller poll.
QMessageBox *shownQuestion(const QString &title)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle().startsWith(title))
            return box;
    }
    return nullptr;
}

} // namespace

// Opens a project with a doubtful settings file from the command line, once per data row. The slot
// looks at the window and the project before the question, answers it, and checks which settings
// the project ends up with.
class tst_ForeignUserFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpReachesTheWindowBeforeTheQuestion_data();
    void startUpReachesTheWindowBeforeTheQuestion();

private:
    QTemporaryDir m_root;
};

void tst_ForeignUserFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// The answer NoButton stands for pressing Escape instead of a button. The last column is the
// origin the project must report afterwards; it is empty where the doubtful file must not be used.
void tst_ForeignUserFile::startUpReachesTheWindowBeforeTheQuestion_data()
{
    QTest::addColumn<QString>("doubtfulFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("origin");

    const QString foreign = "Settings File for";
    const QString foreignText = "No .user settings file created by this instance";
    const QString newer = "Unsupported Shared Settings File";
    const QString newerText = "The version of your .shared file is not supported";
    QTest::newRow("foreign-user-yes-keeps-it")
            << "user" << foreign << foreignText << int(QMessageBox::Yes) << "foreign";
    QTest::newRow("foreign-user-no-drops-it")
            << "user" << foreign << foreignText << int(QMessageBox::No) << "";
    QTest::newRow("foreign-user-escape-drops-it")
            << "user" << foreign << foreignText << int(QMessageBox::NoButton) << "";
    QTest::newRow("newer-shared-yes-reads-it")
            << "shared" << newer << newerText << int(QMessageBox::Yes) << "shared";
    QTest::newRow("newer-shared-no-leaves-it")
            << "shared" << newer << newerText << int(QMessageBox::No) << "";
}

void tst_ForeignUserFile::startUpReachesTheWindowBeforeTheQuestion()
{
    QFETCH(QString, doubtfulFile);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(QString, origin);

    // Each row gets a folder named after its tag, so no row finds settings or an answer left by
    // the one before.
    const QString folder = m_root.filePath(QTest::currentDataTag());
    QVERIFY(writeProject(folder + "/hello", doubtfulFile));
    bool windowUpAtStartUpEnd = false;
    bool windowUpWhenAsked = false;
    QString shownText;
    QString defaultButton;
    // "unread" differs from every expected origin, so a lambda that never ran fails the
    // comparison.
    QString originBefore = "unread";
    QString originAfter = "unread";

    // With any number of projects but one the result is a text such as "0 projects". That matches
    // no expected origin and shows in the failure message what went wrong.
    const auto projectOrigin = [] {
        const QList<ProjectExplorer::Project *> projects
                = ProjectExplorer::SessionManager::projects();
        return projects.size() == 1
                ? projects.first()->pluginSettings().value("Test.Origin").toString()
                : QString("%1 projects").arg(projects.size());
    };

    // A fresh settings path: this start is another installation's.
    const int exitCode = TestLib::runVortaneWith(
        "tst_foreignuserfile",
        {"-settingspath", folder + "/settings", folder + "/hello/TARN"}, [&] {
            TestLib::afterStartUp(0, [&] {
                // Reached only while nobody has answered yet.
                windowUpAtStartUpEnd = Core::ICore::mainWindow()->isVisible();
                // Read before the poll starts, and so before this test can have answered the
                // question.
                originBefore = projectOrigin();
                auto poll = new QTimer(qApp);
                // The pointer poll is captured by value, as the local variable is gone when the
                // timer first fires. The other captures belong to the test slot, which is still
                // waiting in runVortaneWith.
                QObject::connect(poll, &QTimer::timeout, qApp, [&, poll] {
                    QMessageBox *box = shownQuestion(title);
                    if (!box)
                        return;
                    // Stopped before the answer is given, so that a later tick cannot answer a
                    // second time.
                    poll->stop();
                    windowUpWhenAsked = Core::ICore::mainWindow()->isVisible();
                    shownText = box->text();
                    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                    // Escape goes through the box's own key handling; the other rows click the
                    // real button. Both give the answer as a user would.
                    if (answer == QMessageBox::NoButton)
                        QTest::keyClick(box, Qt::Key_Escape);
                    else
                        box->button(QMessageBox::StandardButton(answer))->click();
                    // The origin is read one turn of the event loop later, when the click and the
                    // code that follows it have returned.
                    QTimer::singleShot(0, qApp, [&] {
                        originAfter = projectOrigin();
                        QCoreApplication::exit(0);
                    });
                });
                poll->start(20);
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QVERIFY(windowUpAtStartUpEnd);
    QVERIFY(windowUpWhenAsked);
    // Until the answer the project goes on as "No" would have it.
    QCOMPARE(originBefore, QString());
    QVERIFY2(shownText.contains(text), qPrintable(shownText));
    if (doubtfulFile == "user") {
        QVERIFY2(shownText.contains(QDir::toNativeSeparators(folder + "/hello/TARN.user")),
                 qPrintable(shownText));
    }
    // The button text comes from Qt's platform theme and may be translated, so the expected text
    // passes through the same translation.
    QCOMPARE(defaultButton, QApplication::translate("QPlatformTheme", "&No"));
    // For example, "Yes" to the foreign .user file must give "foreign", while "No" and Escape must
    // leave the origin empty.
    QCOMPARE(originAfter, origin);
}

QTEST_APPLESS_MAIN(tst_ForeignUserFile)

#include "tst_foreignuserfile.moc"
