/*
 * Checks a snapshot's include graph: who depends on a file, what a file includes, and which
 * include is newer than a given time. Graphs are written as strings; snapshotOf() turns them into
 * documents and sorted() brings the answers into a fixed order for comparing. The dependency table
 * behind these answers stays in the snapshot once built: removing a document or inserting a null
 * one leaves it as it is, and inserting a document makes the next query see the new graph. File
 * times are set on disk before the table is built, as it reads them then.
 */
#include <cplusplus/dependencytable.h>
#include <cplusplus/snapshot.h>

#include <testlib/cppdocument.h>

#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace CPlusPlus;
using TestLib::documentIncluding;

// "a.cpp:h.h,i.h" per document.
using Graph = QStringList;

class tst_Snapshot : public QObject
{
    Q_OBJECT

private slots:
    void filesDependingOn_data();
    void filesDependingOn();
    void removeKeepsTheTable();
    void nullInsertKeepsTheTable();
    void includeQueries();
    void findNewerInclude_data();
    void findNewerInclude();
    void qtHeaders();
    void equalByDocuments_data();
    void equalByDocuments();
};

// The dir goes in front of file and include names alike, exactly as given, so it must end in a
// slash. With "/t/", the entry "a.cpp:h.h,i.h" makes the document "/t/a.cpp" that includes
// "/t/h.h" and "/t/i.h". It is added after the entry is split, so a colon in dir does no harm.
static Snapshot snapshotOf(const Graph &graph, const QString &dir = QString())
{
    Snapshot snapshot;
    for (const QString &entry : graph) {
        const QString file = entry.section(':', 0, 0);
        // An entry such as "h.h:" has nothing after the colon; without skipping empty parts it
        // would include one file with an empty name.
        QStringList includes = entry.section(':', 1).split(',', Qt::SkipEmptyParts);
        for (QString &include : includes)
            include = dir + include;
        snapshot.insert(documentIncluding(dir + file, includes));
    }
    return snapshot;
}

// Cuts as many characters as dir has, without comparing them, so the names must all lie below dir.
// The sorting makes the result independent of the order in the table.
static QStringList sorted(const Utils::FileNameList &names, const QString &dir = QString())
{
    QStringList list;
    for (const Utils::FileName &name : names)
        list << name.toString().mid(dir.size());
    std::sort(list.begin(), list.end());
    return list;
}

void tst_Snapshot::filesDependingOn_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");

    const Graph twoSources{"a.cpp:h.h", "b.cpp:i.h", "i.h:h.h", "h.h:"};
    // h.h is reached by a.cpp and i.h directly and by b.cpp through i.h; h.h itself is not in the
    // answer.
    QTest::newRow("direct-and-through-a-header")
            << twoSources << "h.h" << QStringList{"a.cpp", "b.cpp", "i.h"};
    QTest::newRow("intermediate-header") << twoSources << "i.h" << QStringList{"b.cpp"};
    QTest::newRow("source") << twoSources << "a.cpp" << QStringList();
    QTest::newRow("unknown-file") << twoSources << "x.h" << QStringList();
    // No document is named x.h, so the answer is empty although a.cpp includes it.
    QTest::newRow("include-without-document")
            << Graph{"a.cpp:x.h", "x2.h:"} << "x.h" << QStringList();
    // Through b.h the header a.h includes itself, so here the file asked about is among its own
    // dependents.
    QTest::newRow("cycle") << Graph{"a.h:b.h", "b.h:a.h", "c.cpp:b.h"} << "a.h"
                           << QStringList{"a.h", "b.h", "c.cpp"};
    QTest::newRow("deep-chain")
            << Graph{"1.h:2.h", "2.h:3.h", "3.h:4.h", "4.h:5.h", "5.h:"} << "5.h"
            << QStringList{"1.h", "2.h", "3.h", "4.h"};
    QTest::newRow("include-twice")
            << Graph{"a.cpp:h.h,h.h", "h.h:"} << "h.h" << QStringList{"a.cpp"};
}

