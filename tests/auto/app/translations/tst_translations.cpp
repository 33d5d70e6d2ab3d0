/*
 * Checks which pair of translation files is chosen for an override language and a list of system
 * languages. For each data row the parent process builds a small installation in a temporary
 * folder, with stub translation files, a settings file and a copy of this executable, and runs the
 * copy as a child. The child installs the translators and prints one line, which the parent
 * compares with the row. Both roles share main(), which tells them apart by the arguments.
 */
#include "translations.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cstdio>

namespace {

// The translation folder is found beside the executable, so each row runs a
// copy of this test in an installation of its own:
//   <root>/bin/tst_translations child <settings file>
// prints the file names the two translators loaded and the chosen locale.
int runChild(int argc, char **argv)
{
    // The application object has to exist first: the translators are installed on it, and the
    // chosen locale is read back from its property.
    QCoreApplication app(argc, argv);
    const QSettings settings(QString::fromLocal8Bit(argv[2]), QSettings::IniFormat);
    QTranslator appTranslator;
    QTranslator qtTranslator;
    installTranslators(&appTranslator, &qtTranslator, &settings);
    // A translator that loaded nothing has an empty path and so an empty file name. With no locale
    // set either, the line is just the two separators, "||".
    const QString result = QStringList{QFileInfo(appTranslator.filePath()).fileName(),
                                       QFileInfo(qtTranslator.filePath()).fileName(),
                                       app.property("orb_locale").toString()}
                                   .join(QLatin1Char('|'));
    std::puts(qPrintable(result));
    return 0;
}

// The smallest file QTranslator loads: the magic number alone.
bool writeTranslation(const QString &path)
{
    static const uchar magic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                    0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    QFile file(path);
    // A short write counts as a failure too, so a damaged stub cannot pass for a missing
    // translation.
    return file.open(QIODevice::WriteOnly)
            && file.write(reinterpret_cast<const char *>(magic), sizeof(magic)) == 16;
}

} // namespace

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void tst_Translations::choice_data()
{
    QTest::addColumn<QString>("overrideLanguage");
    QTest::addColumn<QString>("systemLanguages"); // as LANGUAGE lists them
    QTest::addColumn<QStringList>("files");       // in the application's folder
    QTest::addColumn<QString>("loaded");          // app file|Qt file|locale

    const QStringList swedish{"orbelin_sv_SE.qm", "qt_sv_SE.qm"};
    // The override is the bare language "fi", yet the files and the reported locale carry the
    // country: fi_FI. The Swedish pair is there as well and must lose.
    QTest::newRow("override-first") << "fi" << "sv_SE"
                                    << swedish + QStringList{"orbelin_fi_FI.qm", "qt_fi_FI.qm"}
                                    << "orbelin_fi_FI.qm|qt_fi_FI.qm|fi_FI";
    // Finnish has the application's file but no Qt file, so the choice moves on to Swedish for
    // both translators instead of mixing two languages.
    QTest::newRow("without-qt-file-the-next-one")
            << "fi" << "sv_SE" << swedish + QStringList{"orbelin_fi_FI.qm"}
            << "orbelin_sv_SE.qm|qt_sv_SE.qm|sv_SE";
    // Danish has no files and is passed over; Swedish and Finnish both have a pair, and the
    // earlier one in the list wins.
    QTest::newRow("system-list-in-order") << "" << "da_DK:sv_SE:fi_FI"
                                          << swedish + QStringList{"orbelin_fi_FI.qm", "qt_fi_FI.qm"}
                                          << "orbelin_sv_SE.qm|qt_sv_SE.qm|sv_SE";
    // The Swedish pair matches the system language here, so an empty result shows that "C" ends
    // the search and does not merely fail to match.
    QTest::newRow("override-c-untranslated") << "C" << "sv_SE" << swedish << "||";
    // English needs no files. It stands before Swedish in the list, so the Swedish pair behind it
    // must not be taken.
    QTest::newRow("english-stops") << "" << "en_GB:sv_SE" << swedish << "||";
    QTest::newRow("english-override-stops") << "en" << "sv_SE" << swedish << "||";
    QTest::newRow("nothing-found") << "" << "sv_SE" << QStringList() << "||";
    // The application's file can be loaded before the Qt file turns out to be missing; the empty
    // first field shows that the translator does not keep it.
    QTest::newRow("app-file-alone-is-unloaded") << "fi" << "da_DK"
                                                << QStringList{"orbelin_fi_FI.qm"} << "||";
    QTest::newRow("qt-file-alone-is-not-enough") << "" << "sv_SE"
                                                 << QStringList{"qt_sv_SE.qm"} << "||";
}

void tst_Translations::choice()
{
    QFETCH(QString, overrideLanguage);
    QFETCH(QString, systemLanguages);
    QFETCH(QStringList, files);
    QFETCH(QString, loaded);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The folder's place relative to bin matters, since the child starts its search from the
    // folder of its executable.
    const QString translations = root.filePath(QLatin1String("share/vortane/translations"));
    QVERIFY(QDir().mkpath(translations));
    QVERIFY(QDir().mkpath(root.filePath(QLatin1String("bin"))));
    for (const QString &file : qAsConst(files))
        QVERIFY(writeTranslation(translations + QLatin1Char('/') + file));
    const QString program = root.filePath(QLatin1String("bin/tst_translations"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // This replaces the whole permission set of the copy: the owner may read and run it, and
    // nothing else is granted.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));

    const QString settingsFile = root.filePath(QLatin1String("settings.ini"));
    {
        // The block ends the object's life before the child starts, since the destructor writes
        // pending values to disk. A row without an override sets no key at all.
        QSettings settings(settingsFile, QSettings::IniFormat);
        if (!overrideLanguage.isEmpty())
            settings.setValue(QLatin1String("General/OverrideLanguage"), overrideLanguage);
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The row's list replaces that of the machine the test runs on. LC_ALL takes precedence over
    // the other locale variables, so those cannot change the outcome either.
    environment.insert(QLatin1String("LANGUAGE"), systemLanguages);
    environment.insert(QLatin1String("LC_ALL"), QLatin1String("C"));
    child.setProcessEnvironment(environment);
    // Error output of the child goes straight to this process's error output, so warnings cannot
    // mix with the result line on standard output.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QLatin1String("child"), settingsFile});
    // A child that could not start ends up here as well, as waitForFinished then returns false.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    // Trimming removes the line end that puts() adds.
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), loaded);
}

int main(int argc, char **argv)
{
    // The child branch comes before the parent's application object, because runChild creates its
    // own and a process can have just one. The count is tested first, so argv[1] is read only if
    // it exists.
    if (argc == 3 && qstrcmp(argv[1], "child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    tst_Translations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
