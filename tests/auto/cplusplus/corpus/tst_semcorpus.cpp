// Real headers bound: on a sample of the Qt and standard library trees the
// driver's bind mode neither crashes nor hangs, and no sampled file has more
// diagnostics or fewer symbols than semantic-counts.tsv allows. On a few
// headers the symbols are compared with what the tags tool finds there:
// each of its tags of the kinds below needs a symbol of that kind, name,
// line and enclosing path, and a function's printed signature (argument
// names and defaults on) must equal the tool's, blanks aside. Both only at
// the committed rates, as the tool reads the text without preprocessing.
// VORTANE_CORPUS_ALL=1 takes every file of both trees instead of the sample.

#include <testlib/requiretool.h>

#include "corpustest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

using CorpusSupport::argumentsFor;
using CorpusSupport::qtRoot;
using CorpusSupport::runProcess;
using CorpusSupport::sampled;
using CorpusSupport::stdRoot;

namespace {

// Tags of other kinds are dropped before anything is counted, so they affect neither rate. The
// spelling must be the tool's long kind names, which the driver's output has to share for the keys
// to match.
const char *const checkedKinds[] = {"class",      "struct", "namespace", "function", "prototype",
                                    "enum",       "enumerator", "member", "typedef"};

// Headers of both trees with many kinds in them, relative to their roots.
const char *const tagHeaders[] = {
    "QtCore/qstring.h",  "QtCore/qobject.h",      "QtCore/qnamespace.h", "QtGui/qcolor.h",
    "QtCore/qdatetime.h", "bits/stl_vector.h",    "bits/ios_base.h",     "bits/basic_string.h",
    "bits/shared_ptr_base.h", "bits/regex_constants.h"};

// What the comparison found over all of tagHeaders; a change that binds
// more may raise them. The misses are mostly the tool's: it cannot see
// namespaces that macros open, and reads macro calls as prototypes.
const double minimumFoundRate = 0.87;
// Measured over the tags that were found and for which the tool gives a signature, not over all
// checked tags. A tag that is missed lowers the found rate alone.
const double minimumSignatureRate = 0.98;

// One symbol as either side reports it. toolTags() and ourTags() fill it from their own formats,
// and key() makes the two comparable.
struct Tag
{
    QString kind;
    // The enclosing scopes joined by "::", empty at file level.
    QString path;
    QString name;
    int line = 0;
    // Not part of key(): two tags can match while their signatures differ, and that is counted on
    // its own.
    QString signature;
    bool hasSignature = false;

    // Paths without template arguments: the tool writes them for some
    // qualified names only.
    QString key() const
    {
        // Drops everything between angle brackets, nested ones included: "vector<_Tp,
        // _Alloc>::iterator" becomes "vector::iterator". A ">" with no "<" open is kept and does
        // not push the depth below zero.
        QString plainPath;
        int depth = 0;
        for (const QChar c : path) {
            if (c == QLatin1Char('<'))
                ++depth;
            else if (c == QLatin1Char('>') && depth > 0)
                --depth;
            else if (depth == 0)
                plainPath += c;
        }
        // Blanks go from the whole key, so "operator bool" and "operatorbool" are the same name.
        // The tabs stay and keep the four parts apart.
        return QString(kind + QLatin1Char('\t') + plainPath + QLatin1Char('\t') + name
                       + QLatin1Char('\t') + QString::number(line))
            .remove(QLatin1Char(' '));
    }
};

// Takes its argument by value because remove() changes the string in place. "(int a, int b)" and
// "(int a,int b)" come out equal.
QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// "name<tab>file<tab>pattern;\"<tab>kind<tab>line:N[<tab>scopekind:path]..."
QVector<Tag> toolTags(const QByteArray &output)
{
    QVector<Tag> tags;
    for (const QByteArray &line : output.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // The pattern is a piece of source text and may hold tabs itself, which split it over
        // several fields. Its end is therefore looked for by the closing ;" and the kind is the
        // field after it, wherever that falls.
        const int end = fields.indexOf(QRegularExpression(QStringLiteral(".*;\"$")));
        // Leaves out lines with no pattern end or with no kind after it, among them the empty
        // piece after the last newline.
        if (end < 0 || end + 1 >= fields.size())
            continue;
        Tag tag;
        tag.name = fields.at(0);
        tag.kind = fields.at(end + 1);
        for (const QString &field : fields.mid(end + 2)) {
            // Splits at the first colon, so the value keeps its own: "class:std::vector" gives the
            // label class and the value std::vector.
            const int colon = field.indexOf(QLatin1Char(':'));
            const QString label = field.left(colon);
            const QString value = field.mid(colon + 1);
            if (label == QLatin1String("line"))
                tag.line = value.toInt();
            else if (label == QLatin1String("signature"))
                tag.signature = value, tag.hasSignature = true;
            else if (label == QLatin1String("class") || label == QLatin1String("struct")
                     || label == QLatin1String("union") || label == QLatin1String("namespace")
                     || label == QLatin1String("enum") || label == QLatin1String("function"))
                tag.path = value;
        }
        tags.append(tag);
    }
    return tags;
}

// The driver's "tag<tab>kind<tab>path<tab>name<tab>line<tab>signature"
// lines; the lines of its "skipped<tab>first<tab>last" blocks go to skipped.
QVector<Tag> ourTags(const QByteArray &output, QSet<int> *skipped)
{
    // Unlike the tool's lines these have a fixed number of fields and no pattern, so the fields
    // can be taken by position.
    QVector<Tag> tags;
    for (const QByteArray &line : output.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() == 3 && fields.at(0) == QLatin1String("skipped")) {
            // Both ends belong to the block: "skipped<tab>10<tab>12" adds 10, 11 and 12.
            for (int n = fields.at(1).toInt(); n <= fields.at(2).toInt(); ++n)
                skipped->insert(n);
            continue;
        }
        // A symbol without a signature still needs its last tab to make six fields, or it is
        // passed over here.
        if (fields.size() != 6 || fields.at(0) != QLatin1String("tag"))
            continue;
        Tag tag;
        tag.kind = fields.at(1);
        tag.path = fields.at(2);
        tag.name = fields.at(3);
        tag.line = fields.at(4).toInt();
        tag.signature = fields.at(5);
        tag.hasSignature = !tag.signature.isEmpty();
        tags.append(tag);
    }
    return tags;
}

} // namespace

