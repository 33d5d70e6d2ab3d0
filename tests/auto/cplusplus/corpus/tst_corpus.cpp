// Real headers through the driver: no crash and no hang on a sample of the Qt
// and standard library trees, and on each sampled file the tokens that the
// compiler's own preprocessing attributes to that file equal ours. Parsed,
// each sampled file's tree has ordered, nested token ranges, every token
// that kept its place in the file points at its spelling there, and the
// file has no more errors than parse-errors.tsv allows; parsed again with
// the Qt words as grammar, a sampled Qt header may only have fewer.
// VORTANE_CORPUS_ALL=1 takes every file of both trees instead of the sample.

#include <cplusplus/control.h>
#include <cplusplus/lexer.h>
#include <cplusplus/literals.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/requiretool.h>

#include "corpustest.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <initializer_list>

using namespace CPlusPlus;

namespace {

using CorpusSupport::argumentsFor;
using CorpusSupport::qtRoot;
using CorpusSupport::runProcess;
using CorpusSupport::sampled;
using CorpusSupport::stdRoot;

// The compiler's queries of itself, which this preprocessor answers as
// unknown names (0), but for the few built-ins it knows, and leaves
// __COUNTER__ alone: the compiler is told to do the same, so that a macro
// that depends on them compares equal everywhere.
const char *const compilerQueries[] = {
    "-D__has_include(x)=0",   "-D__has_include_next(x)=0",
    "-D__has_builtin(x)=__corpus_builtin_##x",
    "-D__corpus_builtin___builtin_is_constant_evaluated=1",
    "-D__corpus_builtin___builtin_launder=1",
    "-D__corpus_builtin___has_unique_object_representations=1",
    "-D__corpus_builtin___is_aggregate=1",
    "-D__has_attribute(x)=0", "-D__has_cpp_attribute(x)=0", "-D__COUNTER__=__COUNTER__"};

// Files that use these themselves are compared for crashes and hangs only
// ("#ifdef __has_include" still holds for the compiler; no __VA_OPT__ here).
const char *const allowlist[] = {"__has_include", "__VA_OPT__"};

// Dates and times differ by format and by the clock.
bool sameClockText(const QByteArray &ours, const QByteArray &theirs)
{
    static const QRegularExpression date(QStringLiteral("^\"(\\w{3} )?\\w{3} [ \\d]?\\d \\d{4}\"$"));
    static const QRegularExpression time(QStringLiteral("^\"\\d\\d:\\d\\d:\\d\\d\"$"));
    for (const QRegularExpression *form : {&date, &time}) {
        if (form->match(QString::fromLatin1(ours)).hasMatch()
            && form->match(QString::fromLatin1(theirs)).hasMatch()) {
            return true;
        }
    }
    return false;
}

// Token texts of plain text, lexed as the translation unit lexes.
void appendTokens(const QByteArray &text, QByteArrayList *tokens)
{
    Lexer lexer(text.constData(), text.constData() + text.size());
    Token token;
    for (lexer.scan(&token); token.kind != T_EOF_SYMBOL; lexer.scan(&token))
        tokens->append(text.mid(int(token.byteStart), int(token.byteLength)));
}

// The compiler writes a _Pragma operator as a #pragma line; the line is
// dropped there, the operator here.
void dropPragmaOperators(QByteArrayList *tokens)
{
    QByteArrayList kept;
    for (int i = 0; i < tokens->size(); ++i) {
        if (tokens->at(i) == "_Pragma" && tokens->value(i + 1) == "(") {
            int depth = 0;
            for (++i; i < tokens->size(); ++i) {
                if (tokens->at(i) == "(")
                    ++depth;
                else if (tokens->at(i) == ")" && --depth == 0)
                    break;
            }
            continue;
        }
        kept << tokens->at(i);
    }
    *tokens = kept;
}

QByteArray unescapedMarkerName(const QByteArray &quoted)
{
    QByteArray name;
    for (int i = 0; i < quoted.size(); ++i) {
        if (quoted.at(i) == '\\' && i + 1 < quoted.size()) {
            const char next = quoted.at(++i);
            if (next >= '0' && next <= '7') {
                int value = next - '0';
                for (int n = 1; n < 3 && i + 1 < quoted.size() && quoted.at(i + 1) >= '0'
                                && quoted.at(i + 1) <= '7'; ++n) {
                    value = value * 8 + quoted.at(++i) - '0';
                }
                name += char(value);
            } else {
                name += next;
            }
        } else {
            name += quoted.at(i);
        }
    }
    return name;
}

// The tokens of `g++ -E` output that its line markers put in the file
// itself (not in a file it includes, even when that is the file again), with
// the line each is on.
QByteArrayList compilerTokensOf(const QByteArray &output, const QByteArray &file,
                                QVector<int> *lines)
{
    static const QRegularExpression marker(
        QStringLiteral("^# (\\d+) \"((?:[^\"\\\\]|\\\\.)*)\"((?: \\d)*)"));
    static const QRegularExpression pragma(QStringLiteral("^\\s*#\\s*pragma\\b"));
    QByteArrayList tokens;
    int depth = -1; // of includes below the file; -1 before it starts
    int line = 0;
    for (const QByteArray &text : output.split('\n')) {
        if (text.startsWith("# ")) {
            const QRegularExpressionMatch match = marker.match(QString::fromUtf8(text));
            if (match.hasMatch()) {
                const QStringList flags = match.captured(3).split(' ', Qt::SkipEmptyParts);
                if (depth < 0 && unescapedMarkerName(match.captured(2).toUtf8()) == file)
                    depth = 0;
                else if (depth >= 0 && flags.contains(QLatin1String("1")))
                    ++depth;
                else if (depth > 0 && flags.contains(QLatin1String("2")))
                    --depth;
                line = match.captured(1).toInt();
                continue;
            }
        }
        if (depth == 0 && !pragma.match(QString::fromUtf8(text)).hasMatch()) {
            const int before = tokens.size();
            appendTokens(text, &tokens);
            lines->insert(lines->size(), tokens.size() - before, line);
        }
        ++line;
    }
    return tokens;
}

// The tokens of our marked-up text, markers read and dropped by a unit.
QByteArrayList ourTokens(const QByteArray &output, const QByteArray &file)
{
    Control control;
    TranslationUnit unit(&control, control.stringLiteral(file.constData(), unsigned(file.size())));
    unit.setSource(output.constData(), std::size_t(output.size()));
    unit.tokenize();
    QByteArrayList tokens;
    for (unsigned i = 1; i + 1 < unit.tokenCount(); ++i) {
        const Token &token = unit.tokenAt(i);
        tokens << output.mid(int(token.byteStart), int(token.byteLength));
    }
    return tokens;
}

QByteArray around(const QByteArrayList &tokens, int index);

// Index after the balanced parentheses that start at index, or index itself
// when no "(" is there.
int afterParentheses(const QByteArrayList &tokens, int index)
{
    if (tokens.value(index) != "(")
        return index;
    int depth = 0;
    for (; index < tokens.size(); ++index) {
        if (tokens.at(index) == "(")
            ++depth;
        else if (tokens.at(index) == ")" && --depth == 0)
            return index + 1;
    }
    return index;
}

bool isNumber(const QByteArray &token)
{
    bool ok = false;
    token.toUInt(&ok);
    return ok;
}

// Where the two token lists may differ, each difference named once in the
// notes: everything else must be equal.
// - The Qt words the preprocessor never expands (the code model reads them),
//   with their arguments; the compiler writes "public" for the signals words,
//   a qFlagLocation call for SIGNAL and SLOT, nothing for the rest.
// - "#pragma push_macro" and "pop_macro" are not carried out, so a word
//   emptied in between stays empty (Q_REQUIRED_RESULT after qstring.h).
// - __LINE__ in a macro body: the compiler gives the line of the use, which
//   is the line its token is on; here the line of the definition or of the
//   call's last argument.
// - A function-like macro called in the arguments of a call of itself stays
//   as written (the argument is read again inside the outer expansion),
//   when the compiler's text goes on as ours does after it.
// - Dates and times.
QString compareTokens(const QByteArrayList &ours, const QByteArrayList &theirs,
                      const QVector<int> &theirLines, QSet<QString> *notes)
{
    static const QSet<QByteArray> qtWords{
        "SIGNAL", "SLOT", "Q_SIGNAL", "Q_SLOT", "Q_SIGNALS", "Q_SLOTS", "Q_EMIT", "Q_FOREACH",
        "Q_ENUMS", "Q_FLAGS", "Q_PROPERTY", "Q_INVOKABLE", "Q_INTERFACES", "Q_PRIVATE_PROPERTY",
        "signals", "slots", "emit", "foreach"};
    static const QByteArrayList warnUnused{"__attribute__", "(", "(", "__warn_unused_result__",
                                           ")", ")"};
    int i = 0;
    int j = 0;
    while (i < ours.size() || j < theirs.size()) {
        const QByteArray a = ours.value(i);
        const QByteArray b = theirs.value(j);
        if (b == "__attribute__" && theirs.mid(j, warnUnused.size()) == warnUnused
            && ours.mid(i, warnUnused.size()) != warnUnused) {
            notes->insert(QStringLiteral("pragma pop_macro not carried out"));
            j += warnUnused.size();
            continue;
        }
        if (a == b || sameClockText(a, b)) {
            ++i;
            ++j;
            continue;
        }
        if (qtWords.contains(a)) {
            notes->insert(QStringLiteral("Qt word %1 kept").arg(QString::fromLatin1(a)));
            i = afterParentheses(ours, i + 1);
            if ((a == "Q_SIGNALS" || a == "signals") && b == "public")
                ++j;
            else if ((a == "SIGNAL" || a == "SLOT") && b == "qFlagLocation")
                j = afterParentheses(theirs, j + 1);
            continue;
        }
        if (isNumber(a) && isNumber(b) && b.toInt() == theirLines.value(j)) {
            notes->insert(QStringLiteral("__LINE__ of a macro body"));
            ++i;
            ++j;
            continue;
        }
        static const QRegularExpression macroName(QStringLiteral("^_*[A-Z][A-Z0-9_]*$"));
        if (ours.value(i + 1) == "(" && macroName.match(QString::fromLatin1(a)).hasMatch()) {
            // Where the compiler's text goes on as ours does after the call.
            const int after = afterParentheses(ours, i + 1);
            const QByteArrayList rest = ours.mid(after, 12);
            for (int k = j; k < qMin(theirs.size(), j + 400); ++k) {
                if (theirs.mid(k, rest.size()) == rest) {
                    notes->insert(QStringLiteral("%1 called in its own arguments not expanded")
                                      .arg(QString::fromLatin1(a)));
                    i = after;
                    j = k;
                    break;
                }
            }
            if (i == after)
                continue;
        }
        return QStringLiteral("token %1 of ours (%2), %3 of g++ (%4) differ\n  ours: %5\n  g++:  %6")
            .arg(i)
            .arg(ours.size())
            .arg(j)
            .arg(theirs.size())
            .arg(QString::fromUtf8(around(ours, i)), QString::fromUtf8(around(theirs, j)));
    }
    return QString();
}

QByteArray around(const QByteArrayList &tokens, int index)
{
    return tokens.mid(qMax(0, index - 8), 16).join(' ');
}

} // namespace

