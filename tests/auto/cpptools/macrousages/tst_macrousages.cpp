/*
 * Runs macro usage searches and a macro rename over a small project on disk, then checks the hits
 * and the rewritten files. macro() fetches the searched definition from the snapshot's macros.h,
 * runSearch() drives a call to its end, and hitTexts() gives the hits as strings. The
 * lineAtOffset() table stands apart and works on byte strings alone. The search tests share one
 * project, so each has to leave it as the next one expects it.
 */
#include <cpptools/cppfindreferences.h>
#include <cpptools/cppmodelmanager.h>

#include <cplusplus/control.h>
#include <cplusplus/macro.h>
#include <testlib/cppusagesproject.h>

#include <core/find/searchresultwindow.h>

#include <QtTest>

using namespace CppTools;
using TestLib::CppUsagesProject;

namespace {

CppModelManager *manager()
{
    return CppModelManager::instance();
}

} // namespace

// Macro searches through the model manager over files on disk, as the
// results pane shows them, and their rename.
class tst_MacroUsages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void lineAtOffset_data();
    void lineAtOffset();
    void usages();
    void staleDocumentIsPreprocessedOnce();
    // Qt Test runs the slots in the order of declaration, and this one has to stay last: it leaves
    // macros.h without SQUARE, which the searches above look up.
    void renameRewritesAndReparses();

private:
    CPlusPlus::Macro macro(const QByteArray &name) const;

    CppUsagesProject m_project;
};

void tst_MacroUsages::initTestCase()
{
    // Test mode moves the standard paths to separate test locations, so the user's own settings
    // stay untouched. It has to be on before the project set-up can ask for a path.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
}

void tst_MacroUsages::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_MacroUsages::cleanup()
{
    // Qt Test calls this after each test function and data row, so hits of one search are not
    // counted in the next.
    Core::SearchResultWindow::instance()->clearContents();
}

CPlusPlus::Macro tst_MacroUsages::macro(const QByteArray &name) const
{
    const CPlusPlus::Document::Ptr header
            = manager()->snapshot().document(m_project.path("macros.h"));
    if (header) {
        for (const CPlusPlus::Macro &macro : header->definedMacros()) {
            if (macro.name() == name)
                return macro;
        }
    }
    // A macro with an empty name stands for "not found". The snapshot is fetched anew on each
    // call, so a caller can poll for a macro that appears only after a reparse.
    return CPlusPlus::Macro();
}

void tst_MacroUsages::lineAtOffset_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("askColumn");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");

    // The offset counts bytes in the whole source, the column counts from 0 in the line: "cd ef"
    // starts at byte 3, so byte 6 is column 3.
    QTest::newRow("middle line") << QByteArray("ab\ncd ef\ngh") << 6 << true << "cd ef" << 3;
    QTest::newRow("two-byte character before")
        << QByteArray("x\n\xc3\xa9 = Y\n") << 7 << true << QString::fromUtf8("\xc3\xa9 = Y") << 4;
    // Columns count UTF-16 units, not bytes or characters: these four bytes become a surrogate
    // pair, so Y at byte 4 is at column 2.
    QTest::newRow("astral character before")
        << QByteArray("\xf0\x9f\x98\x80Y") << 4 << true << QString::fromUtf8("\xf0\x9f\x98\x80Y")
        << 2;
    QTest::newRow("last line without newline") << QByteArray("a\nlast Y") << 7 << true
                                               << "last Y" << 5;
    QTest::newRow("invalid lead byte") << QByteArray("\xff\x41Y\n") << 2 << true
                                       << QString::fromUtf8("\xff\x41Y") << 2;
    QTest::newRow("stray continuation bytes") << QByteArray("\x80\x80Y") << 2 << true
                                              << QString::fromUtf8("\x80\x80Y") << 2;
    QTest::newRow("on the newline") << QByteArray("ab\ncd") << 2 << true << QString() << 0;
    QTest::newRow("on the newline, no column") << QByteArray("ab\ncd") << 2 << false
                                               << QString() << 0;
    // A use recorded in an older, longer text.
    QTest::newRow("past a shorter source") << QByteArray("ab\n") << 40 << true << QString() << 0;
    QTest::newRow("past a shorter source, no column") << QByteArray("ab\ncd") << 40 << false
                                                      << "cd" << 0;
}

void tst_MacroUsages::lineAtOffset()
{
    QFETCH(QByteArray, source);
    QFETCH(int, offset);
    QFETCH(bool, askColumn);
    QFETCH(QString, line);
    QFETCH(int, column);

    // No row expects -1, so a call that leaves the column unwritten fails.
    int shownColumn = -1;
    QCOMPARE(Internal::lineAtOffset(offset, source, askColumn ? &shownColumn : nullptr), line);
    QCOMPARE(askColumn ? shownColumn : 0, column);
}

