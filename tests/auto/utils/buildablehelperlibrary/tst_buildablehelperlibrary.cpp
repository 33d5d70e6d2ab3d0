/*
 * Runs BuildableHelperLibrary against small shell scripts that pose as qmake or qtchooser, and
 * checks how it learns a Qt version, which qmake it picks from PATH and how it follows a qtchooser
 * link. writeScript() and fakeQmake() put the scripts into one temporary folder, and
 * environmentWithPath() makes a PATH of chosen entries, so a qmake installed on the machine does
 * not matter, except to systemQmake(). Warnings are part of the expected behaviour, so a message
 * handler catches them around the calls that should give them.
 */
#include <utils/buildablehelperlibrary.h>
#include <utils/buildablehelperlibrary_p.h>
#include <utils/environment.h>
#include <utils/hostosinfo.h>

#include <QtTest>

#include <testlib/requiretool.h>

using namespace Utils;

static QStringList s_warnings;

static void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        s_warnings << message;
}

class tst_BuildableHelperLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qtVersionForQMake_data();
    void qtVersionForQMake();
    void cannotStart();
    void findQmakeInPath_data();
    void findQmakeInPath();
    void qtChooserLink();
    void systemQmake();

private:
    QString writeScript(const QString &path, const QByteArray &body);
    QString fakeQmake(const QString &path, const QByteArray &qtVersion);
    static Environment environmentWithPath(const QStringList &entries);

    // Shared by all tests until the object is destroyed, so scripts need paths that do not clash.
    QTemporaryDir m_dir;
};

void tst_BuildableHelperLibrary::initTestCase()
{
    // A skip here ends the run of all test functions, not of this one alone.
    if (!HostOsInfo::isAnyUnixHost())
        QSKIP("The fake qmakes are shell scripts.");
    QVERIFY(m_dir.isValid());
    // Low, so that the hanging script is given up soon. systemQmake() raises the limit for a real
    // program.
    Internal::setQtVersionTimeout(500);
}

QString tst_BuildableHelperLibrary::writeScript(const QString &path, const QByteArray &body)
{
    const QString fullPath = m_dir.filePath(path);
    QDir().mkpath(QFileInfo(fullPath).absolutePath());
    QFile file(fullPath);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body + "\n");
    // The body has to be written out before the script runs, and Linux refuses to execute a file
    // that is still open for writing.
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return fullPath;
}

// An empty version makes a qmake that no Qt version can be learnt from.
QString tst_BuildableHelperLibrary::fakeQmake(const QString &path, const QByteArray &qtVersion)
{
    return writeScript(path, qtVersion.isEmpty()
                                 ? QByteArray("echo 'QMake version 1.07a'")
                                 : "printf 'QMake version 3.1\\nUsing Qt version " + qtVersion
                                       + " in /opt/qt/lib\\n'");
}

Environment tst_BuildableHelperLibrary::environmentWithPath(const QStringList &entries)
{
    Environment environment;
    // The colon is the separator of PATH on Unix, the one kind of host these tests run on.
    environment.set("PATH", entries.join(':'));
    return environment;
}

void tst_BuildableHelperLibrary::qtVersionForQMake_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("warning"); // %1: the qmake's path

    // The colon in C:/ belongs to the path and must not disturb the search for the version.
    QTest::newRow("qmake-3") << QByteArray("printf 'QMake version 3.0\\nUsing Qt version 5.6.3 "
                                           "in C:/Qt/lib\\n'")
                             << "5.6.3" << "";
    QTest::newRow("qmake-2-colon-any-case")
        << QByteArray("printf 'qmake VERSION: 2.01a\\nusing qt version 4.8.7 in /usr/lib\\n'")
        << "4.8.7" << "";
    QTest::newRow("qmake-1") << QByteArray("echo 'QMake version 1.07a'") << "" << "";
    QTest::newRow("no-qt-line") << QByteArray("echo 'QMake version 3.1'") << "" << "";
    QTest::newRow("not-qmake") << QByteArray("echo 'hello'") << "" << "";
    QTest::newRow("crash") << QByteArray("kill -SEGV $$") << "" << "'%1' crashed.";
    // exec puts sleep in the shell's place, so that ending the process at the timeout does not
    // leave sleep behind.
    QTest::newRow("hangs") << QByteArray("exec sleep 60") << "" << "Timeout running '%1'.";
}