class tst_Corpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sample_data();
    void sample();
    void parse_data() { sample_data(); }
    void parse();
    void parseWithQtWords_data();
    void parseWithQtWords();

private:
    void checkParse(const QString &path, const QStringList &options);

    QString m_driver;
    QHash<QString, int> m_errorBaseline;
    // Predefined macros whose numbers do not fit the 32 bits conditions
    // saturate to, so that the compiler and we take other branches on them.
    QStringList m_wideMacros;
};

void tst_Corpus::initTestCase()
{
    CORPUS_REQUIRE_TREES();
    m_driver = CorpusSupport::driverPath();
    const CorpusSupport::GccConfiguration configuration = CorpusSupport::probeGcc();
    QVERIFY2(configuration.error.isEmpty(), qPrintable(configuration.error));
    static const QRegularExpression define(QStringLiteral("^#define (\\w+) \\(?-?(\\w+?)[uUlL]*\\)?$"));
    for (const QByteArray &line : configuration.macros.split('\n')) {
        const QRegularExpressionMatch match = define.match(QString::fromLatin1(line));
        bool ok = false;
        const qulonglong value = match.captured(2).toULongLong(&ok, 0);
        if (match.hasMatch() && ok && value > 0x7fffffffull)
            m_wideMacros << match.captured(1);
    }
    QVERIFY(m_wideMacros.contains(QLatin1String("__SIZE_MAX__")));
    QVERIFY2(QFileInfo(m_driver).isExecutable(), qPrintable(m_driver));

    // "path<tab>errors" a line; the counts may only fall.
    QFile baseline(QStringLiteral(BASELINE_FILE));
    QVERIFY2(baseline.open(QIODevice::ReadOnly), BASELINE_FILE);
    for (const QByteArray &line : baseline.readAll().split('\n')) {
        const QByteArrayList fields = line.split('\t');
        if (fields.size() == 2 && !line.startsWith('#'))
            m_errorBaseline.insert(QFile::decodeName(fields.at(0)), fields.at(1).toInt());
    }
}