void tst_Snapshot::filesDependingOn()
{
    QFETCH(Graph, graph);
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    const Snapshot snapshot = snapshotOf(graph);
    QCOMPARE(sorted(snapshot.filesDependingOn(file)), expected);
    QCOMPARE(snapshot.dependencyTable().files.size(), snapshot.size());
}

void tst_Snapshot::removeKeepsTheTable()
{
    Snapshot snapshot = snapshotOf({"a.cpp:h.h", "b.cpp:h.h", "h.h:"});
    QCOMPARE(sorted(snapshot.filesDependingOn("h.h")), (QStringList{"a.cpp", "b.cpp"}));
    const DependencyTable before = snapshot.dependencyTable();

    QCOMPARE(snapshot.remove(QStringLiteral("a.cpp")), 1);
    QCOMPARE(snapshot.remove(QStringLiteral("a.cpp")), 0);
    QVERIFY(!snapshot.contains(QStringLiteral("a.cpp")));
    // a.cpp is still listed: the removal took the document out but left the built table alone.
    // Only the insert below brings a new one.
    QCOMPARE(sorted(snapshot.filesDependingOn("h.h")), (QStringList{"a.cpp", "b.cpp"}));

    snapshot.insert(documentIncluding("c.cpp", {"h.h"}));
    QCOMPARE(sorted(snapshot.filesDependingOn("h.h")), (QStringList{"b.cpp", "c.cpp"}));
    // A copy taken before stays as it was.
    QCOMPARE(sorted(before.filesDependingOn(Utils::FileName::fromString("h.h"))),
             (QStringList{"a.cpp", "b.cpp"}));
}

void tst_Snapshot::nullInsertKeepsTheTable()
{
    Snapshot snapshot = snapshotOf({"a.cpp:h.h", "h.h:"});
    // Without a built table the last check would build one from the single remaining document and
    // find one file.
    snapshot.ensureDependencyTable();
    snapshot.remove(QStringLiteral("h.h"));
    snapshot.insert(Document::Ptr());
    QCOMPARE(snapshot.size(), 1);
    // Still the table of two files: a null insert did not empty it.
    QCOMPARE(snapshot.dependencyTable().files.size(), 2);
}

void tst_Snapshot::includeQueries()
{
    // a.cpp and h.h include each other, so a.cpp is among its own includes; x.h is reported
    // without having a document.
    const Snapshot snapshot = snapshotOf({"a.cpp:h.h,x.h", "h.h:g.h,a.cpp", "g.h:", "b.cpp:g.h"});
    QSet<Utils::FileName> expected;
    for (const char *name : {"h.h", "x.h", "g.h", "a.cpp"})
        expected.insert(Utils::FileName::fromString(name));
    QCOMPARE(snapshot.allIncludesOf(Utils::FileName::fromString("a.cpp")), expected);

    QStringList includers;
    for (const Snapshot::IncludeLocation &location :
         snapshot.includersOf(Utils::FileName::fromString("g.h"))) {
        includers << QStringLiteral("%1:%2").arg(location.document()->fileName()).arg(location.line());
    }
    std::sort(includers.begin(), includers.end());
    QCOMPARE(includers, (QStringList{"b.cpp:1", "h.h:1"}));

    // The given document stays, though a.cpp comes back through the cycle.
    const Document::Ptr edited = documentIncluding("a.cpp", {"h.h"});
    // Three documents: the edited a.cpp, h.h and, through it, g.h. b.cpp only includes g.h and is
    // not reached from a.cpp.
    const Snapshot part = snapshot.withIncludesOf(edited);
    QCOMPARE(part.size(), 3);
    QCOMPARE(part.document(QStringLiteral("a.cpp")), edited);
    QVERIFY(part.contains(QStringLiteral("g.h")));
    QVERIFY(!part.contains(QStringLiteral("b.cpp")));
    QVERIFY(snapshot.withIncludesOf(Document::Ptr()).isEmpty());

    Snapshot copy = snapshot;
    QVERIFY(copy == snapshot);
    // The new g.h has the same name and includes as the old one; being another document is enough
    // to make the snapshots differ.
    copy.insert(documentIncluding("g.h", {}));
    QVERIFY(copy != snapshot);
}

