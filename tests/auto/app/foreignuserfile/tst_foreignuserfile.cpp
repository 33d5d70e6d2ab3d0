// A project whose .user file another installation (or another settings path)
// wrote: the question about it must not hold up the start-up.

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

const char foreignId[] = "{0badc0de-0000-4000-8000-000000000001}";
const char pluginSettingsKey[] = "ProjectExplorer.Project.PluginSettings";

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A Tarn project and a current .user file from elsewhere that names one value.
bool writeProjectWithForeignUserFile(const QString &folder)
{
    const QByteArray tarn = "let hello ! : Executable {\n"
                            "    .sources += [ ./main.cpp ]\n"
                            "}\n";
    if (!QDir().mkpath(folder) || !writeFile(folder + "/TARN", tarn)
            || !writeFile(folder + "/main.cpp", "int main()\n{\n    return 0;\n}\n")) {
        return false;
    }
    QVariantMap user;
    user.insert("Version", 18);
    user.insert("ProjectExplorer.Project.Updater.FileVersion", 18);
    user.insert("EnvironmentId", QByteArray(foreignId));
    user.insert(pluginSettingsKey, QVariantMap{{"Test.Origin", "foreign"}});
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(folder + "/TARN.user"),
                                           "OrbelinProject");
    return writer.save(user, nullptr);
}

QMessageBox *shownQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle().startsWith("Settings File for"))
            return box;
    }
    return nullptr;
}

} // namespace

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

void tst_ForeignUserFile::startUpReachesTheWindowBeforeTheQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("origin");

    QTest::newRow("yes-keeps-the-file") << int(QMessageBox::Yes) << "foreign";
    QTest::newRow("no-drops-it") << int(QMessageBox::No) << "";
    QTest::newRow("escape-drops-it") << int(QMessageBox::NoButton) << "";
}

void tst_ForeignUserFile::startUpReachesTheWindowBeforeTheQuestion()
{
    QFETCH(int, answer);
    QFETCH(QString, origin);

    const QString folder = m_root.filePath(QTest::currentDataTag());
    QVERIFY(writeProjectWithForeignUserFile(folder + "/hello"));
    bool windowUpAtStartUpEnd = false;
    bool windowUpWhenAsked = false;
    QString text;
    QString defaultButton;
    QString originBefore = "unread";
    QString originAfter = "unread";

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
                originBefore = projectOrigin();
                auto poll = new QTimer(qApp);
                QObject::connect(poll, &QTimer::timeout, qApp, [&, poll] {
                    QMessageBox *box = shownQuestion();
                    if (!box)
                        return;
                    poll->stop();
                    windowUpWhenAsked = Core::ICore::mainWindow()->isVisible();
                    text = box->text();
                    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                    if (answer == QMessageBox::NoButton)
                        QTest::keyClick(box, Qt::Key_Escape);
                    else
                        box->button(QMessageBox::StandardButton(answer))->click();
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
    QVERIFY2(text.contains("No .user settings file created by this instance"), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(folder + "/hello/TARN.user")), qPrintable(text));
    QCOMPARE(defaultButton, QApplication::translate("QPlatformTheme", "&No"));
    QCOMPARE(originAfter, origin);
}

QTEST_APPLESS_MAIN(tst_ForeignUserFile)

#include "tst_foreignuserfile.moc"
