/*
 * Runs inside the application and checks that breakpoint markers in text editors stay in step with
 * the breakpoints of the break handler. Most tests write a source file, open it, append
 * breakpoints through the handler, then edit, click, drag or rename, and read the result back from
 * the breakpoint and from the document's marks. Where an engine matters, a test engine claims the
 * breakpoint and reports a line of its own. Handler, editors and engine are shared state, so
 * cleanup() empties them after each test. Several effects arrive through the event loop, hence the
 * polling checks.
 */
#include <debugger/breakhandler.h>
#include <debugger/breakpointmarker.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;

namespace {

// Reads through dd without a check, so dd must be set. initTestCase() verifies that before the
// other tests run.
BreakHandler *handler()
{
    return dd->m_breakHandler;
}

BreakpointParameters fileAndLine(const QString &fileName, int line)
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = fileName;
    params.lineNumber = line;
    return params;
}

// The handler lists new breakpoints at the end, so right after an append this is the new one. With
// none present the result is a default Breakpoint.
Breakpoint lastBreakpoint()
{
    const Breakpoints all = handler()->allBreakpoints();
    return all.isEmpty() ? Breakpoint() : all.last();
}

// The breakpoint marks the document of the file shows, as line numbers.
QList<int> markLines(const QString &fileName)
{
    QList<int> lines;
    auto document = qobject_cast<TextEditor::TextDocument *>(
        Core::DocumentModel::documentForFilePath(fileName));
    // A document that isn't open gives the same empty list as one without marks, so an empty
    // result alone doesn't prove that a mark was removed.
    if (!document)
        return lines;
    for (TextEditor::TextMark *mark : document->marks()) {
        if (mark->category() == Core::Id("Debugger.Mark.Breakpoint"))
            lines << mark->lineNumber();
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Null when the file isn't open as a text document. The callers use the result unchecked, so they
// have to open the file first.
TextEditor::TextDocument *documentOf(const QString &fileName)
{
    return qobject_cast<TextEditor::TextDocument *>(
        Core::DocumentModel::documentForFilePath(fileName));
}

void insertLinesAtTop(const QString &fileName, int count)
{
    QTextCursor cursor(documentOf(fileName)->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(QString(count, QLatin1Char('\n')));
}

} // namespace

class tst_BreakpointMarker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void markerPlace_data();
    void markerPlace();
    void userLineAfterMove_data();
    void userLineAfterMove();

    void markerFollowsBreakpoint();
    void insertedLinesMoveUserLine_data();
    void insertedLinesMoveUserLine();
    void clickRemoves_data();
    void clickRemoves();
    void dragRecreatesAtEnd();
    void renameFollows();
    void deletedLineRemoves();

private:
    QString writeFile(const QString &name = QString());
    Breakpoint claimAndInsert(Breakpoint bp, int engineLine);

    QTemporaryDir m_dir;
    // Created by claimAndInsert() on first need and dropped in cleanup(), so null means that the
    // current test has no engine.
    std::unique_ptr<DebuggerTestEngine> m_engine;
};

void tst_BreakpointMarker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // dd is tested first, since handler() reads through it.
    QVERIFY(dd && handler());
}

// The order matters: the engine ends first, then its former breakpoints can be removed without
// waiting for it. The "inserted" row of clickRemoves() leaves a removal request open and relies on
// this.
void tst_BreakpointMarker::cleanup()
{
    // The end of the session hands the claimed breakpoints back.
    if (m_engine)
        m_engine->setState(DebuggerFinished, true);
    m_engine.reset();
    for (const Breakpoint &bp : handler()->allBreakpoints()) {
        if (bp.state() != BreakpointDead)
            bp.removeBreakpoint();
    }
    // Removal may finish in the event loop, so the check polls. A leftover breakpoint would upset
    // the counts and lastBreakpoint() in the next test.
    QTRY_VERIFY(handler()->allBreakpoints().isEmpty());
    Core::EditorManager::closeAllEditors(false);
}