void tst_BuildableHelperLibrary::qtVersionForQMake()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, version);
    QFETCH(QString, warning);

    const QString qmake = writeScript(QString("version/%1/qmake").arg(QTest::currentDataTag()),
                                      script);
    QVERIFY(!qmake.isEmpty());

    s_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const QString actual = BuildableHelperLibrary::qtVersionForQMake(qmake);
    const bool usable = BuildableHelperLibrary::isUsableQmake(qmake);
    // Restored before the comparisons, because a failed QCOMPARE returns from the function at
    // once.
    qInstallMessageHandler(previous);

    QCOMPARE(actual, version);
    QCOMPARE(usable, !version.isEmpty());
    // Once for each of the two runs.
    const QStringList warnings = warning.isEmpty() ? QStringList()
                                                   : QStringList{warning.arg(qmake),
                                                                 warning.arg(qmake)};
    QCOMPARE(s_warnings, warnings);
}

void tst_BuildableHelperLibrary::cannotStart()
{
    const QString qmake = writeScript("version/not-executable/qmake", "echo 'QMake version 3.1'");
    QVERIFY(QFile::setPermissions(qmake, QFile::ReadOwner | QFile::WriteOwner));
    // The reason for a failed start is worded by Qt and the system, so a second QProcess on the
    // same file provides the text to expect.
    QProcess probe;
    probe.start(qmake, {"--version"});
    QVERIFY(!probe.waitForStarted());

    s_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const QString version = BuildableHelperLibrary::qtVersionForQMake(qmake);
    qInstallMessageHandler(previous);

    QCOMPARE(version, QString());
    QCOMPARE(s_warnings, QStringList(QString("Cannot start '%1': %2").arg(qmake,
                                                                          probe.errorString())));
}

void tst_BuildableHelperLibrary::findQmakeInPath_data()
{
    QTest::addColumn<QStringList>("files"); // name=version; an empty version is unusable
    QTest::addColumn<QString>("expected");

    // The plain name wins although its version 5.6.3 is lower than 5.15.2: names decide, not
    // versions.
    QTest::newRow("plain-name-first")
        << QStringList{"qmake-qt4=4.8.7", "qmake-qt5=5.15.2", "qmake=5.6.3"} << "a/qmake";
    QTest::newRow("descending-names")
        << QStringList{"qmake-qt4=4.8.7", "qmake-qt5=5.15.2"} << "a/qmake-qt5";
    QTest::newRow("unusable-skipped")
        << QStringList{"qmake=", "qmake-qt5=", "qmake-qt4=4.8.7"} << "a/qmake-qt4";
    // Folder a holds just an unusable qmake, so the search goes on to the next PATH entry; ../b/
    // puts the script there.
    QTest::newRow("later-folder")
        << QStringList{"qmake-qt5=", "../b/qmake=5.15.2"} << "b/qmake";
    // qmake.conf matches the filter qmake*, so it is a candidate by name and drops out for want of
    // a version.
    QTest::newRow("none-usable") << QStringList{"qmake=", "qmake.conf="} << "";
}

void tst_BuildableHelperLibrary::findQmakeInPath()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);

    const QString root = QString("find/%1/").arg(QTest::currentDataTag());
    for (const QString &file : files) {
        // qmake-qt4=4.8.7 splits into the name qmake-qt4 and the version 4.8.7; qmake= leaves the
        // version empty.
        const QString name = file.section('=', 0, 0);
        QVERIFY(!fakeQmake(root + "a/" + name, file.section('=', 1).toLatin1()).isEmpty());
    }
    QDir(m_dir.path()).mkpath(root + "b");

    // An empty entry and a missing folder are passed over.
    const Environment environment = environmentWithPath(
        {"", m_dir.filePath(root + "missing"), m_dir.filePath(root + "a"),
         m_dir.filePath(root + "b")});
    const QString found = BuildableHelperLibrary::findQmakeInPath(environment).toString();
    QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(m_dir.filePath(root + expected)));
}