// counts() checks one file per row against the baseline. tagsDifferential() is a single test over
// all of tagHeaders, because its rates mean little for one header.
class tst_SemCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void counts_data();
    void counts();
    void tagsDifferential();

private:
    // Returns an empty array on failure, after reporting it. Callers have to ask
    // QTest::currentTestFailed() before they use the output.
    QByteArray runDriver(const QString &path, const QStringList &options);

    QString m_driver;
    // By full path: first is the least number of symbols, second the greatest number of
    // diagnostics.
    QHash<QString, QPair<int, int>> m_baseline;
};

void tst_SemCorpus::initTestCase()
{
    CORPUS_REQUIRE_TREES();
    m_driver = CorpusSupport::driverPath();
    QVERIFY2(QFileInfo(m_driver).isExecutable(), qPrintable(m_driver));

    // "path<tab>symbols<tab>diagnostics" a line.
    QFile baseline(QStringLiteral(SEMANTIC_BASELINE_FILE));
    QVERIFY2(baseline.open(QIODevice::ReadOnly), SEMANTIC_BASELINE_FILE);
    for (const QByteArray &line : baseline.readAll().split('\n')) {
        const QByteArrayList fields = line.split('\t');
        if (fields.size() == 3 && !line.startsWith('#')) {
            m_baseline.insert(QFile::decodeName(fields.at(0)),
                              qMakePair(fields.at(1).toInt(), fields.at(2).toInt()));
        }
    }
    QVERIFY(!m_baseline.isEmpty());
}

QByteArray tst_SemCorpus::runDriver(const QString &path, const QStringList &options)
{
    QString problem;
    QProcess driver;
    // The options come before the file's own arguments, and the path stands last.
    const QStringList arguments = QStringList{"bind"} + options + argumentsFor(path)
                                  + QStringList{path};
    if (!runProcess(driver, m_driver, arguments, 60000, &problem)) {
        // Reported by hand, as QVERIFY's plain return does not fit a function with a result.
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
        return QByteArray();
    }
    const QByteArray errors = driver.readAllStandardError();
    if (driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
        QTest::qFail(qPrintable(path + QLatin1String(": ") + QString::fromUtf8(errors)), __FILE__,
                     __LINE__);
        return QByteArray();
    }
    return driver.readAllStandardOutput();
}

void tst_SemCorpus::counts_data()
{
    QTest::addColumn<QString>("path");
    // An unset variable, 0 and text that is not a number all give 0 and so leave the sample in
    // place.
    const bool all = qEnvironmentVariableIntValue("VORTANE_CORPUS_ALL") != 0;
    for (const char *root : {qtRoot, stdRoot}) {
        for (const QString &path : sampled(CorpusSupport::filesBelow(QLatin1String(root)),
                                           all ? 0 : 12))
            QTest::newRow(qPrintable(path.mid(int(qstrlen(root)) + 1))) << path;
    }
}

// Passes for a file without a baseline row as long as the driver ends well and prints its three
// fields. That lets a run over all files show crashes and hangs beyond the recorded ones.
void tst_SemCorpus::counts()
{
    QFETCH(QString, path);
    const QByteArray output = runDriver(path, QStringList());
    if (QTest::currentTestFailed())
        return;
    const QByteArrayList fields = output.trimmed().split('\t');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(QFile::decodeName(fields.at(0)), path);
    const int symbols = fields.at(1).toInt();
    const int diagnostics = fields.at(2).toInt();
    const auto allowed = m_baseline.constFind(path);
    if (allowed == m_baseline.constEnd()) {
        qInfo("%s: %d symbols, %d diagnostics, not in the baseline", qPrintable(path), symbols,
              diagnostics);
        return;
    }
    // The two limits point opposite ways. With 500 symbols and 3 diagnostics recorded, 510 and 2
    // pass, while 499 symbols or 4 diagnostics fail.
    QVERIFY2(diagnostics <= allowed->second,
             qPrintable(QStringLiteral("%1: %2 diagnostics, the baseline allows %3")
                            .arg(path).arg(diagnostics).arg(allowed->second)));
    QVERIFY2(symbols >= allowed->first,
             qPrintable(QStringLiteral("%1: %2 symbols, fewer than the baseline's %3")
                            .arg(path).arg(symbols).arg(allowed->first)));
}