// Without a name a static counter gives each call a new file (file1.cpp, file2.cpp), so tests
// don't meet the document of an earlier one. A file with a given name is overwritten. The 30 lines
// cover the highest line used here, 20.
QString tst_BreakpointMarker::writeFile(const QString &name)
{
    static int count = 0;
    const QString path = m_dir.filePath(name.isEmpty() ? QString("file%1.cpp").arg(++count) : name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (int line = 1; line <= 30; ++line)
            file.write(QByteArray("int line") + QByteArray::number(line) + ";\n");
    }
    return QFileInfo(path).absoluteFilePath();
}

// A running test engine claims the breakpoint and reports it on engineLine.
Breakpoint tst_BreakpointMarker::claimAndInsert(Breakpoint bp, int engineLine)
{
    // A further call in the same test reuses the engine, so several breakpoints can share it.
    if (!m_engine) {
        m_engine = std::make_unique<DebuggerTestEngine>();
        m_engine->setState(EngineSetupRequested);
    }
    // The calls follow the life of a breakpoint: claimed, insertion under way, answer stored,
    // inserted. Afterwards the state is BreakpointInserted, which clickRemoves() checks.
    bp.setEngine(m_engine.get());
    bp.notifyBreakpointInsertProceeding();
    // A copy, so the changes below reach the breakpoint through setResponse() and not before.
    BreakpointResponse response = bp.response();
    response.fileName = bp.parameters().fileName;
    response.lineNumber = engineLine;
    response.pending = false;
    bp.setResponse(response);
    bp.notifyBreakpointInsertOk();
    return bp;
}

// An existing file wins, whichever side names it. Otherwise the longer name wins, as it tells more
// about the place, and on equal length the user's does.
void tst_BreakpointMarker::markerPlace_data()
{
    QTest::addColumn<QString>("userFile");
    QTest::addColumn<QString>("engineFile");
    QTest::addColumn<QString>("markerFile"); // "@" stands for an existing file
    const QString none;
    QTest::newRow("user's file exists") << "@" << "/elsewhere/x.cpp" << "@";
    QTest::newRow("engine's file exists") << "t.cpp" << "@" << "@";
    QTest::newRow("engine's ends with user's") << "a.cpp" << "C:/src/a.cpp" << "C:/src/a.cpp";
    QTest::newRow("user's ends with engine's") << "/src/a.cpp" << "a.cpp" << "/src/a.cpp";
    // With case counting, "A.cpp" is no ending of "/s/a.cpp", so length decides: 8 characters
    // against 5.
    QTest::newRow("case counts, longer wins") << "A.cpp" << "/s/a.cpp" << "/s/a.cpp";
    QTest::newRow("same length, user's") << "/x/a.cpp" << "/y/a.cpp" << "/x/a.cpp";
    QTest::newRow("engine's only") << none << "/s/a.cpp" << "/s/a.cpp";
    QTest::newRow("user's only") << "/s/a.cpp" << none << "/s/a.cpp";
    QTest::newRow("none") << none << none << none;
}

void tst_BreakpointMarker::markerPlace()
{
    QFETCH(QString, userFile);
    QFETCH(QString, engineFile);
    QFETCH(QString, markerFile);
    const QString existing = writeFile("exists.cpp");
    BreakpointParameters user(BreakpointByFileAndLine);
    user.fileName = userFile == "@" ? existing : userFile;
    BreakpointResponse engine;
    engine.fileName = engineFile == "@" ? existing : engineFile;
    QCOMPARE(BreakpointMarker::markerFileName(user, engine),
             markerFile == "@" ? existing : markerFile);

    user.lineNumber = 10;
    QCOMPARE(BreakpointMarker::markerLineNumber(user, engine), 10);
    engine.lineNumber = 12;
    QCOMPARE(BreakpointMarker::markerLineNumber(user, engine), 12);
}