void tst_MacroUsages::usages()
{
    const CPlusPlus::Macro square = macro("SQUARE");
    QVERIFY(!square.name().isEmpty());
    QFuture<void> task;
    QStringList first;
    QVERIFY(CppUsagesProject::runSearch([&] {
        manager()->findMacroUsages(square);
        first = CppUsagesProject::hitTexts();
    }, &task));
    // The definition is there before the search runs.
    QCOMPARE(first, QStringList("macros.h:2:8:6"));

    const QList<Core::SearchResultItem> hits = TestLib::shownSearchHits();
    QStringList shown = CppUsagesProject::hitTexts(hits);
    shown.sort();
    // Its uses in the other definition and in other.cpp's #undef count;
    // other.cpp's own SQUARE is not the one.
    QCOMPARE(shown, (QStringList{"calc.cpp:3:21:6", "macros.h:2:8:6", "macros.h:3:17:6",
                                 "macros.h:4:27:6", "other.cpp:2:7:6", "user.cpp:6:33:6"}));
    QCOMPARE(task.progressMaximum(), 4);

    // The last line has no newline and keeps its whole text.
    const QString last = QString::fromUtf8("/* \xc3\xa9\xf0\x9f\x98\x80 */ int nine = SQUARE(3);");
    bool lastLineShown = false;
    for (const Core::SearchResultItem &hit : hits)
        lastLineShown = lastLineShown || hit.lineText == last;
    QVERIFY(lastLineShown);
    const QStringList labels = TestLib::searchPageLabels();
    QVERIFY2(labels.contains("C++ Macro Usages:") && labels.contains("SQUARE"),
             qPrintable(labels.join('|')));
}

void tst_MacroUsages::staleDocumentIsPreprocessedOnce()
{
    // calc.cpp changed on disk since it was indexed; the searched definition
    // is newer than what its document recorded, and newer than any fresh
    // preprocessing against the snapshot sees: each file is scanned again
    // once, and the search ends.
    const QByteArray calc = m_project.contents("calc.cpp");
    QByteArray moved = calc;
    moved.replace("int calc()", "\nint calc()");
    QVERIFY(m_project.write("calc.cpp", moved));
    CPlusPlus::Macro square = macro("SQUARE");
    square.setFileRevision(100000);

    const bool ran = CppUsagesProject::runSearch([&] { manager()->findMacroUsages(square); });
    // The file is restored before the result is checked, because a failed QVERIFY returns at once
    // and would leave the change to the next test.
    QVERIFY(m_project.write("calc.cpp", calc));
    QVERIFY(ran);
    QStringList shown = CppUsagesProject::hitTexts();
    shown.sort();
    QCOMPARE(shown, (QStringList{"calc.cpp:4:21:6", "macros.h:2:8:6", "macros.h:3:17:6",
                                 "macros.h:4:27:6", "other.cpp:2:7:6", "user.cpp:6:33:6"}));
}

void tst_MacroUsages::renameRewritesAndReparses()
{
    const CPlusPlus::Macro square = macro("SQUARE");
    QVERIFY(CppUsagesProject::runSearch(
        [&] { manager()->renameMacroUsages(square, QString()); }));
    QCOMPARE(CppUsagesProject::hitTexts().size(), 6);

    QLineEdit *replacement = TestLib::searchPageReplaceField();
    QVERIFY(replacement);
    // The call above passes no new name, and the field then offers the macro's present one.
    QCOMPARE(replacement->text(), QString("SQUARE"));
    replacement->setText("SQ");
    QAbstractButton *replace = TestLib::searchPageButton("Replace");
    QVERIFY(replace);
    replace->click();

    // The files are read right after the click, so they must be rewritten by the time it returns.
    QVERIFY(m_project.contents("macros.h").contains("#define SQ(x) ((x) * (x))\n"));
    QVERIFY(m_project.contents("macros.h").contains("return SQ(2);"));
    QVERIFY(m_project.contents("calc.cpp").endsWith("int nine = SQ(3);"));
    QVERIFY(m_project.contents("user.cpp").contains("Geo::scale(SQ(2))"));
    QVERIFY(m_project.contents("other.cpp").contains("#undef SQ\n"));
    // This use belongs to the definition that other.cpp makes itself after its #undef, so it keeps
    // the old name.
    QVERIFY(m_project.contents("other.cpp").contains("return SQUARE(1);"));

    // Reparsing may finish later than the rewriting, so the snapshot is polled for up to 30
    // seconds until macros.h defines SQ.
    QTRY_VERIFY_WITH_TIMEOUT(!macro("SQ").name().isEmpty(), 30000);
}

QTEST_MAIN(tst_MacroUsages)

#include "tst_macrousages.moc"
