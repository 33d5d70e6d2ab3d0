// One program, values.cpp, stopped at its "stop" line under the gdb engine,
// the LLDB bridge engine and the LLDB command-line engine; each variable as
// the Locals view shows it (value, type, number of children and the first
// children) is held against what the debugger itself prints of it: gdb's
// "output" with its libstdc++ printers, lldb's "frame variable". Neither
// prints Qt's values, so their rows hold the values' contents.
#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/gdb/gdbplainengine.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/lldb/lldbengine2.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/simplifytype.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <core/editormanager/editormanager.h>
#include <projectexplorer/devicesupport/desktopdevice.h>

#include <testlib/debuggersettingvalue.h>
#include <testlib/enginesession.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Names of local variables in values.cpp. Both plain debugger runs ask for each of them, and the
// names double as keys of m_printed and m_types, as part of a row's tag and, behind "local.", as
// the item's iname. A name added here is printed in both runs, but it is only tested once it has a
// row as well.
const char *const variables[] = {
    "vec", "cref", "ages", "scores", "names", "text", "unique", "shared", "other", "weak",
    "second", "bob", "number", "ref", "derived", "qstring", "qbytes", "qlist", "qvector",
    "qmap", "qhash", "qstrings", "queue", "array", "engaged", "empty", "variant", "tuple", "pair",
    "qvariant", "stack", "forward", "shape"};

// The engines keep their logs for a failure's message.
template <class Engine>
class EngineUnderTest : public Engine
{
public:
    using Engine::Engine;
    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        // showMessage() is const in the base class but has to append here. The cast holds as long
        // as the engine object itself is not created const.
        const_cast<EngineUnderTest *>(this)->messages << message;
        Engine::showMessage(message, channel, timeout);
    }
    // The last 40 messages, one per line. With 100 messages mid() starts at 60; with 12 the
    // difference would be -28, which qMax() turns into 0.
    QString log() const
    {
        return messages.mid(qMax(0, messages.size() - 40)).join(QLatin1Char('\n'));
    }
    QStringList messages;
};

using GdbEngineUnderTest = EngineUnderTest<GdbPlainEngine>;
using LldbEngineUnderTest = EngineUnderTest<LldbEngine>;
using LldbCliEngineUnderTest = EngineUnderTest<LldbEngine2>;

// "name = value" of an item's children, a child with children of its own
// followed by those in braces.
QString childrenText(const WatchItem *item, int count)
{
    // Reads rows that are already in the model and fetches none, so shownAsPrinted() has to expand
    // the item first. At most count rows are taken on each level.
    QStringList texts;
    for (int row = 0; row < item->rowCount() && row < count; ++row) {
        auto child = static_cast<const WatchItem *>(item->child(row));
        // Column 0 holds the name and column 1 the value. A child without a value still gives its
        // name and the equals sign, so a base class without one, followed by a member, reads "Base
        // = , member = 2".
        QString text = child->data(0, Qt::DisplayRole).toString() + QLatin1String(" = ")
                       + child->data(1, Qt::DisplayRole).toString();
        if (child->rowCount() > 0)
            text += QLatin1String(" {") + childrenText(child, count) + QLatin1Char('}');
        texts << text;
    }
    return texts.join(QLatin1String(", "));
}

// The pattern with \1... replaced by the facts.
QString withFacts(QString pattern, const QRegularExpressionMatch &facts)
{
    // Counts down so that a \10 would be replaced before \1 could eat its first digit. Facts from
    // a row without a printed pattern have no captures; the last index is then -1 and the pattern
    // comes back unchanged.
    for (int i = facts.lastCapturedIndex(); i > 0; --i) {
        // The facts go into a regular expression, so they are escaped: a captured 2.5 becomes 2\.5
        // and its dot matches only a dot.
        pattern.replace(QLatin1Char('\\') + QString::number(i),
                        QRegularExpression::escape(facts.captured(i)));
    }
    return pattern;
}

// A type as the view spells it: simplified; gdb names a pointer's dynamic
// type first, as "/* real type = T * */".
QString viewSpelling(QString type)
{
    // The capture is greedy and ends at the closing comment mark, so the star of the pointer type
    // stays in it and the result is "T *".
    const QRegularExpressionMatch real
        = QRegularExpression(QLatin1String("^/\\* real type = (.*) \\*/")).match(type);
    if (real.hasMatch())
        type = real.captured(1);
    return simplifyType(type);
}

// What gdb prints for a variable: the variable, and a smart pointer's pointee.
QStringList gdbExpressions(const QString &variable)
{
    // std::weak_ptr has no operator*, so its pointee is reached through the libstdc++ member
    // _M_ptr.
    if (variable == QLatin1String("weak"))
        return {variable, QLatin1String("*weak._M_ptr")};
    // The order counts: gdbPrinted() prints one line per expression, and the row patterns expect
    // the variable's own line first and the pointee after the line end.
    if (variable == QLatin1String("unique") || variable == QLatin1String("shared")
        || variable == QLatin1String("other") || variable == QLatin1String("shape"))
        return {variable, QLatin1Char('*') + variable};
    return {variable};
}

// What lldb prints for a variable: the variable, a unique_ptr's pointee and
// a shared or weak pointer's use count, which lldb's own line leaves out.
QStringList lldbExpressions(const QString &variable)
{
    // The variable itself has to come first: lldbPrinted() stores its text with insert(), which
    // would overwrite the text of a further expression added earlier.
    if (variable == QLatin1String("unique") || variable == QLatin1String("shape"))
        return {variable, QLatin1Char('*') + variable};
    if (variable == QLatin1String("shared") || variable == QLatin1String("other")
        || variable == QLatin1String("weak"))
        return {variable, variable + QLatin1String("._M_refcount._M_pi->_M_use_count")};
    return {variable};
}

// The types the view names otherwise than the debugger: lldb 14 names a
// tuple without its arguments; a QVariant names what it holds; gdb's
// "whatis" names a stack's container without its allocator, which the view
// reads off the type's full name and leaves out with the container.
QString shownTypeOf(const QString &engine, const QString &variable, const QString &printed)
{
    // The row's engine is passed here and not the debugger, because "lldb" and "lldbcli" share one
    // printed type but show a tuple and a QVariant differently.
    if (variable == QLatin1String("stack") && engine == QLatin1String("gdb"))
        return QLatin1String("std::stack<int>");
    if (variable == QLatin1String("tuple") && engine == QLatin1String("lldb")) {
        return viewSpelling(QLatin1String("std::tuple<int, double, std::basic_string<char, "
                                          "std::char_traits<char>, std::allocator<> > >"));
    }
    if (variable == QLatin1String("qvariant") && engine != QLatin1String("lldbcli"))
        return QLatin1String("QVariant (int)");
    return viewSpelling(printed);
}

} // namespace