void tst_Snapshot::findNewerInclude_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("touched"); // set to 2000 s, the others to 1000 s
    QTest::addColumn<QString>("vanished");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("newer");

    QTest::newRow("touched-header") << "a.cpp" << "c.h" << "" << true << "c.h";
    QTest::newRow("nothing-newer") << "a.cpp" << "" << "" << false << "";
    QTest::newRow("own-time-not-compared") << "a.cpp" << "a.cpp" << "" << false << "";
    QTest::newRow("not-in-table") << "z.cpp" << "c.h" << "" << false << "";
    QTest::newRow("vanished-include-is-newer") << "a.cpp" << "" << "c.h" << true << "c.h";
    QTest::newRow("first-in-table-order") << "a.cpp" << "" << "b.h" << true << "b.h";
    QTest::newRow("not-included-by-it") << "b.h" << "a.cpp" << "" << false << "";
}

void tst_Snapshot::findNewerInclude()
{
    QFETCH(QString, file);
    QFETCH(QString, touched);
    QFETCH(QString, vanished);
    QFETCH(bool, found);
    QFETCH(QString, newer);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + '/';
    for (const char *name : {"a.cpp", "b.h", "c.h"}) {
        QFile f(root + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const bool isTouched = touched == QLatin1String(name);
        // The times lie on both sides of the 1500 asked for below: 2000 is newer, 1000 is not.
        QVERIFY(f.setFileTime(QDateTime::fromSecsSinceEpoch(isTouched ? 2000 : 1000),
                              QFileDevice::FileModificationTime));
    }
    if (!vanished.isEmpty())
        QVERIFY(QFile::remove(root + vanished));

    // The vanished header's time is read when the table is built.
    const DependencyTable table = snapshotOf({"a.cpp:b.h", "b.h:c.h", "c.h:"}, root)
                                          .dependencyTable();
    // The preset text shows that a search without a result leaves the name alone.
    QString name = QStringLiteral("unchanged");
    QCOMPARE(table.findNewerInclude(root + file, 1500, &name), found);
    QCOMPARE(name, found ? root + newer : QStringLiteral("unchanged"));
    QCOMPARE(table.findNewerInclude(root + file, 1500), found);
    // A missing file counts as newer even than this time, far above the 2000 of a touched one.
    if (!vanished.isEmpty())
        QVERIFY(table.findNewerInclude(root + file, 0xfffffffe));
}

// The headers of some Qt modules below root as documents, with the includes
// of each resolved in its own folder or, for "QtModule/name.h", below root.
static Snapshot qtSnapshot(const QString &root, const QStringList &modules, int *headerCount)
{
    // Matches names ending in .h, alone or after one Qt module folder: an include of
    // QtCore/qglobal.h is captured whole, while QString without a suffix and headers below
    // private/ do not match. The multiline option lets ^ match at the start of each line.
    static const QRegularExpression includeLine(
        QStringLiteral("^\\s*#\\s*include\\s*[<\"]((?:Qt\\w+/)?\\w+\\.h)[>\"]"),
        QRegularExpression::MultilineOption);
    Snapshot snapshot;
    *headerCount = 0;
    for (const QString &module : modules) {
        const QString moduleDir = root + '/' + module;
        const QStringList headers = QDir(moduleDir).entryList({"*.h"}, QDir::Files);
        for (const QString &header : headers) {
            QFile file(moduleDir + '/' + header);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            QStringList includes;
            // The text is searched, not preprocessed, so includes in inactive conditional branches
            // count too; ones whose file does not exist are dropped.
            for (auto it = includeLine.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1);
                const QString included = name.contains('/') ? root + '/' + name
                                                            : moduleDir + '/' + name;
                if (QFile::exists(included))
                    includes << included;
            }
            snapshot.insert(documentIncluding(moduleDir + '/' + header, includes));
        }
        *headerCount += headers.size();
    }
    return snapshot;
}