void tst_BuildableHelperLibrary::qtChooserLink()
{
    const QString tools = m_dir.filePath("chooser/tools");
    QVERIFY(!fakeQmake("chooser/tools/qmake", "5.12.1").isEmpty());
    // Poses as qtchooser printing its settings; the QTTOOLDIR line tells where the real tools are.
    const QString chooser = writeScript("chooser/qtchooser",
                                        "echo 'QT_SELECT=\"default\"'\n"
                                        "echo 'QTTOOLDIR=\"" + tools.toLocal8Bit() + "\"'");
    const QString link = m_dir.filePath("chooser/bin/qmake");
    QVERIFY(QDir().mkpath(m_dir.filePath("chooser/bin")));
    QVERIFY(QFile::link(chooser, link));

    QVERIFY(BuildableHelperLibrary::isQtChooserLink(QFileInfo(link)));
    QVERIFY(!BuildableHelperLibrary::isQtChooserLink(QFileInfo(chooser)));
    QCOMPARE(BuildableHelperLibrary::qmakeFromQtChooser(chooser), tools + "/qmake");
    // The script behind the link prints no qmake version, so this holds only if the check goes on
    // to tools/qmake.
    QVERIFY(BuildableHelperLibrary::isUsableQmake(link));
    // The search returns the link itself and not the qmake it leads to.
    QCOMPARE(BuildableHelperLibrary::findQmakeInPath(
                 environmentWithPath({m_dir.filePath("chooser/bin")})).toString(), link);

    // Without a complete QTTOOLDIR line, or without a program to run, the result is empty: here
    // the line is missing, next its closing quote, then the program.
    const QString silent = writeScript("chooser/silent", "echo 'QT_SELECT=\"default\"'");
    QCOMPARE(BuildableHelperLibrary::qmakeFromQtChooser(silent), QString());
    const QString unterminated = writeScript("chooser/unterminated", "echo 'QTTOOLDIR=\"/x'");
    QCOMPARE(BuildableHelperLibrary::qmakeFromQtChooser(unterminated), QString());
    QCOMPARE(BuildableHelperLibrary::qmakeFromQtChooser(m_dir.filePath("chooser/none")),
             QString());
    QCOMPARE(BuildableHelperLibrary::qmakeNameFilters(), QStringList("qmake*"));
}

// The distribution's qmake, reached through its qtchooser link.
void tst_BuildableHelperLibrary::systemQmake()
{
    const QFileInfo qmake("/usr/bin/qmake");
    VORTANE_REQUIRE_TOOL(qmake.exists() && BuildableHelperLibrary::isQtChooserLink(qmake),
                         "qmake behind qtchooser in /usr/bin");

    // symLinkTarget() gives the chooser's path, which is what qmakeFromQtChooser() has to run.
    const QString real = BuildableHelperLibrary::qmakeFromQtChooser(qmake.symLinkTarget());
    QVERIFY(QFileInfo(real).isExecutable());
    // A real qmake may take longer to answer than a small script; the short limit is set again at
    // the end.
    Internal::setQtVersionTimeout(30000);
    QVERIFY2(BuildableHelperLibrary::qtVersionForQMake(real).startsWith("5.15."),
             qPrintable(BuildableHelperLibrary::qtVersionForQMake(real)));
    QCOMPARE(BuildableHelperLibrary::findQmakeInPath(environmentWithPath({"/usr/bin"})).toString(),
             QString("/usr/bin/qmake"));
    Internal::setQtVersionTimeout(500);
}

QTEST_GUILESS_MAIN(tst_BuildableHelperLibrary)

#include "tst_buildablehelperlibrary.moc"