// Each data row goes through the same steps: compile values.cpp, run the plain debugger and keep
// what it printed, bring an engine to the same stop, then compare. The results of the first three
// steps are kept in members, so a later row of the same engine can reuse them. Starting one engine
// ends the session of another, so rows of one engine belong together in the table.
class tst_PrintedValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shownAsPrinted_data();
    void shownAsPrinted();

private:
    bool compileProgram(QString *errorMessage);
    void gdbPrinted(QMap<QString, QString> *printed, QMap<QString, QString> *types);
    void lldbPrinted(QMap<QString, QString> *printed, QMap<QString, QString> *types);
    WatchHandler *stoppedUnder(const QString &engine, QString *errorMessage);
    template <class Engine>
    WatchHandler *started(std::unique_ptr<TestLib::EngineSession<Engine>> &session,
                          const QString &engine, const DebuggerRunParameters &rp,
                          QString *errorMessage);
    void endSessions();

    QTemporaryDir m_dir;
    QString m_program;
    QString m_lldb;
    // Counted from 1; 0 means that no stop line was found.
    int m_stopLine = 0;
    // False together with an empty m_compileError means that no attempt was made yet.
    bool m_compiled = false;
    QString m_compileError;
    // The outer key is "gdb" or "lldb" here and in m_types; the rows of "lldbcli" read the "lldb"
    // entry.
    QMap<QString, QMap<QString, QString>> m_printed; // engine -> variable -> text
    QMap<QString, QMap<QString, QString>> m_types;   // engine -> variable -> type
    QMap<QString, QString> m_sessionErrors;          // engine -> why it did not stop
    std::unique_ptr<TestLib::SettingValue> m_unsorted;
    // At most one of the three sessions is set, as stoppedUnder() ends them all before it starts
    // one.
    std::unique_ptr<TestLib::EngineSession<GdbEngineUnderTest>> m_gdb;
    std::unique_ptr<TestLib::EngineSession<LldbEngineUnderTest>> m_lldbSession;
    std::unique_ptr<TestLib::EngineSession<LldbCliEngineUnderTest>> m_lldbCli;
};

