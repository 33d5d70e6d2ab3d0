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

static QStringList commandLines(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The mangled names a library exports.
static QSet<QString> exportedSymbols(const QString &file)
{
    QSet<QString> names;
    // Without the symbol version ("@@Qt_5").
    for (const QString &line : commandLines("nm", {"-D", "--defined-only", file}))
        names.insert(line.section(' ', 2).section('@', 0, 0));
    return names;
}

void tst_Exports::onlyAggregateIsExported()
{
    const QString executable = QCoreApplication::applicationDirPath() + "/../../bin/vortane";
    QVERIFY2(QFileInfo::exists(executable), qPrintable(executable));

    // The linker also exports a template instance that a linked library
    // exports itself (Qt's std::vector<int> code, say), so that both use one
    // copy; such names are not the program's.
    QSet<QString> libraries;
    for (const QString &line : commandLines("ldd", {executable})) {
        const QString path = line.section(" => ", 1).section(' ', 0, 0);
        if (path.startsWith('/'))
            libraries.unite(exportedSymbols(path));
    }
    QVERIFY(!libraries.isEmpty());

    const QStringList mangled = commandLines("nm", {"-D", "--defined-only", executable});
    const QStringList lines = commandLines("nm", {"-D", "-C", "--defined-only", executable});
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.size(), mangled.size());

    // Symbols the linker defines in every dynamic executable.
    const QStringList linkerSymbols = {"__bss_start", "_edata", "_end"};
    QStringList aggregate;
    QStringList unexpected;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = lines.at(i).section(' ', 2);
        if (name.contains("Aggregation::Aggregate"))
            aggregate.append(name);
        else if (!linkerSymbols.contains(name)
                 && !libraries.contains(mangled.at(i).section(' ', 2)))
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
