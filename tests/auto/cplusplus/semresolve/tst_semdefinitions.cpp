// Our declarations against clangd's: cppsem-corpus names the declaration of
// each member and qualified name in a few Qt examples (a called name's best
// candidate); 500 of the names are sampled and clangd-14, driven by
// lspclient.py, is asked for the definition (and the declaration) at each.
// The share of names whose file and line agree, those we leave unresolved
// counted as disagreeing, must not fall below the committed rate.

#include "semcorpustest.h"

#include <QTemporaryDir>

using CorpusSupport::runProcess;
using SemCorpus::examplesRoot;

namespace {

// Files with many member accesses, from several modules.
const char *const files[] = {
    "widgets/mainwindows/application/mainwindow.cpp",
    "widgets/widgets/calculator/calculator.cpp",
    "widgets/itemviews/spreadsheet/spreadsheet.cpp",
    "widgets/painting/basicdrawing/window.cpp",
    "network/http/httpwindow.cpp",
    "widgets/dialogs/standarddialogs/dialog.cpp",
    "widgets/richtext/textedit/textedit.cpp",
    "corelib/serialization/savegame/game.cpp",
};

// What the comparison found when it was written (0.904); a change that
// resolves better may raise it. Most disagreements are overloads that the
// ranking of call candidates orders otherwise.
const double minimumAgreement = 0.90;

} // namespace

class tst_SemDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void agreement();
};

void tst_SemDefinitions::agreement()
{
    SEMCORPUS_REQUIRE_EXAMPLES();
    const QString clangd = QStandardPaths::findExecutable(QStringLiteral("clangd-14"));
    VORTANE_REQUIRE_TOOL(!clangd.isEmpty(), "clangd-14");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString problem = SemCorpus::writeCompileCommands(dir.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QStringList arguments{QStringLiteral("resolve"), QStringLiteral("--declarations"),
                          QStringLiteral("--compile-commands"),
                          dir.filePath(QStringLiteral("compile_commands.json"))};
    for (const char *file : files)
        arguments << QLatin1String(examplesRoot) + QLatin1Char('/') + QLatin1String(file);
    QProcess driver;
    const QString declarations = dir.filePath(QStringLiteral("declarations.tsv"));
    driver.setStandardOutputFile(declarations);
    QVERIFY2(runProcess(driver, QCoreApplication::applicationDirPath() + "/cppsem-corpus",
                        arguments, 600000, &problem),
             qPrintable(problem));
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
             driver.readAllStandardError().constData());

    QProcess client;
    QVERIFY2(runProcess(client, SemCorpus::python(),
                        {QStringLiteral(SCRIPTS_DIR "/lspclient.py"), QStringLiteral("definitions"),
                         QStringLiteral("--server"), clangd,
                         QStringLiteral("--compile-commands-dir"), dir.path(),
                         QStringLiteral("--sample"), QStringLiteral("500"), declarations},
                        600000, &problem),
             qPrintable(problem));
    QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
    const QList<QByteArray> lines = client.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> last = lines.last().split(' ');
    QVERIFY2(last.size() == 4 && last.at(0) == "agreed", lines.last().constData());
    const int agreed = last.at(1).toInt();
    const int asked = last.at(3).toInt();
    QVERIFY2(asked > 0, "no resolved names to compare");
    const double rate = double(agreed) / asked;
    qInfo("%d of %d agree (%.3f)", agreed, asked, rate);
    if (rate < minimumAgreement) {
        for (int i = 0; i < lines.size() - 1 && i < 30; ++i)
            qInfo("%s", lines.at(i).constData());
    }
    QVERIFY2(rate >= minimumAgreement,
             qPrintable(QStringLiteral("agreement %1 below %2").arg(rate).arg(minimumAgreement)));
}

QTEST_GUILESS_MAIN(tst_SemDefinitions)
#include "tst_semdefinitions.moc"
