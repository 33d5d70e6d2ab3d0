#include <core/fileutils.h>

#include <utils/consoleprocess.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace Core;

// A folder name that a shell would split, unquote and run commands from.
static const char kHostileName[] = "dir with 'single' \"double\" ; touch PWNED $(touch PWNED2)";

class tst_CoreFileUtils : public QObject
{
    Q_OBJECT

public slots:
    void recordUrl(const QUrl &url) { m_openedUrls.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openTerminalStartsInFolder_data();
    void openTerminalStartsInFolder();
    void showInGraphicalShellOpensFolder_data();
    void showInGraphicalShellOpensFolder();
    void actionTexts();

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_script;
    QList<QUrl> m_openedUrls;
};

void tst_CoreFileUtils::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.filePath(QString::fromUtf8(kHostileName));
    QVERIFY(QDir().mkpath(m_folder));
    QFile file(m_folder + "/file.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The fake terminal reports its working folder and argument count.
    m_script = m_dir.filePath("fake-terminal");
    QFile script(m_script);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "{ pwd -P; echo \"$#\"; } > \"$NB_TERMINAL_OUT.tmp\"\n"
                 "mv \"$NB_TERMINAL_OUT.tmp\" \"$NB_TERMINAL_OUT\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QDesktopServices::setUrlHandler("file", this, "recordUrl");
}

void tst_CoreFileUtils::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
    Utils::ConsoleProcess::setTerminalEmulator(QString());
    qunsetenv("TERMINAL");
}

void tst_CoreFileUtils::openTerminalStartsInFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("path");

    const QString quoted = "'" + m_dir.filePath("fake-terminal") + "'";
    QTest::newRow("setting-directory") << quoted << QString() << QString();
    QTest::newRow("setting-file") << quoted << QString() << "/file.txt";
    QTest::newRow("setting-execute-option-dropped") << quoted + " -e" << QString() << QString();
    QTest::newRow("environment") << QString() << m_dir.filePath("fake-terminal") << QString();
}

void tst_CoreFileUtils::openTerminalStartsInFolder()
{
    QFETCH(QString, setting);
    QFETCH(QString, environment);
    QFETCH(QString, path);

    const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".out");
    qputenv("NB_TERMINAL_OUT", QFile::encodeName(out));
    Utils::ConsoleProcess::setTerminalEmulator(setting);
    if (environment.isEmpty())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", QFile::encodeName(environment));

    FileUtils::openTerminal(m_folder + path);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(result.readAll()).split('\n');
    QCOMPARE(lines.value(0), QFileInfo(m_folder).canonicalFilePath());
    QCOMPARE(lines.value(1), QString("0"));
    QVERIFY(!QFile::exists(m_dir.filePath("PWNED")));
    QVERIFY(!QFile::exists(m_dir.filePath("PWNED2")));
    QVERIFY(!QFile::exists(m_folder + "/PWNED"));
    QVERIFY(!QFile::exists(m_folder + "/PWNED2"));
}

void tst_CoreFileUtils::showInGraphicalShellOpensFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("directory") << QString();
    QTest::newRow("file") << "/file.txt";
}

void tst_CoreFileUtils::showInGraphicalShellOpensFolder()
{
    QFETCH(QString, path);
    m_openedUrls.clear();
    FileUtils::showInGraphicalShell(nullptr, m_folder + path);
    QCOMPARE(m_openedUrls.size(), 1);
    QCOMPARE(m_openedUrls.first().toLocalFile(), m_folder);
}

void tst_CoreFileUtils::actionTexts()
{
    QCOMPARE(FileUtils::msgGraphicalShellAction(), QString("Show in Explorer"));
    QCOMPARE(FileUtils::msgTerminalAction(), QString("Open Command Prompt Here"));
    QCOMPARE(FileUtils::msgFindInDirectory(), QString("Find in This Directory..."));
}

QTEST_MAIN(tst_CoreFileUtils)

#include "tst_corefileutils.moc"