// While an engine runs, the marker sits on the engine's line, so a move counts as a distance from
// there: user line + new line - engine line. With 10 and 12, a move to 14 gives 10 + 14 - 12 = 12
// and a move to 9 gives 7. With no running engine, or an engine line of 0, the new line is taken
// as it is.
void tst_BreakpointMarker::userLineAfterMove_data()
{
    QTest::addColumn<int>("newLine");
    QTest::addColumn<int>("userLine");
    QTest::addColumn<int>("engineLine");
    QTest::addColumn<bool>("engineRuns");
    QTest::addColumn<int>("result");
    QTest::newRow("no engine") << 12 << 10 << 0 << false << 12;
    QTest::newRow("finished engine keeps its line") << 14 << 10 << 12 << false << 14;
    QTest::newRow("running, moved off the engine's line") << 14 << 10 << 12 << true << 12;
    QTest::newRow("running, moved up") << 9 << 10 << 12 << true << 7;
    QTest::newRow("running, no engine line yet") << 12 << 10 << 0 << true << 12;
    // A marker on the user's own line leaves that line alone. The distance rule would give 10 + 10
    // - 12 = 8.
    QTest::newRow("on the user's line") << 10 << 10 << 12 << true << 10;
}

void tst_BreakpointMarker::userLineAfterMove()
{
    QFETCH(int, newLine);
    QFETCH(int, userLine);
    QFETCH(int, engineLine);
    QFETCH(bool, engineRuns);
    QFETCH(int, result);
    QCOMPARE(BreakpointMarker::userLineAfterMove(newLine, userLine, engineLine, engineRuns), result);
}

void tst_BreakpointMarker::markerFollowsBreakpoint()
{
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));

    handler()->appendBreakpoint(fileAndLine(path, 10));
    Breakpoint byLine = lastBreakpoint();
    QVERIFY(byLine.item() && byLine.item()->marker());
    BreakpointMarker *marker = byLine.item()->marker();
    QCOMPARE(marker->item(), byLine.item());
    QCOMPARE(marker->fileName(), path);
    QCOMPARE(marker->lineNumber(), 10);
    QCOMPARE(marker->priority(), 1);
    QVERIFY(marker->isClickable() && marker->isDraggable());
    QVERIFY(!marker->icon().isNull());
    QCOMPARE(markLines(path), QList<int>({10}));

    // A function breakpoint has no place until an engine reports one.
    BreakpointParameters byFunction(BreakpointByFunction);
    byFunction.functionName = "main";
    handler()->appendBreakpoint(byFunction);
    Breakpoint function = lastBreakpoint();
    QVERIFY(function.item());
    QVERIFY(!function.item()->marker());
    // Giving the breakpoint a place creates its marker at once, with no engine involved.
    function.setMarkerFileAndLine(path, 5);
    QVERIFY(function.item()->marker());
    QCOMPARE(markLines(path), QList<int>({5, 10}));

    // The item clears the back pointer before the marker goes.
    byLine.item()->destroyMarker();
    QVERIFY(!byLine.item()->marker());
    QCOMPARE(markLines(path), QList<int>({5}));
}

// Two lines go in above the mark. Without an engine, user line and mark both move from 10 to 12.
// With the engine on 12, the text under the mark moves on to 14, the user line becomes 10 + 14 -
// 12 = 12, and the mark is expected on 12 again.
void tst_BreakpointMarker::insertedLinesMoveUserLine_data()
{
    QTest::addColumn<int>("engineLine"); // 0: no engine
    QTest::addColumn<int>("markBefore");
    QTest::addColumn<int>("userLine");
    QTest::addColumn<int>("markAfter");
    QTest::newRow("no engine") << 0 << 10 << 12 << 12;
    QTest::newRow("engine on 12") << 12 << 12 << 12 << 12;
}

void tst_BreakpointMarker::insertedLinesMoveUserLine()
{
    QFETCH(int, engineLine);
    QFETCH(int, markBefore);
    QFETCH(int, userLine);
    QFETCH(int, markAfter);
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));
    handler()->appendBreakpoint(fileAndLine(path, 10));
    Breakpoint bp = lastBreakpoint();
    if (engineLine)
        claimAndInsert(bp, engineLine);
    QCOMPARE(markLines(path), QList<int>({markBefore}));

    insertLinesAtTop(path, 2);
    // Polled, because the new line may reach the parameters after the edit has returned.
    QTRY_COMPARE(bp.parameters().lineNumber, userLine);
    QCOMPARE(markLines(path), QList<int>({markAfter}));
    QVERIFY(bp.item()->marker());
    QCOMPARE(bp.item()->marker()->lineNumber(), markAfter);
}

