/*
 * Checks how setStyle() fills a set of comment markers and how uncommentSelection() adds or
 * removes them in a QPlainTextEdit. The toggle test takes a text, a selection and the expected
 * outcome from a table row, makes one call and compares text, anchor and position. Line markers
 * are expected where the selection covers whole lines, block markers where it cuts into a line's
 * text. The last test checks that a single undo takes back the change to several lines.
 */
#include <utils/uncommentselection.h>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QtTest>

using namespace Utils;

// Qt Test runs a test slot once for each row that the slot with the same name plus _data has
// added.
class tst_UncommentSelection : public QObject
{
    Q_OBJECT

private slots:
    void styles_data();
    void styles();
    void toggle_data();
    void toggle();
    void oneUndoStep();
};

void tst_UncommentSelection::styles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("singleLine");
    QTest::addColumn<QString>("multiLineStart");
    QTest::addColumn<QString>("multiLineEnd");
    QTest::addColumn<bool>("valid");

    QTest::newRow("none") << int(CommentMarkers::NoComment) << "" << "" << "" << false;
    QTest::newRow("cpp") << int(CommentMarkers::CppComment) << "//" << "/*" << "*/" << true;
    QTest::newRow("hash") << int(CommentMarkers::HashComment) << "#" << "" << "" << true;
    // 7 is a number for which setStyle() must leave the markers as they were, so the row expects
    // the ones set by the test.
    QTest::newRow("unknown-keeps-markers") << 7 << ";" << "(*" << "*)" << true;
}

void tst_UncommentSelection::styles()
{
    QFETCH(int, style);
    QFETCH(QString, singleLine);
    QFETCH(QString, multiLineStart);
    QFETCH(QString, multiLineEnd);
    QFETCH(bool, valid);

    CommentMarkers markers;
    markers.afterWhitespace = true;
    // Markers that no named style uses, so a leftover shows. The hash row, for example, expects
    // the "(*" and "*)" to be gone after setStyle().
    markers.singleLine = QLatin1String(";");
    markers.multiLineStart = QLatin1String("(*");
    markers.multiLineEnd = QLatin1String("*)");
    markers.setStyle(CommentMarkers::Style(style));
    QCOMPARE(markers.singleLine, singleLine);
    QCOMPARE(markers.multiLineStart, multiLineStart);
    QCOMPARE(markers.multiLineEnd, multiLineEnd);
    QCOMPARE(markers.isValid(), valid);
    QCOMPARE(markers.hasSingleLineStyle(), !singleLine.isEmpty());
    QCOMPARE(markers.hasMultiLineStyle(), !multiLineStart.isEmpty());
    QVERIFY(markers.afterWhitespace);
}

