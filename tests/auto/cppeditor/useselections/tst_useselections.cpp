/*
 * Tests which texts an editor marks as uses of the symbol under the cursor and which locals it
 * marks as unused. A test places the cursor, runs a CppUseSelectionsUpdater synchronously or
 * asynchronously, and compares the editor's extra selections, turned into "line:column text"
 * strings, with a list. UpdaterSignals counts what the updater emits, which shows whether an
 * outdated result was dropped. The editors are opened once and shared, so init() waits for valid
 * semantic information and cleanup() undoes typed text. Expected positions depend on the exact
 * source strings below.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppuseselectionsupdater.h>

#include <cpptools/cppsemanticinfo.h>

#include <testlib/followsymbolproject.h>

#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textstyles.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QThreadPool>
#include <QtTest>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppUseSelectionsUpdater;
using TextEditor::TextEditorWidget;

namespace {

// Plain has the same shape as QMutexLocker, a class with a constructor taking int *, so only its
// name sets it apart. A variable of type Plain is expected among the unused locals, while those of
// the other types are not.
const char guardsHeader[] =
        "#pragma once\n"
        "class QMutexLocker { public: QMutexLocker(int *); };\n"
        "class QReadLocker { public: QReadLocker(int *); };\n"
        "class QWriteLocker { public: QWriteLocker(int *); };\n"
        "template <typename T> class QScopedPointer { public: QScopedPointer(T *); };\n"
        "template <typename T> class QScopedArrayPointer { public: QScopedArrayPointer(T *); };\n"
        "namespace std {\n"
        "template <typename T> class auto_ptr { public: auto_ptr(T *); };\n"
        "template <typename T> class unique_ptr { public: unique_ptr(T *); };\n"
        "}\n"
        "namespace boost {\n"
        "template <typename T> class scoped_ptr { public: scoped_ptr(T *); };\n"
        "template <typename T> class scoped_array { public: scoped_array(T *); };\n"
        "}\n"
        "class Plain { public: Plain(int *); };\n";

const char source[] =
        "#include \"guards.h\"\n"                      // 1
        "#define LIMIT 10\n"                           // 2
        "struct Counter\n"                             // 3
        "{\n"                                          // 4
        "    int step(int by);\n"                      // 5
        "    int value;\n"                             // 6
        "};\n"                                         // 7
        "int Counter::step(int by)\n"                  // 8
        "{\n"                                          // 9
        "    int total = by;\n"                        // 10
        "    int idle;\n"                              // 11
        "    total += LIMIT;\n"                        // 12
        "    return total + value;\n"                  // 13
        "}\n"                                          // 14
        "int run(Counter &c, int n)\n"                 // 15
        "{\n"                                          // 16
        "    QMutexLocker a(&n);\n"                    // 17
        "    QReadLocker b(&n);\n"                     // 18
        "    QWriteLocker d(&n);\n"                    // 19
        "    QScopedPointer<int> e(&n);\n"             // 20
        "    QScopedArrayPointer<int> f(&n);\n"        // 21
        "    std::auto_ptr<int> g(&n);\n"              // 22
        "    std::unique_ptr<int> h(&n);\n"            // 23
        "    boost::scoped_ptr<int> i(&n);\n"          // 24
        "    boost::scoped_array<int> j(&n);\n"        // 25
        "    Plain plain(&n);\n"                       // 26
        "    int spare;\n"                             // 27
        "    c.step(1);\n"                             // 28
        "    c.step(LIMIT);\n"                         // 29
        "    return c.value;\n"                        // 30
        "}\n"                                          // 31
        "int afterAll;\n";                             // 32

// A member with more uses than are turned into marks in one go.
QByteArray manyUsesSource(int uses)
{
    QByteArray text = "struct Many { int hits; void count(); };\nvoid Many::count()\n{\n";
    for (int i = 1; i < uses; ++i)
        text += "    hits += 1;\n";
    return text + "}\n";
}

// Half of this number also picks the occurrence on which manyReferences() puts the cursor, so that
// uses lie on both sides of it.
const int manyUses = 250;

// Characters of two and four UTF-8 bytes before the marks on a line, and a
// call that a macro makes.
const char wideSource[] =
        "#define GAP 3\n"                                              // 1
        "struct W { int m(); };\n"                                     // 2
        "int f(W &w, const char *s)\n"                                 // 3
        "{\n"                                                          // 4
        "    s = \"\xC3\xA9\"; int n = w.m() + GAP;\n"                 // 5
        "    s = \"\xF0\x9F\x98\x80\"; return n + w.m() + GAP;\n"      // 6
        "}\n"                                                          // 7
        "int g()\n"                                                    // 8
        "{\n"                                                          // 9
        "    int caf\xC3\xA9 = 1; return caf\xC3\xA9;\n"                 // 10
        "}\n"                                                          // 11
        // The call the macro makes has no text of its own to mark.
        "#define CALL(o) o.m()\n"                                      // 12
        "int h(W &w) { return CALL(w) + w.m(); }\n";                   // 13

// "line:column text" of every selection (line 1-based, column 0-based), in
// document order.
QStringList describe(const QList<QTextEdit::ExtraSelection> &selections)
{
    // Sorted on a copy, so that the comparisons do not depend on the order in which the marks were
    // made.
    QList<QTextEdit::ExtraSelection> sorted = selections;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.cursor.selectionStart() < b.cursor.selectionStart();
    });
    QStringList result;
    for (const QTextEdit::ExtraSelection &selection : sorted) {
        const QTextCursor &cursor = selection.cursor;
        // A block is one line of the document. The column is the distance from the block's start
        // in UTF-16 units, so a character outside the basic plane counts as two.
        const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
        result << QString("%1:%2 %3").arg(block.blockNumber() + 1)
                      .arg(cursor.selectionStart() - block.position())
                      .arg(cursor.selectedText());
    }
    return result;
}

// Whether every selection has the format of the text style.
bool haveStyle(const QList<QTextEdit::ExtraSelection> &selections, const TextEditorWidget *widget,
               TextEditor::TextStyle style)
{
    const QTextCharFormat format = widget->textDocument()->fontSettings().toTextCharFormat(style);
    // An empty list passes as well, so callers also compare the marks themselves.
    return std::all_of(selections.cbegin(), selections.cend(),
                       [&format](const QTextEdit::ExtraSelection &s) { return s.format == format; });
}

// Lets every running search end and its result arrive.
bool settle()
{
    // The order matters: first the searches in the pool must end, then the events they posted are
    // delivered, and then the rest of the pending events is handled. A test can only claim that a
    // result never arrives after all of this. False means the pool was still busy after 60
    // seconds.
    if (!QThreadPool::globalInstance()->waitForDone(60000))
        return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

// Records what one updater emits.
struct UpdaterSignals
{
    // The connected lambdas hold this, so the recorder has to stay at its address for as long as
    // the updater may emit; a copy would receive nothing.
    explicit UpdaterSignals(CppUseSelectionsUpdater *updater)
    {
        QObject::connect(updater, &CppUseSelectionsUpdater::finished,
                         [this](const CppTools::SemanticInfo::LocalUseMap &uses) {
            ++finishedCount;
            localUses = uses;
        });
        QObject::connect(updater, &CppUseSelectionsUpdater::selectionsForVariableUnderCursorUpdated,
                         [this](const QList<QTextEdit::ExtraSelection> &selections) {
            ++variableCount;
            variableSelections = selections;
        });
    }

    // The counts tell a signal with an empty list or map from no signal at all, which the stored
    // values alone cannot do.
    int finishedCount = 0;
    CppTools::SemanticInfo::LocalUseMap localUses;
    int variableCount = 0;
    QList<QTextEdit::ExtraSelection> variableSelections;
};

} // namespace

// The marks of a real C++ editor on a file parsed by the model manager. The
// editor's own updater runs too; the tests drive a second one on the same
// editor where they need its signals, and both compute the same marks for
// the same cursor.
class tst_UseSelections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void usesUnderCursor_data();
    void usesUnderCursor();
    void marksAfterCursorRests();
    void unusedLocalsFollowTheFunction();
    void macro_data();
    void macro();
    void whiteSpaceClearsUses();
    void staleResultDropped_data();
    void staleResultDropped();
    void outdatedSemanticInfoGivesNoUpdate();
    void synchronousUpdateSupersedesRunningSearch();
    void manyReferences_data();
    void manyReferences();
    void marksOnWideAndExpandedText_data();
    void marksOnWideAndExpandedText();

private:
    void putCursor(const QString &marker, int offset = 0, int occurrence = 0);
    // Reads the marks from the editor, not from an updater, so the result is whatever was set
    // there last.
    QList<QTextEdit::ExtraSelection> uses() const
    {
        return m_widget->extraSelections(TextEditorWidget::CodeSemanticsSelection);
    }
    QList<QTextEdit::ExtraSelection> unused() const
    {
        return m_widget->extraSelections(TextEditorWidget::UnusedSymbolSelection);
    }

    TestLib::FollowSymbolProject m_project;
    // These three point to editors opened by m_project in initTestCase(). They are plain pointers
    // that this class does not delete.
    CppEditorWidget *m_widget = nullptr;
    CppEditorWidget *m_many = nullptr;
    CppEditorWidget *m_wide = nullptr;
};

void tst_UseSelections::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("guards.h", guardsHeader));
    QVERIFY(m_project.write("a.cpp", source));
    QVERIFY(m_project.write("many.cpp", manyUsesSource(manyUses)));
    QVERIFY(m_project.write("wide.cpp", wideSource));
    QVERIFY(m_project.index({"a.cpp", "guards.h", "many.cpp", "wide.cpp"}));
    m_many = m_project.open("many.cpp");
    QVERIFY(m_many);
    m_wide = m_project.open("wide.cpp");
    QVERIFY(m_wide);
    m_widget = m_project.open("a.cpp");
    QVERIFY(m_widget);
    m_widget->show();
}

void tst_UseSelections::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_UseSelections::init()
{
    // Undoing text in cleanup() changes the document again, so the semantic information may have
    // to catch up before the next test or data row.
    QTRY_VERIFY_WITH_TIMEOUT(m_widget->isSemanticInfoValidExceptLocalUses(), 30000);
    QCOMPARE(m_widget->document()->toPlainText(), QString::fromLatin1(source));
}

// Takes back what a test typed, also when it failed.
void tst_UseSelections::cleanup()
{
    QTextDocument *document = m_widget->document();
    // Undoes one step at a time until the text is the original again. The limit of ten keeps a
    // document that never gets there from looping forever; init() then fails on the text
    // comparison.
    for (int i = 0; i < 10 && document->toPlainText() != QLatin1String(source); ++i)
        document->undo();
}

// The offset counts from the start of the marker, so "int total" with 5 lands inside the name
// total. If the marker is not found, the test is marked as failed and the cursor stays where it
// was.
void tst_UseSelections::putCursor(const QString &marker, int offset, int occurrence)
{
    const int position = TestLib::FollowSymbolProject::position(m_widget->document(), marker,
                                                                offset, occurrence);
    QVERIFY2(position >= 0, qPrintable(marker));
    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(position);
    m_widget->setTextCursor(cursor);
}

void tst_UseSelections::usesUnderCursor_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("local");

    const QStringList total{"10:8 total", "12:4 total", "13:11 total"};
    QTest::newRow("local-declaration") << "int total" << 5 << total << true;
    QTest::newRow("local-use-start") << "total +=" << 0 << total << true;
    // Both ends of a use count as on it.
    QTest::newRow("local-right-after-name") << "total +" << 5 << total << true;
    QTest::newRow("parameter") << "= by" << 3
                               << QStringList{"8:22 by", "10:16 by"} << true;
    // Uses of a member reach across functions: declaration, definition and both calls in run().
    // The last column is false because a member is not a local variable.
    QTest::newRow("member-function-call") << "step(1)" << 1
                                          << QStringList{"5:8 step", "8:13 step", "28:6 step",
                                                         "29:6 step"} << false;
    QTest::newRow("member-variable") << "c.value" << 3
                                     << QStringList{"6:8 value", "13:19 value", "30:13 value"}
                                     << false;
}

// The synchronous path, as the context menu and renaming use it.
void tst_UseSelections::usesUnderCursor()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QStringList, expected);
    QFETCH(bool, local);

    CppUseSelectionsUpdater updater(m_widget);
    UpdaterSignals spy(&updater);
    putCursor(marker, offset);
    updater.update(CppUseSelectionsUpdater::Synchronous);

    QCOMPARE(describe(uses()), expected);
    QVERIFY(haveStyle(uses(), m_widget, TextEditor::C_OCCURRENCES));
    QCOMPARE(spy.finishedCount, 1);
    QCOMPARE(spy.variableCount, 1);
    // The signal for the variable under the cursor comes for members too, but with an empty list;
    // only locals and parameters fill it.
    QCOMPARE(describe(spy.variableSelections), local ? expected : QStringList());
    // Both functions have locals; the map is of the function under the cursor.
    QVERIFY(!spy.localUses.isEmpty());
}

// The editor's own updater, started by its cursor and the 500 ms timer.
void tst_UseSelections::marksAfterCursorRests()
{
    putCursor("total +=");
    // Polls, because nothing here calls an updater: the marks appear only once the event loop has
    // run the editor's timer and search.
    QTRY_COMPARE_WITH_TIMEOUT(describe(uses()),
                              (QStringList{"10:8 total", "12:4 total", "13:11 total"}), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_widget->isSemanticInfoValid(), 30000);
    QCOMPARE(m_widget->semanticInfo().localUses.size(), 3); // by, total, idle
}

void tst_UseSelections::unusedLocalsFollowTheFunction()
{
    CppUseSelectionsUpdater updater(m_widget);

    putCursor("total +=");
    updater.update(CppUseSelectionsUpdater::Synchronous);
    // The parameter by and the local total are both read in the function, which leaves idle as the
    // only unused name.
    QCOMPARE(describe(unused()), QStringList{"11:8 idle"});
    QVERIFY(haveStyle(unused(), m_widget, TextEditor::C_OCCURRENCES_UNUSED));

    // The nine scope guards are held for what they do, never unused.
    putCursor("c.step(1)");
    updater.update(CppUseSelectionsUpdater::Synchronous);
    // Besides the guards, run() declares plain and spare and uses neither. The parameters c and n
    // are used, so they are not listed.
    QCOMPARE(describe(unused()), (QStringList{"26:10 plain", "27:8 spare"}));
    QVERIFY(haveStyle(unused(), m_widget, TextEditor::C_OCCURRENCES_UNUSED));

    // Six characters into the marker is inside afterAll. No function encloses that place, so the
    // unused marks of run() have to go.
    putCursor("int afterAll", 6);
    updater.update(CppUseSelectionsUpdater::Synchronous);
    QCOMPARE(describe(unused()), QStringList());
}

void tst_UseSelections::macro_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");

    QTest::newRow("definition") << "LIMIT 10" << 2;
    QTest::newRow("use") << "LIMIT)" << 1;
}

void tst_UseSelections::macro()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);

    CppUseSelectionsUpdater updater(m_widget);
    UpdaterSignals spy(&updater);
    putCursor("total +=");
    updater.update(CppUseSelectionsUpdater::Synchronous);
    QCOMPARE(describe(unused()), QStringList{"11:8 idle"});

    // The unused marks stay those of the function last examined.
    putCursor(marker, offset);
    updater.update(CppUseSelectionsUpdater::Synchronous);
    QCOMPARE(describe(uses()), (QStringList{"2:8 LIMIT", "12:13 LIMIT", "29:11 LIMIT"}));
    QVERIFY(haveStyle(uses(), m_widget, TextEditor::C_OCCURRENCES));
    QCOMPARE(describe(unused()), QStringList{"11:8 idle"});
    // One signal for each of the two updates. The one for the macro brings an empty map of local
    // uses, which replaces the map recorded for the function.
    QCOMPARE(spy.finishedCount, 2);
    QVERIFY(spy.localUses.isEmpty());
}

void tst_UseSelections::whiteSpaceClearsUses()
{
    CppUseSelectionsUpdater updater(m_widget);
    putCursor("total +=");
    updater.update(CppUseSelectionsUpdater::Synchronous);
    QCOMPARE(uses().size(), 3);

    putCursor("    int idle", 1);
    updater.update(CppUseSelectionsUpdater::Synchronous);
    QCOMPARE(uses().size(), 0);
}

void tst_UseSelections::staleResultDropped_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expectedFinished");

    QTest::newRow("unchanged") << "none" << 1;
    // Both changes must drop the result. The edit adds a line at the very end, so cursor and marks
    // would still fit their places; the changed text alone is enough.
    QTest::newRow("cursor-moved") << "move" << 0;
    QTest::newRow("text-edited") << "edit" << 0;
}

void tst_UseSelections::staleResultDropped()
{
    QFETCH(QString, change);
    QFETCH(int, expectedFinished);

    CppUseSelectionsUpdater updater(m_widget);
    UpdaterSignals spy(&updater);
    putCursor("total +=");
    updater.update(CppUseSelectionsUpdater::Asynchronous);
    // No event is handled before the change, so the result cannot have come.
    if (change == "move") {
        putCursor("c.step(1)");
    } else if (change == "edit") {
        QTextCursor end(m_widget->document());
        end.movePosition(QTextCursor::End);
        end.insertText("\n");
    }

    // A signal that should come can be polled for, but one that should not come needs settle()
    // first, or the count would be 0 merely because the search was still running.
    if (expectedFinished) {
        QTRY_COMPARE_WITH_TIMEOUT(spy.finishedCount, expectedFinished, 30000);
        QCOMPARE(spy.variableSelections.size(), 3);
    } else {
        QVERIFY(settle());
        QCOMPARE(spy.finishedCount, 0);
        QCOMPARE(spy.variableCount, 0);
    }
}

// Semantic information one revision behind the text gives nothing.
void tst_UseSelections::outdatedSemanticInfoGivesNoUpdate()
{
    CppUseSelectionsUpdater updater(m_widget);
    UpdaterSignals spy(&updater);
    putCursor("total +=");
    QTextCursor end(m_widget->document());
    end.movePosition(QTextCursor::End);
    end.insertText("\n");

    // No event has been handled since the insertion, so the semantic information still belongs to
    // the old text. Both ways of updating are expected to give up without emitting finished.
    updater.update(CppUseSelectionsUpdater::Synchronous);
    updater.update(CppUseSelectionsUpdater::Asynchronous);
    QVERIFY(settle());
    QCOMPARE(spy.finishedCount, 0);
}

// A renaming starts from a synchronous update; a search still running must
// not replace its marks afterwards.
void tst_UseSelections::synchronousUpdateSupersedesRunningSearch()
{
    CppUseSelectionsUpdater updater(m_widget);
    UpdaterSignals spy(&updater);
    putCursor("total +=");
    updater.update(CppUseSelectionsUpdater::Asynchronous);
    updater.update(CppUseSelectionsUpdater::Synchronous);
    // The synchronous update emits before it returns, while the result of the search started
    // earlier can arrive only through the event loop. The single signal so far is therefore the
    // synchronous one.
    QCOMPARE(spy.finishedCount, 1);

    // Gives the earlier search every chance to deliver. The count stays at 1 only if its result is
    // discarded.
    QVERIFY(settle());
    QCOMPARE(spy.finishedCount, 1);
}

void tst_UseSelections::manyReferences_data()
{
    QTest::addColumn<bool>("moveWhileMarking");

    QTest::newRow("complete") << false;
    QTest::newRow("cursor-moved-while-marking") << true;
}

// Many marks are made over several turns of the event loop; a cursor moved
// meanwhile drops them.
void tst_UseSelections::manyReferences()
{
    QFETCH(bool, moveWhileMarking);

    QTRY_VERIFY_WITH_TIMEOUT(m_many->isSemanticInfoValidExceptLocalUses(), 30000);
    CppUseSelectionsUpdater updater(m_many);
    UpdaterSignals spy(&updater);
    QTextCursor cursor = m_many->textCursor();
    cursor.setPosition(TestLib::FollowSymbolProject::position(m_many->document(), "hits +=", 1,
                                                              manyUses / 2));
    m_many->setTextCursor(cursor);
    updater.update(CppUseSelectionsUpdater::Asynchronous);

    if (!moveWhileMarking) {
        QTRY_COMPARE_WITH_TIMEOUT(spy.finishedCount, 1, 30000);
        const QList<QTextEdit::ExtraSelection> marks
                = m_many->extraSelections(TextEditorWidget::CodeSemanticsSelection);
        QCOMPARE(marks.size(), manyUses);
        QVERIFY(haveStyle(marks, m_many, TextEditor::C_OCCURRENCES));
        QCOMPARE(describe(marks).first(), QString("1:18 hits"));
        QCOMPARE(describe(marks).last(), QString("%1:4 hits").arg(manyUses + 2));
        return;
    }

    // The search's result arrives; the marking that it starts waits for a
    // timer, which no posted event runs.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
    QCoreApplication::sendPostedEvents();
    // Moves the cursor after the search has delivered but before the marking is complete, which is
    // the moment this row is about.
    cursor.setPosition(0);
    m_many->setTextCursor(cursor);
    // 500 turns for 250 marks: even with one mark per turn the marking would be complete by now,
    // so a count of 0 means it was dropped and not merely slow.
    for (int i = 0; i < 2 * manyUses; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(spy.finishedCount, 0);
}

void tst_UseSelections::marksOnWideAndExpandedText_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("reference") << "m() +" << 0
                               << QStringList{"2:15 m", "5:23 m", "6:27 m", "13:33 m"};
    QTest::newRow("local") << "n +" << 0 << QStringList{"5:17 n", "6:21 n"};
    // The w inside CALL(w) is written in the source, so it is marked at column 26 although the
    // macro expands around it.
    QTest::newRow("local-in-macro-argument") << "w.m(); }" << 0
                                             << QStringList{"13:9 w", "13:26 w", "13:31 w"};
    // The accented letter is part of the name here, so the length of the mark is tested as well:
    // four units, not five bytes.
    QTest::newRow("non-ascii-local") << QString::fromUtf8("caf\xC3\xA9;") << 1
                                     << QStringList{QString::fromUtf8("10:8 caf\xC3\xA9"),
                                                    QString::fromUtf8("10:25 caf\xC3\xA9")};
    QTest::newRow("macro") << "GAP;" << 1
                           << QStringList{"1:8 GAP", "5:29 GAP", "6:33 GAP"};
}

// Marks are placed by UTF-16 columns, whatever the bytes before them, and
// only on text that is there.
void tst_UseSelections::marksOnWideAndExpandedText()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QStringList, expected);

    // init() waits only for the editor of a.cpp, so this one needs its own wait before a
    // synchronous update can give marks.
    QTRY_VERIFY_WITH_TIMEOUT(m_wide->isSemanticInfoValidExceptLocalUses(), 30000);
    CppUseSelectionsUpdater updater(m_wide);
    QTextCursor cursor = m_wide->textCursor();
    cursor.setPosition(TestLib::FollowSymbolProject::position(m_wide->document(), marker, offset));
    m_wide->setTextCursor(cursor);
    updater.update(CppUseSelectionsUpdater::Synchronous);

    QCOMPARE(describe(m_wide->extraSelections(TextEditorWidget::CodeSemanticsSelection)),
             expected);
}

QTEST_MAIN(tst_UseSelections)

#include "tst_useselections.moc"