namespace {

// A "path" row for each sampled file of the trees.
void addSampleRows(std::initializer_list<const char *> roots)
{
    QTest::addColumn<QString>("path");
    const bool all = qEnvironmentVariableIntValue("VORTANE_CORPUS_ALL") != 0;
    const int perTree = all ? 0 : 20;
    for (const char *root : roots) {
        for (const QString &path : sampled(CorpusSupport::filesBelow(QLatin1String(root)), perTree))
            QTest::newRow(qPrintable(path.mid(int(qstrlen(root)) + 1))) << path;
    }
}

} // namespace

void tst_Corpus::sample_data()
{
    addSampleRows({qtRoot, stdRoot});
}

void tst_Corpus::sample()
{
    QFETCH(QString, path);
    const QStringList arguments = argumentsFor(path);

    QString problem;
    QProcess driver;
    QVERIFY2(runProcess(driver, m_driver, QStringList{"pp"} + arguments + QStringList{path},
                        60000, &problem),
             qPrintable(problem));
    const QByteArray driverErrors = driver.readAllStandardError();
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit, driverErrors.constData());
    QCOMPARE(driver.exitCode(), 0);
    const QByteArray output = driver.readAllStandardOutput();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray source = file.readAll();
    for (const char *word : allowlist) {
        if (source.contains(word)) {
            qInfo("%s uses %s: compared for crashes and hangs only", qPrintable(path), word);
            return;
        }
    }
    static const QRegularExpression condition(QStringLiteral("^\\s*#\\s*(el)?if\\b.*$"),
                                              QRegularExpression::MultilineOption);
    for (auto it = condition.globalMatch(QString::fromUtf8(source)); it.hasNext();) {
        const QString line = it.next().captured();
        for (const QString &name : qAsConst(m_wideMacros)) {
            if (line.contains(name)) {
                qInfo("%s tests %s, wider than conditions count: compared for crashes and "
                      "hangs only", qPrintable(path), qPrintable(name));
                return;
            }
        }
    }

    QStringList queries;
    for (const char *query : compilerQueries)
        queries << QLatin1String(query);
    QProcess gcc;
    QVERIFY2(runProcess(gcc, QStringLiteral("g++"),
                        QStringList{"-std=c++11", "-E"} + arguments + queries
                            + QStringList{"-x", "c++", path},
                        60000, &problem),
             qPrintable(problem));
    // A header that refuses to be read alone (#error) still has its tokens written.
    const QByteArray expected = gcc.readAllStandardOutput();
    const QByteArray gccErrors = gcc.readAllStandardError();
    if (gcc.exitCode() != 0 && gccErrors.contains("No such file or directory")) {
        qInfo("%s includes a header that is not installed: compared for crashes and hangs only",
              qPrintable(path));
        return;
    }
    QVERIFY2(!expected.isEmpty(), gccErrors.constData());

    const QByteArray name = QFile::encodeName(path);
    QVector<int> theirLines;
    const QByteArrayList theirs = compilerTokensOf(expected, name, &theirLines);
    QByteArrayList ours = ourTokens(output, name);
    dropPragmaOperators(&ours);
    QSet<QString> notes;
    const QString difference = compareTokens(ours, theirs, theirLines, &notes);
    for (const QString &note : qAsConst(notes))
        qInfo("%s: %s", qPrintable(path), qPrintable(note));
    QVERIFY2(difference.isEmpty(),
             qPrintable(path + QLatin1String(": ") + difference + QLatin1Char('\n')
                        + QString::fromUtf8(driverErrors)));
}

