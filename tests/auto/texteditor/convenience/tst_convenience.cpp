/*
 * Checks how Convenience::convertPosition() turns a document position into a line and a column,
 * with one data row for each case. Lines count from 1 and columns from 0; a position outside the
 * document returns false and sets both to -1.
 */
#include <texteditor/convenience.h>

#include <QTextDocument>
#include <QtTest>

class tst_Convenience : public QObject
{
    Q_OBJECT

private slots:
    void convertPosition_data();
    void convertPosition();
};

void tst_Convenience::convertPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const QString text = QStringLiteral("ab\ncde\n\nf");
    QTest::newRow("start") << text << 0 << true << 1 << 0;
    QTest::newRow("end-of-first-line") << text << 2 << true << 1 << 2;
    QTest::newRow("start-of-second-line") << text << 3 << true << 2 << 0;
    QTest::newRow("inside-second-line") << text << 5 << true << 2 << 2;
    QTest::newRow("empty-line") << text << 7 << true << 3 << 0;
    QTest::newRow("end-of-text") << text << 9 << true << 4 << 1;
    QTest::newRow("past-end") << text << 10 << false << -1 << -1;
    QTest::newRow("negative") << text << -1 << false << -1 << -1;
    QTest::newRow("empty-document") << QString() << 0 << true << 1 << 0;
    // Columns count UTF-16 units: the first character takes two, so position 2 lies before the
    // "x".
    QTest::newRow("surrogate-pair-counts-two") << QString::fromUcs4(U"\U0001D49Cx") << 2
                                               << true << 1 << 2;
}

void tst_Convenience::convertPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, inside);
    QFETCH(int, line);
    QFETCH(int, column);

    const QTextDocument document(text);
    // Neither start value equals the -1 expected for outside positions, so a failing call must
    // really write both.
    int gotLine = 0;
    int gotColumn = 0;
    QCOMPARE(TextEditor::Convenience::convertPosition(&document, position, &gotLine, &gotColumn),
             inside);
    QCOMPARE(gotLine, line);
    QCOMPARE(gotColumn, column);
}

QTEST_GUILESS_MAIN(tst_Convenience)

#include "tst_convenience.moc"
