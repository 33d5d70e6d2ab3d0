#include <QProcess>
#include <QtTest>

// The executable's export table carries the aggregation class and nothing of
// the rest of the program.
class tst_Exports : public QObject
{
    Q_OBJECT

private slots:
    void onlyAggregateIsExported();
};

void tst_Exports::onlyAggregateIsExported()
{
    const QString executable = QCoreApplication::applicationDirPath() + "/../../bin/vortane";
    QVERIFY2(QFileInfo::exists(executable), qPrintable(executable));

    QProcess nm;
    nm.start("nm", {"-D", "-C", "--defined-only", executable});
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);

    // Symbols the linker defines in every dynamic executable.
    const QStringList linkerSymbols = {"__bss_start", "_edata", "_end"};
    QStringList aggregate;
    QStringList unexpected;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString name = line.section(' ', 2);
        if (name.contains("Aggregation::Aggregate"))
            aggregate.append(name);
        else if (!linkerSymbols.contains(name))
            unexpected.append(name);
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join('\n')));
    for (const char *member : {"Aggregation::Aggregate::add(QObject*)",
                               "Aggregation::Aggregate::remove(QObject*)",
                               "Aggregation::Aggregate::parentAggregate(QObject*)",
                               "Aggregation::Aggregate::staticMetaObject",
                               "vtable for Aggregation::Aggregate"}) {
        QVERIFY2(aggregate.contains(member), member);
    }
}

QTEST_GUILESS_MAIN(tst_Exports)

#include "tst_exports.moc"