void tst_Snapshot::qtHeaders()
{
    const QString installed = QLibraryInfo::location(QLibraryInfo::HeadersPath);
    if (!QFile::exists(installed + "/QtCore/qglobal.h"))
        QSKIP("The Qt headers are not installed");

    int count = 0;
    QElapsedTimer timer;
    timer.start();
    const Snapshot snapshot = qtSnapshot(installed, {"QtCore", "QtGui", "QtWidgets"}, &count);
    // This query builds the table, so it has to come before the elapsed time is read.
    const Utils::FileNameList dependents
        = snapshot.filesDependingOn(installed + "/QtCore/qglobal.h");
    qInfo("%d headers read and their table built in %lld ms", count, timer.elapsed());
    QVERIFY2(count > 300, qPrintable(QString::number(count)));
    // Nearly every header reaches qglobal.h; a few are only wrappers.
    QVERIFY2(dependents.size() * 10 > count * 9,
             qPrintable(QStringLiteral("%1 of %2").arg(dependents.size()).arg(count)));
    QVERIFY(dependents.contains(Utils::FileName::fromString(installed + "/QtWidgets/qwidget.h")));

    // A copy with every file old but one touched header.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.path() + "/QtCore";
    QVERIFY(QDir().mkpath(copy));
    for (const QString &header : QDir(installed + "/QtCore").entryList({"*.h"}, QDir::Files)) {
        const QString target = copy + '/' + header;
        QVERIFY(QFile::copy(installed + "/QtCore/" + header, target));
        QFile f(target);
        // ReadWrite keeps the contents; WriteOnly alone would truncate the header, and its
        // includes would be gone from the graph.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000), QFileDevice::FileModificationTime));
    }
    {
        QFile touched(copy + "/qnamespace.h");
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::fromSecsSinceEpoch(3000000),
                                    QFileDevice::FileModificationTime));
    }
    const DependencyTable table = qtSnapshot(dir.path(), {"QtCore"}, &count).dependencyTable();
    QString newer;
    QVERIFY(table.findNewerInclude(copy + "/qstring.h", 2000000, &newer));
    QCOMPARE(newer, copy + "/qnamespace.h");
    // Only a strictly newer include is a hit: the touched header's time equals 3000000 and does
    // not count. The check after this one asks about the touched file itself, whose own time is
    // not compared.
    QVERIFY(!table.findNewerInclude(copy + "/qstring.h", 3000000));
    QVERIFY(!table.findNewerInclude(copy + "/qnamespace.h", 2000000));
}

void tst_Snapshot::equalByDocuments_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("equal");

    QTest::newRow("copy") << "none" << true;
    QTest::newRow("same-documents-inserted-anew") << "rebuilt" << true;
    QTest::newRow("same-document-inserted-again") << "reinserted" << true;
    QTest::newRow("document-replaced") << "replaced" << false;
    QTest::newRow("document-removed") << "removed" << false;
}

// Two snapshots are equal when they hold the same documents, whether or not
// one is a copy of the other.
void tst_Snapshot::equalByDocuments()
{
    QFETCH(QString, change);
    QFETCH(bool, equal);

    const Snapshot snapshot = snapshotOf({"a.cpp:h.h", "h.h:"});
    Snapshot other = snapshot;
    if (change == "rebuilt") {
        other = Snapshot();
        // The same document pointers go into a fresh snapshot, which is no copy of the first.
        for (const Document::Ptr &document : snapshot)
            other.insert(document);
    } else if (change == "reinserted") {
        other.insert(snapshot.document(QStringLiteral("h.h")));
    } else if (change == "replaced") {
        other.insert(documentIncluding("h.h", {}));
    } else if (change == "removed") {
        other.remove(QStringLiteral("h.h"));
    }
    // Compared both ways round, since a comparison that walks one side only could miss a document
    // removed from the other.
    QCOMPARE(other == snapshot, equal);
    QCOMPARE(snapshot == other, equal);
}

QTEST_GUILESS_MAIN(tst_Snapshot)

#include "tst_snapshot.moc"