void tst_PrintedValues::initTestCase()
{
    // With this variable set, gdb may ask debug info servers over the network. It is removed here
    // so that the child processes and the sessions inherit an environment without it.
    qunsetenv("DEBUGINFOD_URLS");
    QVERIFY(m_dir.isValid());
    // Members in declaration order, as the debuggers print them.
    m_unsorted.reset(new TestLib::SettingValue(SortStructMembers, false));
    QFile source(QLatin1String(VORTANE_PRINTED_VALUES_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = source.readAll().split('\n');
    for (int i = 0; i < lines.size() && m_stopLine == 0; ++i) {
        if (lines.at(i).endsWith("// stop"))
            m_stopLine = i + 1;
    }
    QVERIFY(m_stopLine > 0);
    m_lldb = QStandardPaths::findExecutable(QLatin1String("lldb"));
}

void tst_PrintedValues::cleanupTestCase()
{
    endSessions();
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    m_unsorted.reset();
}

// Ends whatever session exists and leaves all three pointers empty. stoppedUnder() calls it before
// each start and cleanupTestCase() once more at the end; without a session it only closes boxes
// and editors.
void tst_PrintedValues::endSessions()
{
    if (m_gdb)
        m_gdb->finish();
    if (m_lldbSession)
        m_lldbSession->finish();
    // The command-line engine ends on the plain quit.
    if (m_lldbCli && !m_lldbCli->finished()) {
        m_lldbCli->engine->quitDebugger();
        // The engine ends asynchronously, so the event loop has to run until finished() holds.
        // After 10 seconds a warning is given, and the cleanup below still takes place.
        if (!QTest::qWaitFor([this] { return m_lldbCli->finished(); }, 10000))
            qWarning("The command-line LLDB session did not end.");
    }
    m_gdb.reset();
    m_lldbSession.reset();
    m_lldbCli.reset();
    TestLib::closeBoxes();
    Core::EditorManager::closeAllEditors(false);
}

bool tst_PrintedValues::compileProgram(QString *errorMessage)
{
    // An attempt is over once the flag or the error text is set. A failed one is reported to each
    // further row without running g++ again.
    if (m_compiled || !m_compileError.isEmpty()) {
        *errorMessage = m_compileError;
        return m_compiled;
    }
    QStringList qtFlags;
    QProcess pkgConfig;
    pkgConfig.start(QLatin1String("pkg-config"),
                    {QLatin1String("--cflags"), QLatin1String("--libs"), QLatin1String("Qt5Core")});
    // A missing pkg-config makes waitForFinished() return false, and so does a timeout; a missing
    // Qt5Core package shows in the exit code. All of these lead to the fixed paths below.
    if (pkgConfig.waitForFinished(30000) && pkgConfig.exitCode() == 0) {
        qtFlags = QString::fromLocal8Bit(pkgConfig.readAllStandardOutput())
                      .split(QRegularExpression(QLatin1String("\\s+")), Qt::SkipEmptyParts);
    } else {
        // Debian and its relatives install the Qt 5 headers here on x86-64. On other systems the
        // compile step depends on pkg-config.
        const QString include = QLatin1String("/usr/include/x86_64-linux-gnu/qt5");
        qtFlags = QStringList{QLatin1String("-I") + include,
                              QLatin1String("-I") + include + QLatin1String("/QtCore"),
                              QLatin1String("-lQt5Core")};
    }
    m_program = m_dir.filePath(QLatin1String("values"));
    QProcess compiler;
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    // -g describes the local variables to the debuggers and -O0 keeps them in memory. Qt 5
    // libraries may insist on position-independent code, hence -fPIC. The Qt flags stand last
    // because the linker can resolve libraries from left to right, after the source that needs
    // them.
    compiler.start(QLatin1String("g++"),
                   QStringList{QLatin1String("-g"), QLatin1String("-O0"), QLatin1String("-fPIC"),
                               QLatin1String(VORTANE_PRINTED_VALUES_SOURCE), QLatin1String("-o"),
                               m_program}
                       + qtFlags);
    m_compiled = compiler.waitForFinished(120000) && compiler.exitCode() == 0;
    if (!m_compiled) {
        // The prefix keeps the text from being empty when g++ printed nothing, for example because
        // it timed out; an empty text would count as not yet tried.
        m_compileError = QLatin1String("g++: ") + QString::fromLocal8Bit(compiler.readAll());
        compiler.kill();
        compiler.waitForFinished(2000);
    }
    *errorMessage = m_compileError;
    return m_compiled;
}

// gdb's "output" and "whatis" of every variable at the stop, each after a
// marker line.
void tst_PrintedValues::gdbPrinted(QMap<QString, QString> *printed, QMap<QString, QString> *types)
{
    // A pointer to a base is named by the class of what it points to.
    QStringList arguments{QLatin1String("-nx"), QLatin1String("-batch"), QLatin1String("-ex"),
                          QLatin1String("set print object on"), QLatin1String("-ex"),
                          QStringLiteral("break %1:%2")
                              .arg(QLatin1String(VORTANE_PRINTED_VALUES_SOURCE))
                              .arg(m_stopLine),
                          QLatin1String("-ex"), QLatin1String("run")};
    // For the variable number the output is "@@number", a line with its value, "@@:number" and a
    // line such as "type = int".
    for (const char *variable : variables) {
        const QString name = QLatin1String(variable);
        // The doubled backslash leaves \n for gdb, whose echo turns it into a line end.
        arguments << QLatin1String("-ex") << QStringLiteral("echo @@%1\\n").arg(name);
        for (const QString &expression : gdbExpressions(name)) {
            // gdb's output command prints a value without the "$1 = " that print puts in front,
            // and without a line end, so an echo supplies one after each expression.
            arguments << QLatin1String("-ex") << QLatin1String("output ") + expression
                      << QLatin1String("-ex") << QLatin1String("echo \\n");
        }
        arguments << QLatin1String("-ex") << QStringLiteral("echo @@:%1\\n").arg(name)
                  << QLatin1String("-ex") << QLatin1String("whatis ") + name;
    }
    arguments << m_program;
    QProcess gdb;
    gdb.setWorkingDirectory(m_dir.path());
    gdb.start(QLatin1String("gdb"), arguments);
    // A gdb that hangs is stopped after a minute. What it printed until then is still read, and
    // the rows of the variables that are missing fail at their pattern or at the missing type.
    if (!gdb.waitForFinished(60000)) {
        gdb.kill();
        gdb.waitForFinished(2000);
    }
    const QStringList parts = QString::fromUtf8(gdb.readAllStandardOutput())
                                  .split(QLatin1String("@@"));
    for (const QString &part : parts.mid(1)) {
        const int end = part.indexOf(QLatin1Char('\n'));
        const QString text = part.mid(end + 1).trimmed();
        // For ":vec" the line ends at 4 and mid(1, 3) gives "vec". The type follows the first " =
        // ", which is at 4 in "type = int", so the text from 7 on is kept. A later " = " from a
        // real type note stays in it for viewSpelling().
        if (part.startsWith(QLatin1Char(':')))
            types->insert(part.mid(1, end - 1), text.mid(text.indexOf(QLatin1String(" = ")) + 3));
        else
            printed->insert(part.left(end), text);
    }
}

// lldb's "frame variable" of every variable at the stop, with lldb's own
// formatters, which need its Python module.
void tst_PrintedValues::lldbPrinted(QMap<QString, QString> *printed, QMap<QString, QString> *types)
{
    QStringList arguments{QLatin1String("-b"), QLatin1String("-o"),
                          QStringLiteral("breakpoint set -f %1 -l %2")
                              .arg(QLatin1String(VORTANE_PRINTED_VALUES_SOURCE))
                              .arg(m_stopLine),
                          QLatin1String("-o"), QLatin1String("run")};
    QHash<QString, QString> variableOf; // expression -> variable
    for (const char *variable : variables) {
        for (const QString &expression : lldbExpressions(QLatin1String(variable))) {
            arguments << QLatin1String("-o") << QLatin1String("frame variable ") + expression;
            variableOf.insert(expression, QLatin1String(variable));
        }
    }
    // Besides ending the program, this command's echo marks the end of the last variable's text.
    arguments << QLatin1String("-o") << QLatin1String("process kill") << m_program;
    QProcess lldb;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String("PYTHONPATH"), lldbPythonPath(m_lldb));
    lldb.setProcessEnvironment(env);
    lldb.setWorkingDirectory(m_dir.path());
    lldb.start(m_lldb, arguments);
    if (!lldb.waitForFinished(60000)) {
        lldb.kill();
        lldb.waitForFinished(2000);
    }
    // "(type) expression = ..."; the lines of a variable's further
    // expressions follow its own.
    const QStringList parts = QString::fromUtf8(lldb.readAllStandardOutput())
                                  .split(QLatin1String("(lldb) frame variable "));
    // In batch mode lldb echoes each command after its prompt. Splitting at that echo leaves parts
    // that begin with the expression; the first part, from before any of them, is dropped.
    for (const QString &part : parts.mid(1)) {
        const int end = part.indexOf(QLatin1Char('\n'));
        const QString expression = part.left(end);
        QString text = part.mid(end + 1);
        // Only the last part contains another prompt; between the others the split has already
        // removed it.
        const int next = text.indexOf(QLatin1String("\n(lldb) ")); // "process kill"
        if (next >= 0)
            text.truncate(next);
        text = text.trimmed();
        const QString variable = variableOf.value(expression);
        // A further expression's line is added below the variable's own, so that one pattern can
        // read both. For unique the last line is then of the form "(int) *unique = 5".
        if (expression != variable) {
            printed->insert(variable, printed->value(variable) + QLatin1Char('\n') + text);
            continue;
        }
        // In "(int) number = 42" the search finds the bracket at 4, and mid(1, 3) is "int".
        // Looking for the bracket together with the name steps over brackets inside the type
        // itself.
        const int typeEnd = text.indexOf(QLatin1String(") ") + variable + QLatin1String(" = "));
        if (text.startsWith(QLatin1Char('(')) && typeEnd > 0)
            types->insert(variable, text.mid(1, typeEnd - 1));
        printed->insert(variable, text);
    }
}

namespace {

BreakpointParameters stopBreakpoint(int line)
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = QLatin1String(VORTANE_PRINTED_VALUES_SOURCE);
    params.lineNumber = line;
    return params;
}

// Runs the event loop until the engine has stopped and the locals are in, or for a minute at most.
// The guard is tested first, because the engine must not be touched once the session has ended.
template <class Session>
bool waitForLocals(Session &session)
{
    // The locals update after the stop brings the last variable of all.
    return QTest::qWaitFor([&session] {
        return !session.guard.isNull() && session.engine->state() == InferiorStopOk
               && session.engine->watchHandler()->findByIName("local.shape");
    }, 60000);
}

} // namespace