void tst_Corpus::parse()
{
    QFETCH(QString, path);
    checkParse(path, QStringList());
}

// The Qt tree's sample with the three Qt bits on, against the same baseline.
void tst_Corpus::parseWithQtWords_data()
{
    addSampleRows({qtRoot});
}

void tst_Corpus::parseWithQtWords()
{
    QFETCH(QString, path);
    checkParse(path, QStringList{QStringLiteral("--qt")});
}

void tst_Corpus::checkParse(const QString &path, const QStringList &options)
{
    QString problem;
    QProcess driver;
    const QStringList arguments = QStringList{"parse"} + options + argumentsFor(path)
                                  + QStringList{path};
    QVERIFY2(runProcess(driver, m_driver, arguments, 60000, &problem),
             qPrintable(problem));
    const QByteArray driverErrors = driver.readAllStandardError();
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit, driverErrors.constData());
    QVERIFY2(driver.exitCode() == 0, driverErrors.constData());
    const QByteArrayList fields = driver.readAllStandardOutput().trimmed().split('\t');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(QFile::decodeName(fields.at(0)), path);
    const int errors = fields.at(1).toInt();
    const auto allowed = m_errorBaseline.constFind(path);
    if (allowed == m_errorBaseline.constEnd()) {
        qInfo("%s: %d errors, not in the baseline", qPrintable(path), errors);
        return;
    }
    QVERIFY2(errors <= allowed.value(),
             qPrintable(QStringLiteral("%1: %2 errors, the baseline allows %3")
                            .arg(path)
                            .arg(errors)
                            .arg(allowed.value())));
    if (errors < allowed.value() && options.isEmpty())
        qInfo("%s: %d errors, fewer than the baseline's %d: lower it", qPrintable(path), errors,
              allowed.value());
}

QTEST_GUILESS_MAIN(tst_Corpus)

#include "tst_corpus.moc"