void tst_BreakpointMarker::clickRemoves_data()
{
    QTest::addColumn<bool>("inserted");
    QTest::newRow("new") << false;
    QTest::newRow("inserted") << true;
}

// A click on a new breakpoint removes it through the event loop. An inserted one belongs to the
// engine, so the click just moves it to BreakpointRemoveRequested.
void tst_BreakpointMarker::clickRemoves()
{
    QFETCH(bool, inserted);
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));
    handler()->appendBreakpoint(fileAndLine(path, 10));
    Breakpoint bp = lastBreakpoint();
    if (inserted) {
        claimAndInsert(bp, 10);
        QCOMPARE(bp.state(), BreakpointInserted);
    }
    QVERIFY(bp.item()->marker());
    bp.item()->marker()->clicked();
    if (inserted) {
        // The engine has to take it out first.
        QCOMPARE(bp.state(), BreakpointRemoveRequested);
        // Gives the event loop time to run, so that a deletion before the engine's confirmation
        // would show up here.
        QTest::qWait(20);
        QVERIFY(bp.isValid());
    } else {
        QTRY_VERIFY(!bp.isValid());
        QVERIFY(handler()->allBreakpoints().isEmpty());
        QVERIFY(markLines(path).isEmpty());
    }
}

// A drag replaces the breakpoint instead of moving it: the old one goes, and one with a new id is
// appended. The second breakpoint makes this visible, as the order of lines changes from 10, 3 to
// 3, 20.
void tst_BreakpointMarker::dragRecreatesAtEnd()
{
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));
    handler()->appendBreakpoint(fileAndLine(path, 10));
    handler()->appendBreakpoint(fileAndLine(path, 3));
    Breakpoint dragged = handler()->allBreakpoints().first();
    // Both ids are read before the drag, since the handle turns invalid together with the old
    // breakpoint.
    const BreakpointModelId oldId = dragged.id();
    const BreakpointModelId otherId = lastBreakpoint().id();

    dragged.item()->marker()->dragToLine(20);
    // The line is stored at once, the re-creation comes from the event loop.
    QCOMPARE(dragged.parameters().lineNumber, 20);
    QTRY_VERIFY(!dragged.isValid());

    const Breakpoints all = handler()->allBreakpoints();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.first().id(), otherId);
    const Breakpoint moved = all.last();
    QCOMPARE(moved.parameters().lineNumber, 20);
    QCOMPARE(moved.parameters().fileName, path);
    QVERIFY(moved.id() != oldId);
    QCOMPARE(moved.state(), BreakpointNew);
    QCOMPARE(markLines(path), QList<int>({3, 20}));
}

void tst_BreakpointMarker::renameFollows()
{
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));
    handler()->appendBreakpoint(fileAndLine(path, 7));
    Breakpoint bp = lastBreakpoint();

    // The file stays where it is: a vanished open file would ask the user.
    const QString renamed = m_dir.filePath("renamed.cpp");
    emit Core::DocumentManager::instance()->allDocumentsRenamed(path, renamed);
    QCOMPARE(bp.parameters().fileName, renamed);
    QVERIFY(bp.item()->marker());
    QCOMPARE(bp.item()->marker()->fileName(), renamed);
    QCOMPARE(bp.item()->marker()->lineNumber(), 7);
}

void tst_BreakpointMarker::deletedLineRemoves()
{
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));
    handler()->appendBreakpoint(fileAndLine(path, 5));
    Breakpoint bp = lastBreakpoint();
    QCOMPARE(markLines(path), QList<int>({5}));

    // Replacing the text destroys every block, the marker's with it.
    documentOf(path)->document()->setPlainText("int x;\n");
    // Losing the line takes away the whole breakpoint and not just its marker.
    QTRY_VERIFY(!bp.isValid());
    QVERIFY(handler()->allBreakpoints().isEmpty());
}

// The tests need dd and open editors, so the run goes through the application's test runner
// instead of a QTEST_ main macro.
int main(int argc, char **argv)
{
    tst_BreakpointMarker test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_breakpointmarker.moc"