// The session of `engine` stopped at the stop line, started on first use.
WatchHandler *tst_PrintedValues::stoppedUnder(const QString &engine, QString *errorMessage)
{
    // A session whose guard still holds serves the further rows of its engine, with the rows of
    // its model that were fetched before.
    if (engine == QLatin1String("gdb") && m_gdb && m_gdb->guard)
        return m_gdb->engine->watchHandler();
    if (engine == QLatin1String("lldb") && m_lldbSession && m_lldbSession->guard)
        return m_lldbSession->engine->watchHandler();
    if (engine == QLatin1String("lldbcli") && m_lldbCli && m_lldbCli->guard)
        return m_lldbCli->engine->watchHandler();
    // A session that did not stop is not tried again for every row.
    if (m_sessionErrors.contains(engine)) {
        *errorMessage = m_sessionErrors.value(engine);
        return nullptr;
    }
    endSessions();
    // The breakpoint belongs to the common breakHandler() and not to a session. It is added once
    // for all engines, and cleanupTestCase() removes it.
    if (breakHandler()->allBreakpoints().isEmpty())
        breakHandler()->appendBreakpoint(stopBreakpoint(m_stopLine));

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = m_program;
    rp.environment = Utils::Environment::systemEnvironment();
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    rp.displayName = QLatin1String("printed values");
    if (engine == QLatin1String("gdb")) {
        rp.debuggerCommand = QStandardPaths::findExecutable(QLatin1String("gdb"));
        return started(m_gdb, engine, rp, errorMessage);
    }
    // Both LLDB engines start with the same parameters. What differs is the engine class of the
    // session, picked by the pointer that is handed on.
    rp.masterEngineType = LldbEngineType;
    rp.debuggerCommand = m_lldb;
    if (engine == QLatin1String("lldbcli"))
        return started(m_lldbCli, engine, rp, errorMessage);
    return started(m_lldbSession, engine, rp, errorMessage);
}

// Creates the session in the member that is passed in, so it lives on for later rows, and
// endSessions() finds it after a failure too.
template <class Engine>
WatchHandler *tst_PrintedValues::started(std::unique_ptr<TestLib::EngineSession<Engine>> &session,
                                         const QString &engine,
                                         const DebuggerRunParameters &rp, QString *errorMessage)
{
    session.reset(new TestLib::EngineSession<Engine>);
    session->start(rp);
    if (waitForLocals(*session))
        return session->engine->watchHandler();
    *errorMessage = session->guard ? session->engine->log() : engine + QLatin1String(" session ended");
    // The log belongs to the engine, so it can be read only while the guard holds; otherwise a
    // short text takes its place. The key is the engine's name, as "lldb" and "lldbcli" can fail
    // for different reasons.
    m_sessionErrors.insert(engine, *errorMessage);
    return nullptr;
}