// Both programs read the same header, and each tag of the tool is looked up among the driver's by
// key(). The comparison goes one way: symbols that only the driver reports are not counted.
void tst_SemCorpus::tagsDifferential()
{
    const QString ctags = QStandardPaths::findExecutable(QStringLiteral("ctags"));
    VORTANE_REQUIRE_TOOL(!ctags.isEmpty(), "universal-ctags");
    QSet<QString> kinds;
    for (const char *kind : checkedKinds)
        kinds.insert(QLatin1String(kind));

    // These counters run over all headers, so a weak header can be made up for by the others.
    int checked = 0;
    int found = 0;
    int signatures = 0;
    int sameSignatures = 0;
    QHash<QString, int> missedByKind;
    for (const char *header : tagHeaders) {
        const QString path = QLatin1String(header).startsWith(QLatin1String("Qt"))
                                 ? QLatin1String(qtRoot) + '/' + QLatin1String(header)
                                 : QLatin1String(stdRoot) + '/' + QLatin1String(header);
        QProcess tool;
        QString problem;
        // toolTags() depends on these options: +p adds prototypes, which ctags leaves out by
        // default, and the fields K, n, s and S give the long kind name, the line, the scope and
        // the signature. "-f -" sends the tags to standard output.
        QVERIFY2(runProcess(tool, ctags,
                            {"--languages=C++", "--kinds-C++=+p",
                             "--fields=+KnsS", "-f", "-", path},
                            60000, &problem),
                 qPrintable(problem));
        QCOMPARE(tool.exitCode(), 0);
        const QVector<Tag> theirs = toolTags(tool.readAllStandardOutput());
        const QByteArray output = runDriver(path, {QStringLiteral("--tags")});
        if (QTest::currentTestFailed())
            return;
        QHash<QString, Tag> ours;
        QSet<int> skipped;
        // Tags with equal keys, such as overloads declared on one line, replace one another, and
        // the last one's signature is the one compared.
        for (const Tag &tag : ourTags(output, &skipped))
            ours.insert(tag.key(), tag);
        // Starts again for each header and is shared by both messages below, so a header prints
        // five lines at most.
        int shown = 0;
        for (const Tag &tag : theirs) {
            // The tool makes up names for unnamed scopes, and reads the
            // blocks that conditions leave out.
            if (!kinds.contains(tag.kind) || tag.path.contains(QLatin1String("__anon"))
                || tag.name.startsWith(QLatin1String("__anon")) || skipped.contains(tag.line))
                continue;
            // Counted after the filter, so this is the number the found rate is divided by.
            ++checked;
            const auto match = ours.constFind(tag.key());
            if (match == ours.constEnd()) {
                ++missedByKind[tag.kind];
                if (shown++ < 5)
                    qInfo("%s:%d: no %s %s in '%s'", header, tag.line, qPrintable(tag.kind),
                          qPrintable(tag.name), qPrintable(tag.path));
                continue;
            }
            ++found;
            if (!tag.hasSignature)
                continue;
            ++signatures;
            if (withoutBlanks(match->signature) == withoutBlanks(tag.signature))
                ++sameSignatures;
            else if (shown++ < 5)
                qInfo("%s:%d: %s: signature %s, the tool's %s", header, tag.line,
                      qPrintable(tag.name), qPrintable(match->signature),
                      qPrintable(tag.signature));
        }
    }
    for (auto it = missedByKind.constBegin(); it != missedByKind.constEnd(); ++it)
        qInfo("missed %d %s tags", it.value(), qPrintable(it.key()));
    // With nothing checked the rate is 0 instead of a division by zero.
    const double foundRate = checked ? double(found) / checked : 0;
    const double signatureRate = signatures ? double(sameSignatures) / signatures : 0;
    // Printed ahead of the checks so that the figures are there when a rate is too low.
    qInfo("%d of %d tags found (%.3f), %d of %d signatures equal (%.3f)", found, checked,
          foundRate, sameSignatures, signatures, signatureRate);
    // Keeps a run that compared nothing from being reported as a matter of rates.
    QVERIFY(checked > 0 && signatures > 0);
    QVERIFY2(foundRate >= minimumFoundRate,
             qPrintable(QStringLiteral("found rate %1 below %2").arg(foundRate).arg(minimumFoundRate)));
    QVERIFY2(signatureRate >= minimumSignatureRate,
             qPrintable(QStringLiteral("signature rate %1 below %2")
                            .arg(signatureRate).arg(minimumSignatureRate)));
}

QTEST_GUILESS_MAIN(tst_SemCorpus)

#include "tst_semcorpus.moc"
