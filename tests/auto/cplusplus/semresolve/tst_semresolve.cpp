// The Qt examples typed with their real headers: on a sample of the files in
// resolve-rates.tsv, cppsem-corpus neither crashes nor hangs, and no file's
// share of resolved member accesses and qualified names falls below its
// row. A change that resolves more may raise the rows (HACKING.md tells
// how to write them anew). VORTANE_CORPUS_ALL=1 takes every row.

#include "semcorpustest.h"

#include <QTemporaryDir>

using CorpusSupport::runProcess;
using SemCorpus::examplesRoot;

namespace {

struct Baseline
{
    QString file; // below examplesRoot
    double rate = 0;
};

QVector<Baseline> readBaseline()
{
    QVector<Baseline> rows;
    QFile file(QStringLiteral(RATES_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
        if (fields.size() == 4 && !fields.at(0).startsWith('#'))
            rows.append({QString::fromUtf8(fields.at(0)), fields.at(3).toDouble()});
    }
    return rows;
}

// Every n-th row: the sample spreads over the example folders.
QVector<Baseline> sampledRows(const QVector<Baseline> &rows, int count)
{
    if (!qEnvironmentVariableIsEmpty("VORTANE_CORPUS_ALL") || rows.size() <= count)
        return rows;
    QVector<Baseline> sample;
    const double step = double(rows.size()) / count;
    for (int i = 0; i < count; ++i)
        sample.append(rows.at(int(i * step)));
    return sample;
}

} // namespace

class tst_SemResolve : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rates_data();
    void rates();

private:
    QTemporaryDir m_dir;
    QString m_commands;
};

void tst_SemResolve::initTestCase()
{
    SEMCORPUS_REQUIRE_EXAMPLES();
    QVERIFY(m_dir.isValid());
    m_commands = m_dir.filePath(QStringLiteral("compile_commands.json"));
    const QString problem = SemCorpus::writeCompileCommands(m_dir.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_SemResolve::rates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("baseline");
    const QVector<Baseline> rows = readBaseline();
    QVERIFY2(!rows.isEmpty(), RATES_FILE " has no rows");
    for (const Baseline &row : sampledRows(rows, 10))
        QTest::newRow(qPrintable(row.file)) << row.file << row.rate;
}

void tst_SemResolve::rates()
{
    QFETCH(QString, file);
    QFETCH(double, baseline);
    const QString path = QLatin1String(examplesRoot) + QLatin1Char('/') + file;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + " is missing"));

    QProcess driver;
    QString problem;
    QVERIFY2(runProcess(driver, QCoreApplication::applicationDirPath() + "/cppsem-corpus",
                        {QStringLiteral("resolve"), QStringLiteral("--compile-commands"),
                         m_commands, path},
                        600000, &problem),
             qPrintable(problem));
    const QByteArray errors = driver.readAllStandardError();
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
             errors.constData());
    const QList<QByteArray> fields = driver.readAllStandardOutput().trimmed().split('\t');
    QCOMPARE(fields.size(), 4);
    QCOMPARE(QString::fromUtf8(fields.at(0)), path);
    const double rate = fields.at(3).toDouble();
    QVERIFY2(rate + 0.0005 >= baseline,
             qPrintable(QStringLiteral("%1 of %2 resolved (%3), below the baseline %4")
                            .arg(QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)))
                            .arg(rate, 0, 'f', 3)
                            .arg(baseline, 0, 'f', 3)));
}

QTEST_GUILESS_MAIN(tst_SemResolve)
#include "tst_semresolve.moc"