// A row's printed pattern captures the facts, and the value and children patterns refer to them by
// number. Most numbers and words in values.cpp can therefore change without a change here, as long
// as the number of entries stays. Rows without a printed pattern repeat the program's values and
// have to follow them.
void tst_PrintedValues::shownAsPrinted_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("variable");
    // What the debugger prints of the variable, its facts captured; the IDE's
    // value and first children are patterns where \1... stand for the facts.
    // The type shown is the one the debugger names (gdb's "whatis", the head
    // of lldb's line) in the view's spelling.
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("value");
    // Rows that the item must have in the model. With 0 the item is not expanded.
    QTest::addColumn<int>("childCount");
    QTest::addColumn<QString>("children"); // "name = value, ..."

    // Gives the row its tag, such as "gdb vec", and fills the first two columns. The reference it
    // returns lets the caller add the other four, in the order of the columns above.
    const auto row = [](const char *engine, const char *variable) -> QTestData & {
        return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine),
                                                                     QLatin1String(variable))))
               << QString::fromLatin1(engine) << QString::fromLatin1(variable);
    };
    const QString address = QStringLiteral("@0x[0-9a-f]+");
    const QString anything; // no facts from the debugger's printing

    // gdb, with its libstdc++ printers.
    const QString vector = QStringLiteral(
        "^std::vector of length (\\d+), capacity (\\d+) = \\{(\\d+), (\\d+), (\\d+)\\}$");
    // Captures the use count, the weak count and, from the second expression's line, the pointee.
    // The value pattern puts them in another order: 2, 1 and 5 become "5 (use count 2, weak count
    // 1)".
    const QString counts = QStringLiteral("^std::(?:shared|weak)_ptr<int> \\(use count (\\d+), "
                                          "weak count (\\d+)\\) = \\{get\\(\\) = 0x[0-9a-f]+\\}\n"
                                          "(\\d+)$");
    // Group 1 is the length, 2 the capacity, and 3 to 5 are the elements. A printed "length 3,
    // capacity 4 = {1, 2, 3}" thus asks for "<3 items, capacity 4>".
    row("gdb", "vec") << vector << "<\\1 items, capacity \\2>" << 3
                      << "\\[0\\] = \\3, \\[1\\] = \\4, \\[2\\] = \\5";
    row("gdb", "cref") << vector << "<\\1 items, capacity \\2>" << 3
                       << "\\[0\\] = \\3, \\[1\\] = \\4, \\[2\\] = \\5";
    // gdb's [key] = value is a row named by the key.
    row("gdb", "ages") << "^std::map with (\\d+) elements = "
                          "\\{\\[(\"\\w+\")\\] = (\\d+), \\[(\"\\w+\")\\] = (\\d+)\\}$"
                       << "<\\1 items>" << 2 << "\\2 = \\3, \\4 = \\5";
    // gdb writes "element" for a single entry, so a second one in the map would break this
    // pattern. One entry also has no order that could vary.
    row("gdb", "scores") << "^std::unordered_map with (\\d+) element = "
                            "\\{\\[(\"\\w+\")\\] = (\\d+)\\}$"
                         << "<\\1 items>" << 1 << "\\2 = \\3";
    row("gdb", "names") << "^std::__cxx11::list = \\{\\[0\\] = (\"\\w+\"), \\[1\\] = (\"\\w+\")\\}$"
                        << "<2 items>" << 2 << "\\[0\\] = \\1, \\[1\\] = \\2";
    row("gdb", "text") << "^(\"\\w+\")$" << "\\1" << 0 << "";
    // A smart pointer shows what it points to: gdb's line for it, then for
    // its pointee.
    row("gdb", "unique") << "^std::unique_ptr<int> = \\{get\\(\\) = 0x[0-9a-f]+\\}\n(\\d+)$"
                         << "\\1" << 0 << "";
    row("gdb", "shared") << counts << "\\3 \\(use count \\1, weak count \\2\\)" << 0 << "";
    row("gdb", "other") << counts << "\\3 \\(use count \\1, weak count \\2\\)" << 0 << "";
    row("gdb", "weak") << counts << "\\3 \\(use count \\1, weak count \\2\\)" << 0 << "";
    row("gdb", "second") << "^(\\d+)$" << "\\1" << 0 << "";
    row("gdb", "bob") << "^\\{first = (\"\\w+\"), second = (\\d+)\\}$" << "\\(\\1, \\2\\)" << 2
                      << "first = \\1, second = \\2";
    row("gdb", "number") << "^(\\d+)$" << "\\1" << 0 << "";
    row("gdb", "ref") << "^\\(int &\\) @0x[0-9a-f]+: (\\d+)$" << "\\1" << 0 << "";
    // A base class is a row of its own before the members.
    row("gdb", "derived") << "^\\{<(\\w+)> = \\{(\\w+) = (\\d+)\\}, "
                             "(\\w+) = (\\d+), (\\w+) = (\\d+)\\}$"
                          << address << 3
                          << "\\[\\1\\] = " + address + " \\{\\2 = \\3\\}, \\4 = \\5, \\6 = \\7";
    // Qt's values, as the program sets them.
    row("gdb", "qstring") << anything << "\"qt text\"" << 0 << "";
    // Five children for five bytes, of which the pattern names two; what follows them is not
    // compared.
    row("gdb", "qbytes") << anything << "\"bytes\"" << 5 << "\\[0\\] = 98 'b', \\[1\\] = 121 'y'";
    row("gdb", "qlist") << anything << "<2 items>" << 2 << "\\[0\\] = 4, \\[1\\] = 5";
    row("gdb", "qvector") << anything << "<3 items>" << 3
                          << "\\[0\\] = 6, \\[1\\] = 7, \\[2\\] = 8";
    row("gdb", "qmap") << anything << "<2 items>" << 2 << "\"one\" = 1, \"two\" = 2";
    row("gdb", "qhash") << anything << "<1 items>" << 1 << "\"three\" = 3";
    row("gdb", "qstrings") << anything << "<2 items>" << 2 << "\\[0\\] = \"x\", \\[1\\] = \"yz\"";
    row("gdb", "queue") << "^std::deque with (\\d+) elements = \\{(\\d+), (\\d+), (\\d+)\\}$"
                        << "<\\1 items>" << 3 << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    row("gdb", "array") << "^\\{_M_elems = \\{(\\d+), (\\d+), (\\d+)\\}\\}$" << "<3 items>" << 3
                        << "\\[0\\] = \\1, \\[1\\] = \\2, \\[2\\] = \\3";
    // A wrapper shows what it holds.
    row("gdb", "engaged") << "^std::optional<int> = \\{\\[contained value\\] = (\\d+)\\}$" << "\\1"
                          << 0 << "";
    // The brackets are inside the capture, so withFacts() escapes them. Unescaped they would be
    // read as a character class.
    row("gdb", "empty") << "^std::optional<int> (\\[no contained value\\])$" << "\\1" << 0 << "";
    row("gdb", "variant") << "^std::variant<int, std::string> (\\[index \\d+\\]) = \\{(\"\\w+\")\\}$"
                          << "\\1 \\2" << 0 << "";
    // A tuple's members are counted from 1, unlike the elements of the containers above.
    row("gdb", "tuple") << "^std::tuple containing = \\{\\[1\\] = (\\d+), \\[2\\] = ([\\d.]+), "
                           "\\[3\\] = (\"\\w+\")\\}$"
                        << "<3 items>" << 3 << "\\[1\\] = \\1, \\[2\\] = \\2, \\[3\\] = \\3";
    row("gdb", "pair") << "^\\{first = (\\d+), second = (\"\\w+\")\\}$" << "\\(\\1, \\2\\)" << 2
                       << "first = \\1, second = \\2";
    row("gdb", "qvariant") << anything << "42" << 0 << "";
    // An adapter shows the container it wraps.
    row("gdb", "stack") << "^std::stack wrapping: std::deque with (\\d+) elements = \\{(\\d+), (\\d+)\\}$"
                        << "<\\1 items>" << 2 << "\\[0\\] = \\2, \\[1\\] = \\3";
    row("gdb", "forward") << "^std::forward_list = \\{\\[0\\] = (\\d+), \\[1\\] = (\\d+)\\}$"
                          << "<2 items>" << 2 << "\\[0\\] = \\1, \\[1\\] = \\2";
    // The object a base pointer points to, under its own class.
    row("gdb", "shape") << "^\\(\\w+ \\*\\) 0x[0-9a-f]+\n\\(\\w+\\) \\{<(\\w+)> = \\{_vptr[.\\w]* = [^,]+, "
                           "(\\w+) = (\\d+)\\}, (\\w+) = (\\d+)\\}$"
                        << address << 2
                        << "\\[\\1\\] = " + address + " \\{\\2 = \\3\\}, \\4 = \\5";

    // lldb, with its own formatters. It prints no capacities, of the counts
    // the use count only as a member, and of an unordered_map only the type
    // (lldb 14 reads libstdc++'s as empty); of Qt's values the types.
    const QString elements = QStringLiteral(
        "\\{\n  \\[0\\] = (\\d+)\n  \\[1\\] = (\\d+)\n  \\[2\\] = (\\d+)\n\\}$");
    // A string inside another value appears as its library members in lldb's text, so its
    // characters are found behind _M_p. Each use adds one group, and the lazy tail lets the next
    // piece follow at any distance.
    const QString string = QStringLiteral("_M_p = (\"\\w+\")\\).*?");
    // Skips the rest of the variable's own text and takes the number from the line of the further
    // expression.
    const QString useCount = QStringLiteral(".*\n\\(_Atomic_word\\) [^\n]+ = (\\d+)$");
    row("lldb", "vec") << "^.*? vec = size=(\\d+) " + elements << "<\\1 items, capacity \\d+>" << 3
                       << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    row("lldb", "cref") << "^.*? cref = size=(\\d+): " + elements << "<\\1 items, capacity \\d+>"
                        << 3 << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    // The groups inside the two string pieces count too: 1 is the size, 2 and 4 are the keys, 3
    // and 5 the numbers.
    row("lldb", "ages") << "^.*? ages = size=(\\d+) \\{.*?" + string + "second = (\\d+).*?" + string
                               + "second = (\\d+)"
                        << "<\\1 items>" << 2 << "\\2 = \\3, \\4 = \\5";
    row("lldb", "scores") << anything << "<1 items>" << 1 << "\"carol\" = 7";
    row("lldb", "names") << "^.*? names = size=(\\d+) \\{.*?" + string + string << "<\\1 items>"
                         << 2 << "\\[0\\] = \\2, \\[1\\] = \\3";
    row("lldb", "text") << "^.*? text = (\"\\w+\")$" << "\\1" << 0 << "";
    row("lldb", "unique") << "^.*? unique = 0x[0-9a-f]+ \\{.*\n\\(int\\) \\*unique = (\\d+)$"
                          << "\\1" << 0 << "";
    // Group 1 is the pointee from lldb's summary and group 2 the use count. The weak count is not
    // printed, so any number is accepted.
    row("lldb", "shared") << "^.*? shared = (\\d+) \\{" + useCount
                          << "\\1 \\(use count \\2, weak count \\d+\\)"
                          << 0 << "";
    row("lldb", "other") << "^.*? other = (\\d+) \\{" + useCount
                         << "\\1 \\(use count \\2, weak count \\d+\\)"
                         << 0 << "";
    row("lldb", "weak") << "^.*? weak = (\\d+) \\{" + useCount
                        << "\\1 \\(use count \\2, weak count \\d+\\)"
                        << 0 << "";
    row("lldb", "second") << "^.*? second = \\(item = (\\d+)\\)$" << "\\1" << 0 << "";
    row("lldb", "bob") << "^.*? bob = \\{\n  first = \\{.*?" + string + "second = (\\d+)\n\\}$"
                       << "\\(\\1, \\2\\)" << 2 << "first = \\1, second = \\2";
    row("lldb", "number") << "^.*? number = (\\d+)$" << "\\1" << 0 << "";
    row("lldb", "ref") << "^.*? ref = 0x[0-9a-f]+ \\(&ref = (\\d+)\\)$" << "\\1" << 0 << "";
    row("lldb", "derived") << "^.*? derived = \\{\n  (\\w+) = \\((\\w+) = (\\d+)\\)\n"
                              "  (\\w+) = (\\d+)\n  (\\w+) = (\\d+)\n\\}$"
                           << address << 3
                           << "\\[\\1\\] = " + address + " \\{\\2 = \\3\\}, \\4 = \\5, \\6 = \\7";
    row("lldb", "qstring") << anything << "\"qt text\"" << 0 << "";
    row("lldb", "qbytes") << anything << "\"bytes\"" << 5 << "\\[0\\] = 98 'b', \\[1\\] = 121 'y'";
    row("lldb", "qlist") << anything << "<2 items>" << 2 << "\\[0\\] = 4, \\[1\\] = 5";
    row("lldb", "qvector") << anything << "<3 items>" << 3
                           << "\\[0\\] = 6, \\[1\\] = 7, \\[2\\] = 8";
    row("lldb", "qmap") << anything << "<2 items>" << 2 << "\"one\" = 1, \"two\" = 2";
    row("lldb", "qhash") << anything << "<1 items>" << 1 << "\"three\" = 3";
    row("lldb", "qstrings") << anything << "<2 items>" << 2 << "\\[0\\] = \"x\", \\[1\\] = \"yz\"";
    row("lldb", "queue") << "^.*? queue = size=(\\d+) " + elements << "<\\1 items>" << 3
                         << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    row("lldb", "array") << "^.*? array = \\{\n  _M_elems = \\(\\[0\\] = (\\d+), \\[1\\] = (\\d+), "
                            "\\[2\\] = (\\d+)\\)\n\\}$"
                         << "<3 items>" << 3 << "\\[0\\] = \\1, \\[1\\] = \\2, \\[2\\] = \\3";
    row("lldb", "engaged") << "^.*? engaged = +Has Value=true +\\{\n  Value = (\\d+)\n\\}$" << "\\1"
                           << 0 << "";
    row("lldb", "empty") << "^.*? empty = +Has Value=false +\\{\\}$" << "\\[no contained value\\]"
                         << 0 << "";
    // lldb 14 prints a variant's and a tuple's library internals, and names
    // the tuple std::tuple<>: their rows hold what the program sets.
    row("lldb", "variant") << anything << "\\[index 1\\] \"v\"" << 0 << "";
    row("lldb", "tuple") << anything << "<3 items>" << 3
                         << "\\[1\\] = 1, \\[2\\] = 2.5, \\[3\\] = \"t\"";
    row("lldb", "pair") << "^.*? pair = \\{\n  first = (\\d+)\n  second = \\{.*?_M_p = (\"\\w+\")\\)"
                        << "\\(\\1, \\2\\)" << 2 << "first = \\1, second = \\2";
    row("lldb", "qvariant") << anything << "42" << 0 << "";
    // c is the container member of std::stack. The view skips it here and lists the elements at
    // once, whereas the command-line engine shows it as the only child.
    row("lldb", "stack") << "^.*? stack = \\{\n  c = size=(\\d+) \\{\n    \\[0\\] = (\\d+)\n"
                            "    \\[1\\] = (\\d+)\n  \\}\n\\}$"
                         << "<\\1 items>" << 2 << "\\[0\\] = \\2, \\[1\\] = \\3";
    row("lldb", "forward") << "^.*? forward = size=(\\d+) \\{\n  \\[0\\] = (\\d+)\n  \\[1\\] = (\\d+)\n\\}$"
                           << "<\\1 items>" << 2 << "\\[0\\] = \\2, \\[1\\] = \\3";
    row("lldb", "shape") << "^.*? shape = 0x[0-9a-f]+\n.*?\\*shape = \\{\n  (\\w+) = \\((\\w+) = (\\d+)\\)\n"
                            "  (\\w+) = (\\d+)\n\\}$"
                         << address << 2
                         << "\\[\\1\\] = " + address + " \\{\\2 = \\3\\}, \\4 = \\5";

    // The command-line engine shows lldb's own one-line texts, with the
    // formatter script's for what lldb 14 prints as library internals or
    // misreads (an unordered_map, a tuple, a variant, a pair, a string
    // member). Like lldb it gives a struct no value of its own line, and it
    // keeps the tuple's type as lldb names it. A base class is a child whose
    // own children it does not fetch: lldb reads no "derived.Base".
    row("lldbcli", "vec") << "^.*? vec = size=(\\d+) " + elements << "size=\\1" << 3
                          << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    row("lldbcli", "cref") << "^.*? cref = size=(\\d+): " + elements << "size=\\1" << 3
                           << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    // The children are numbered here and each value holds the pair's text, while the other two
    // engines name a row by its key.
    row("lldbcli", "ages") << "^.*? ages = size=(\\d+) \\{.*?" + string + "second = (\\d+).*?" + string
                                  + "second = (\\d+)"
                           << "size=\\1" << 2
                           << "\\[0\\] = \\(first = \\2, second = \\3\\), "
                              "\\[1\\] = \\(first = \\4, second = \\5\\)";
    row("lldbcli", "scores") << anything << "size=1" << 1 << "\\[0\\] = \\(first = \"carol\", second = 7\\)";
    row("lldbcli", "names") << "^.*? names = size=(\\d+) \\{.*?" + string + string << "size=\\1" << 2
                            << "\\[0\\] = \\2, \\[1\\] = \\3";
    row("lldbcli", "text") << "^.*? text = (\"\\w+\")$" << "\\1" << 0 << "";
    // Addresses differ between lldb's run and the engine's.
    const QString hex = QStringLiteral("0x[0-9a-f]+");
    // This pattern has no group. It only makes sure that lldb prints an address and an int; the
    // view then has to show an address of its own and one child.
    row("lldbcli", "unique") << "^.*? unique = 0x[0-9a-f]+ \\{.*\n\\(int\\) \\*unique = \\d+$" << hex
                             << 1 << "pointer = " + hex;
    row("lldbcli", "shared") << "^.*? shared = (\\d+) \\{" + useCount << "\\1" << 0 << "";
    row("lldbcli", "weak") << "^.*? weak = (\\d+) \\{" + useCount << "\\1" << 0 << "";
    // The empty value pattern demands an empty text; the number is looked for in the child.
    row("lldbcli", "second") << "^.*? second = \\(item = (\\d+)\\)$" << "" << 1 << "item = \\1";
    row("lldbcli", "bob") << "^.*? bob = \\{\n  first = \\{.*?" + string + "second = (\\d+)\n\\}$"
                          << "" << 2 << "first = \\1, second = \\2";
    row("lldbcli", "number") << "^.*? number = (\\d+)$" << "\\1" << 0 << "";
    row("lldbcli", "ref") << "^.*? ref = 0x[0-9a-f]+ \\(&ref = (\\d+)\\)$" << hex << 1
                          << "&ref = \\1";
    // Groups 2 and 3, the base class's own member, go unused. The "\1 = , " is the row of the base
    // class with its empty value and the comma that childrenText() adds.
    row("lldbcli", "derived") << "^.*? derived = \\{\n  (\\w+) = \\((\\w+) = (\\d+)\\)\n"
                                 "  (\\w+) = (\\d+)\n  (\\w+) = (\\d+)\n\\}$"
                              << "" << 3 << "\\1 = , \\4 = \\5, \\6 = \\7";
    row("lldbcli", "qstring") << anything << "\"qt text\"" << 0 << "";
    row("lldbcli", "qbytes") << anything << "\"bytes\"" << 5 << "\\[0\\] = 98 'b', \\[1\\] = 121 'y'";
    row("lldbcli", "qlist") << anything << "size=2" << 2 << "\\[0\\] = 4, \\[1\\] = 5";
    row("lldbcli", "qvector") << anything << "size=3" << 3 << "\\[0\\] = 6, \\[1\\] = 7, \\[2\\] = 8";
    row("lldbcli", "qmap") << anything << "size=2" << 0 << "";
    row("lldbcli", "queue") << "^.*? queue = size=(\\d+) " + elements << "size=\\1" << 3
                            << "\\[0\\] = \\2, \\[1\\] = \\3, \\[2\\] = \\4";
    row("lldbcli", "array") << "^.*? array = \\{\n  _M_elems = \\(\\[0\\] = (\\d+), \\[1\\] = (\\d+), "
                               "\\[2\\] = (\\d+)\\)\n\\}$"
                            << "size=3" << 3 << "\\[0\\] = \\1, \\[1\\] = \\2, \\[2\\] = \\3";
    row("lldbcli", "engaged") << "^.*? engaged = +(Has Value=true) +\\{\n  Value = (\\d+)\n\\}$"
                              << "\\1 *" << 1 << "Value = \\2";
    row("lldbcli", "empty") << "^.*? empty = +(Has Value=false) +\\{\\}$" << "\\1 *" << 0 << "";
    row("lldbcli", "variant") << anything << "\\[index 1\\] \"v\"" << 0 << "";
    row("lldbcli", "tuple") << anything << "size=3" << 3
                            << "\\[1\\] = 1, \\[2\\] = 2.5, \\[3\\] = \"t\"";
    row("lldbcli", "pair") << "^.*? pair = \\{\n  first = (\\d+)\n  second = \\{.*?_M_p = (\"\\w+\")\\)"
                           << "\\(first = \\1, second = \\2\\)" << 2 << "first = \\1, second = \\2";
    row("lldbcli", "stack") << "^.*? stack = \\{\n  c = size=(\\d+) \\{\n    \\[0\\] = (\\d+)\n"
                               "    \\[1\\] = (\\d+)\n  \\}\n\\}$"
                            << "" << 1 << "c = size=\\1";
    row("lldbcli", "forward") << "^.*? forward = size=(\\d+) \\{\n  \\[0\\] = (\\d+)\n  \\[1\\] = (\\d+)\n\\}$"
                              << "size=\\1" << 2 << "\\[0\\] = \\2, \\[1\\] = \\3";
    row("lldbcli", "qvariant") << anything << "\\(int\\) 42" << 0 << "";
    row("lldbcli", "shape") << "^.*? shape = 0x[0-9a-f]+\n.*?\\*shape = \\{\n  (\\w+) = \\((\\w+) = (\\d+)\\)\n"
                               "  (\\w+) = (\\d+)\n\\}$"
                            << hex << 2 << "\\1 = , \\4 = \\5";
}