void tst_UncommentSelection::toggle_data()
{
    QTest::addColumn<QString>("markerSet"); // single|start|end
    QTest::addColumn<bool>("afterWhitespace");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedAnchor");
    QTest::addColumn<int>("expectedPosition");

    const QString cpp = QLatin1String("//|/*|*/");
    // An empty part stands for a missing marker: this set has no block markers, and the markup set
    // below has no line marker.
    const QString hash = QLatin1String("#||");
    const QString markup = QLatin1String("|<!--|-->");

    // The selection ends at 6, the start of line "c", so that line is left alone. Two lines each
    // gain two characters, which moves the end from 6 to 10.
    QTest::newRow("lines") << cpp << false << "a\n  b\nc" << 0 << 6
                           << "//a\n//  b\nc" << 0 << 10;
    QTest::newRow("lines-after-whitespace") << cpp << true << "a\n  b\nc" << 0 << 6
                                            << "//a\n  //b\nc" << 0 << 10;
    // With the anchor behind the position, the direction of the selection has to survive the
    // change.
    QTest::newRow("lines-backwards") << cpp << false << "a\n  b\nc" << 6 << 0
                                     << "//a\n//  b\nc" << 10 << 0;
    QTest::newRow("lines-uncomment") << cpp << false << "//a\n//  b\nc" << 0 << 10
                                     << "a\n  b\nc" << 0 << 6;
    QTest::newRow("lines-uncomment-after-whitespace") << cpp << false << "  //a\n//b\n" << 0 << 9
                                                      << "  a\nb\n" << 0 << 5;
    // One line without a marker is enough to comment them all. The first line then carries two
    // markers, so removing one level later gives back the same text.
    QTest::newRow("lines-partly-commented") << cpp << false << "//a\nb" << 0 << 5
                                            << "////a\n//b" << 0 << 9;
    // A line of only whitespace gets no marker, and in the row "lines-uncomment-blank-between" it
    // does not stop the other lines from being uncommented.
    QTest::newRow("lines-blank-kept") << cpp << false << "a\n  \nb" << 0 << 6
                                      << "//a\n  \n//b" << 0 << 10;
    // A marker counts only when nothing but whitespace stands before it, so "x // y" is an
    // uncommented line.
    QTest::newRow("lines-marker-after-text") << cpp << false << "x // y\n// z" << 0 << 11
                                             << "//x // y\n//// z" << 0 << 15;
    QTest::newRow("lines-uncomment-blank-between") << cpp << false << "//a\n\n//b" << 0 << 8
                                                   << "a\n\nb" << 0 << 4;
    // A start within the indentation still means the whole line. The marker goes to column 0 and
    // the anchor moves from 1 to 0 to take it in.
    QTest::newRow("lines-from-inside-indent") << cpp << false << "  ab\nc" << 1 << 5
                                              << "//  ab\nc" << 0 << 7;
    // The end at 4 lies between "c" and "d", so line markers would comment out too much and block
    // markers are used.
    QTest::newRow("lines-end-inside-line") << cpp << false << "ab\ncd" << 0 << 4
                                           << "/*ab\nc*/d" << 0 << 8;
    // The end at 4 is inside the second line too, but only a line marker stands before it, so
    // whole lines are commented here.
    QTest::newRow("lines-end-after-line-marker") << cpp << false << "a\n// b" << 0 << 4
                                                 << "//a\n//// b" << 0 << 8;
    QTest::newRow("inline") << cpp << false << "a x b" << 2 << 3 << "a /*x*/ b" << 2 << 7;
    QTest::newRow("inline-backwards") << cpp << false << "a x b" << 3 << 2
                                      << "a /*x*/ b" << 7 << 2;
    QTest::newRow("inline-uncomment") << cpp << false << "a /*x*/ b" << 2 << 7
                                      << "a x b" << 2 << 3;
    // The selection holds just the "x", and the markers directly around it are found and removed.
    QTest::newRow("inline-uncomment-inside") << cpp << false << "a /*x*/ b" << 4 << 5
                                             << "a x b" << 2 << 3;
    QTest::newRow("across-lines") << cpp << false << "int a; x\ny" << 7 << 10
                                  << "int a; /*x\ny*/" << 7 << 14;
    // The start and end markers share the star, so these three characters are no complete block
    // comment and get a line marker instead.
    QTest::newRow("markers-overlapping") << cpp << false << "/*/" << 0 << 3
                                         << "///*/" << 0 << 5;
    // Without a selection the cursor's line is toggled, and the cursor stays at its character: 1
    // becomes 3.
    QTest::newRow("cursor-line") << cpp << false << "  x\ny" << 1 << 1 << "//  x\ny" << 3 << 3;
    QTest::newRow("hash-uncomment") << hash << false << "   # note" << 5 << 5
                                    << "    note" << 4 << 4;
    QTest::newRow("hash-comment") << hash << true << "  x" << 0 << 0 << "  #x" << 0 << 0;
    QTest::newRow("hash-blank") << hash << false << "   " << 1 << 1 << "   " << 1 << 1;
    // The cursor at 3 is inside the start marker, which spans 2 to 6, so it falls back to 2 when
    // the marker goes.
    QTest::newRow("markup-uncomment") << markup << false << "  <!-- x -->  " << 3 << 3
                                      << "   x   " << 2 << 2;
    QTest::newRow("markup-comment") << markup << false << "  x  " << 2 << 2
                                    << "<!--  x  -->" << 6 << 6;
    QTest::newRow("markup-blank") << markup << false << "  " << 1 << 1 << "  " << 1 << 1;
    // A block comment needs at least 4 + 3 characters with these markers. The 5 here begin and end
    // like one, but are wrapped as plain text.
    QTest::newRow("markup-too-short") << markup << false << "<!-->" << 0 << 0
                                      << "<!--<!-->-->" << 4 << 4;
    QTest::newRow("no-markers") << "||" << false << "a x" << 0 << 3 << "a x" << 0 << 3;
}

void tst_UncommentSelection::toggle()
{
    QFETCH(QString, markerSet);
    QFETCH(bool, afterWhitespace);
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);
    QFETCH(int, expectedAnchor);
    QFETCH(int, expectedPosition);

    // The split keeps empty parts, so "#||" still gives three.
    const QStringList parts = markerSet.split(QLatin1Char('|'));
    QCOMPARE(parts.size(), 3);
    CommentMarkers markers;
    markers.afterWhitespace = afterWhitespace;
    markers.singleLine = parts.at(0);
    markers.multiLineStart = parts.at(1);
    markers.multiLineEnd = parts.at(2);

    QPlainTextEdit edit;
    edit.setPlainText(text);
    QTextCursor cursor = edit.textCursor();
    // The first call moves both ends of the selection, the second only the position. The editor
    // sees neither until setTextCursor(), because textCursor() returns a copy.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);

    uncommentSelection(&edit, markers);
    QCOMPARE(edit.toPlainText(), expected);
    QCOMPARE(edit.textCursor().anchor(), expectedAnchor);
    QCOMPARE(edit.textCursor().position(), expectedPosition);
}

void tst_UncommentSelection::oneUndoStep()
{
    CommentMarkers markers;
    markers.setStyle(CommentMarkers::CppComment);
    QPlainTextEdit edit;
    edit.setPlainText(QLatin1String("a\nb\nc"));
    edit.selectAll();
    uncommentSelection(&edit, markers);
    QCOMPARE(edit.toPlainText(), QLatin1String("//a\n//b\n//c"));
    edit.undo();
    QCOMPARE(edit.toPlainText(), QLatin1String("a\nb\nc"));
    // setPlainText() clears the undo history, so anything still left to undo would mean that the
    // toggle had made more than one step.
    QVERIFY(!edit.document()->isUndoAvailable());
}

QTEST_MAIN(tst_UncommentSelection)

#include "tst_uncommentselection.moc"