// Compares one variable under one engine. The order matters: tools are checked before they are
// used, the facts are read before a session starts, and items are expanded before they are
// compared. The final checks quote both what was printed and what was shown.
void tst_PrintedValues::shownAsPrinted()
{
    QFETCH(QString, engine);
    QFETCH(QString, variable);
    QFETCH(QString, printed);
    QFETCH(QString, value);
    QFETCH(int, childCount);
    QFETCH(QString, children);

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("g++")).isEmpty(), "g++");
    if (engine == QLatin1String("gdb")) {
        VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("gdb")).isEmpty(),
                             "gdb");
    } else {
        VORTANE_REQUIRE_TOOL(!m_lldb.isEmpty(), "lldb");
        // Without lldb's Python module its formatters are missing, and the patterns, written for
        // their output, would not match.
        VORTANE_REQUIRE_TOOL(!lldbPythonPath(m_lldb).isEmpty(), "python3-lldb-14");
    }
    QString error;
    QVERIFY2(compileProgram(&error), qPrintable(error));

    // Both LLDB engines are held against the same lldb.
    const QString debugger = engine == QLatin1String("gdb") ? engine : QLatin1String("lldb");
    // The [] operator below creates the entry even if the debugger prints nothing, so each
    // debugger runs once and not again for every row.
    if (!m_printed.contains(debugger)) {
        if (debugger == QLatin1String("gdb"))
            gdbPrinted(&m_printed[debugger], &m_types[debugger]);
        else
            lldbPrinted(&m_printed[debugger], &m_types[debugger]);
    }
    const QString printedText = m_printed.value(debugger).value(variable);
    QRegularExpressionMatch facts;
    if (!printed.isEmpty()) {
        // lldb prints many values over several lines. With this option the dots in pieces such as
        // ".*?" cross the line ends.
        facts = QRegularExpression(printed, QRegularExpression::DotMatchesEverythingOption)
                    .match(printedText);
        QVERIFY2(facts.hasMatch(), qPrintable(engine + QLatin1String(" printed: ") + printedText));
    }

    WatchHandler *watch = stoppedUnder(engine, &error);
    QVERIFY2(watch, qPrintable(error));
    WatchModel *model = watch->model();
    const QByteArray iname = "local." + variable.toLatin1();
    // Expanded, and its first children too where the pattern shows theirs.
    QByteArrayList expanding;
    if (childCount > 0)
        expanding << iname;
    // The list can grow inside the loop, so it is walked by index and its size is read anew each
    // time.
    for (int i = 0; i < expanding.size(); ++i) {
        WatchItem *item = watch->findByIName(expanding.at(i));
        QVERIFY2(item, expanding.at(i).constData());
        if (item->rowCount() == 0) {
            // fetchMore() starts the request; the rows arrive while the event loop runs.
            model->fetchMore(model->indexForItem(item));
            const QByteArray expanded = expanding.at(i);
            // The item is looked up by name in each round and again afterwards, so no pointer is
            // kept across an update that may replace the item.
            QVERIFY2(QTest::qWaitFor([&] {
                         WatchItem *again = watch->findByIName(expanded);
                         return again && again->rowCount() > 0;
                     }, 30000),
                     expanded.constData());
            item = watch->findByIName(expanded);
        }
        // Only the variable itself, at index 0, adds children, so the expansion ends one level
        // down. The text looked for is an escaped brace, as in the children pattern of derived.
        // The 5 is the same limit that childrenText() gets below.
        if (i == 0 && children.contains(QLatin1String(" \\{"))) {
            for (int row = 0; row < item->rowCount() && row < 5; ++row) {
                auto child = static_cast<WatchItem *>(item->child(row));
                if (child->hasChildren)
                    expanding << child->iname;
            }
        }
    }

    WatchItem *item = watch->findByIName(iname);
    QVERIFY2(item, iname.constData());
    const QString shownValue = item->data(1, Qt::DisplayRole).toString();
    const QString shownType = item->data(2, Qt::DisplayRole).toString();
    const QString shownChildren = childrenText(item, 5);
    const QString context = QStringLiteral("\n%1 printed: %2\nshown: value %3, type %4, "
                                           "%5 children: %6")
                                .arg(engine, printedText, shownValue, shownType)
                                .arg(item->rowCount())
                                .arg(shownChildren);
    const QString wantedValue = withFacts(value, facts);
    QVERIFY2(QRegularExpression(QLatin1Char('^') + wantedValue + QLatin1Char('$')).match(shownValue)
                 .hasMatch(),
             qPrintable(QLatin1String("value ") + wantedValue + context));
    // The type is checked in rows with an empty printed column too, so the debugger must have
    // named one for every variable in the table.
    const QString printedType = m_types.value(debugger).value(variable);
    QVERIFY2(!printedType.isEmpty(), qPrintable(engine + QLatin1String(" printed no type")));
    const QString wantedType = shownTypeOf(engine, variable, printedType);
    QVERIFY2(shownType == wantedType, qPrintable(QLatin1String("type ") + wantedType + context));
    // Counted separately, as the children pattern does not notice further rows behind those it
    // names.
    QVERIFY2(item->rowCount() == childCount,
             qPrintable(QStringLiteral("%1 children").arg(childCount) + context));
    const QString wantedChildren = withFacts(children, facts);
    // There is no anchor at the end, so a pattern may stop after the first few children, and an
    // empty one accepts anything.
    QVERIFY2(QRegularExpression(QLatin1Char('^') + wantedChildren).match(shownChildren).hasMatch(),
             qPrintable(QLatin1String("children ") + wantedChildren + context));
}

// The test uses the IDE's own breakHandler(), settings and EditorManager, so the test object is
// handed to runTestsInsideVortane() and none of the QTEST_ main macros is used.
int main(int argc, char **argv)
{
    tst_PrintedValues test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_printedvalues.moc"
