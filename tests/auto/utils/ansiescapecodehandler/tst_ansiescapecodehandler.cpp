/*
 * Feeds terminal output with escape sequences through AnsiEscapeCodeHandler and compares the
 * formatted pieces that come out. Pieces are turned into short strings, so a row can spell out
 * text, colours and boldness. The handler keeps state between calls, both an unfinished sequence
 * and the current format, so chunks go to one handler in order and each test run starts with a new
 * one. The last test cuts a long sample at every position to show that chunk borders do not
 * matter.
 */
#include <utils/ansiescapecodehandler.h>

#include <QtTest>

using namespace Utils;

// No sequence in the tests produces #010101 or #fefefe, so "base" in an expectation means the
// colour was left alone or restored.
static const QColor baseForeground(1, 1, 1);
static const QColor baseBackground(254, 254, 254);

static QTextCharFormat baseFormat()
{
    QTextCharFormat format;
    format.setForeground(baseForeground);
    format.setBackground(baseBackground);
    return format;
}

static QString colorText(const QColor &color, const QColor &base)
{
    // An invalid colour's name() is "#000000", so without this check it would read as black.
    if (!color.isValid())
        return "invalid";
    return color == base ? QString("base") : color.name();
}

// "text fg:#aa0000 bg:base bold", with ESC shown as "<ESC>".
static QString describe(const FormattedPiece &piece)
{
    QString text = piece.text;
    text.replace(QChar(0x1b), "<ESC>");
    text += " fg:" + colorText(piece.format.foreground().color(), baseForeground);
    text += " bg:" + colorText(piece.format.background().color(), baseBackground);
    if (piece.format.fontWeight() == QFont::Bold)
        text += " bold";
    return text;
}

class tst_AnsiEscapeCodeHandler : public QObject
{
    Q_OBJECT

private slots:
    void parseText_data();
    void parseText();
    void closeFormatScope();
    void everySplitGivesTheWhole();
};

void tst_AnsiEscapeCodeHandler::parseText_data()
{
    QTest::addColumn<QStringList>("chunks");
    // The pieces of each chunk, followed by "|".
    QTest::addColumn<QStringList>("expected");

    const QString e(QChar(0x1b));

    QTest::newRow("plain") << QStringList{"abc"} << QStringList{"abc fg:base bg:base", "|"};
    // The first chunk gives out "x" and holds back ESC[3. The second completes it to ESC[31m, so
    // "red" is coloured and no fragment shows as text.
    QTest::newRow("split-sequence")
        << QStringList{"x" + e + "[3", "1mred"}
        << QStringList{"x fg:base bg:base", "|", "red fg:#aa0000 bg:base", "|"};
    QTest::newRow("lone-escape")
        << QStringList{e, "[32mgo"} << QStringList{"|", "go fg:#00aa00 bg:base", "|"};
    QTest::newRow("escape-after-text")
        << QStringList{"ab" + e, "[0mc"}
        << QStringList{"ab fg:base bg:base", "|", "c fg:base bg:base", "|"};
    // Still unfinished after the second chunk, so that chunk yields no piece at all, only its "|".
    QTest::newRow("never-completed")
        << QStringList{"a" + e + "[12", ";3"} << QStringList{"a fg:base bg:base", "|", "|"};
    QTest::newRow("format-carries-over")
        << QStringList{e + "[31mA", "B"}
        << QStringList{"A fg:#aa0000 bg:base", "|", "B fg:#aa0000 bg:base", "|"};
    QTest::newRow("bold-red")
        << QStringList{e + "[1;31mX"} << QStringList{"X fg:#aa0000 bg:base bold", "|"};
    QTest::newRow("reset-empty")
        << QStringList{e + "[31mA" + e + "[mB", "C"}
        << QStringList{"A fg:#aa0000 bg:base", "B fg:base bg:base", "|", "C fg:base bg:base", "|"};
    QTest::newRow("reset-zero")
        << QStringList{e + "[1;44mA" + e + "[0mB"}
        << QStringList{"A fg:base bg:#0000aa bold", "B fg:base bg:base", "|"};
    QTest::newRow("reset-then-colour")
        << QStringList{e + "[0;36mA"} << QStringList{"A fg:#00aaaa bg:base", "|"};
    QTest::newRow("default-colours")
        << QStringList{e + "[31;42mA" + e + "[39;49mB"}
        << QStringList{"A fg:#aa0000 bg:#00aa00", "B fg:base bg:base", "|"};
    // 196 - 16 = 180 = 5*36 + 0*6 + 0, giving the components 5, 0, 0; at 51 per step that is 255,
    // 0, 0.
    QTest::newRow("256-cube") << QStringList{e + "[38;5;196mX"}
                              << QStringList{"X fg:#ff0000 bg:base", "|"};
    QTest::newRow("256-basic") << QStringList{e + "[38;5;3mX"}
                               << QStringList{"X fg:#aaaa00 bg:base", "|"};
    QTest::newRow("256-bright") << QStringList{e + "[48;5;12mX"}
                                << QStringList{"X fg:base bg:#0000ff", "|"};
    // 244 is 12 steps above 232, and 12 * 11 = 132 = 0x84 for each component.
    QTest::newRow("256-grey") << QStringList{e + "[38;5;244mX"}
                              << QStringList{"X fg:#848484 bg:base", "|"};
    QTest::newRow("256-basic-last") << QStringList{e + "[48;5;7mX"}
                                    << QStringList{"X fg:base bg:#aaaaaa", "|"};
    // 110 - 16 = 94 = 2*36 + 3*6 + 4, so the components are 102, 153 and 204. Three different
    // values would expose swapped channels.
    QTest::newRow("256-cube-all-components") << QStringList{e + "[38;5;110mX"}
                                             << QStringList{"X fg:#6699cc bg:base", "|"};
    // The final 1 is the palette index, not the code for bold, so the text is red but not bold.
    QTest::newRow("256-consumes-three") << QStringList{e + "[38;5;1mX"}
                                        << QStringList{"X fg:#aa0000 bg:base", "|"};
    // The number does not fit an int and counts as 0, which is the reset code, so the bold from
    // before ends.
    QTest::newRow("code-beyond-int-is-reset")
        << QStringList{e + "[1mA" + e + "[99999999999mB"}
        << QStringList{"A fg:base bg:base bold", "B fg:base bg:base", "|"};
    QTest::newRow("background-carries-over")
        << QStringList{e + "[44mA", "B"}
        << QStringList{"A fg:base bg:#0000aa", "|", "B fg:base bg:#0000aa", "|"};
    QTest::newRow("rgb-component-above-255")
        << QStringList{e + "[38;2;256;0;0mX"} << QStringList{"X fg:invalid bg:base", "|"};
    // The 1 is used up as the kind of colour, so it does not turn on bold. In
    // "extended-unknown-kind" below, the 31 after the unknown 7 is still applied.
    QTest::newRow("extended-unknown-kind-consumed")
        << QStringList{e + "[38;1mX"} << QStringList{"X fg:base bg:base", "|"};
    // Codes before the bad index keep their effect, hence bold; everything after it is dropped,
    // hence no red.
    QTest::newRow("256-index-beyond-palette-ends-sequence")
        << QStringList{e + "[1;38;5;256;4;31mX"} << QStringList{"X fg:base bg:base bold", "|"};
    QTest::newRow("256-index-near-int-max")
        << QStringList{e + "[48;5;2147483647;1mX"} << QStringList{"X fg:base bg:base", "|"};
    // Unlike a plain code, an index too big for an int is not taken as 0: the colour stays and the
    // 1 behind it is ignored.
    QTest::newRow("256-index-beyond-int")
        << QStringList{e + "[38;5;99999999999;1mX"} << QStringList{"X fg:base bg:base", "|"};
    QTest::newRow("256-missing-index")
        << QStringList{e + "[38;5mX", "Y"} << QStringList{"X fg:base bg:base", "|",
                                                          "Y fg:base bg:base", "|"};
    QTest::newRow("rgb-background") << QStringList{e + "[48;2;10;20;30mX"}
                                    << QStringList{"X fg:base bg:#0a141e", "|"};
    // An RGB colour takes five parameters and only four are there. The 31 is swallowed as a
    // component instead of turning the text red.
    QTest::newRow("rgb-incomplete-consumes-five")
        << QStringList{e + "[38;2;1;31mX"} << QStringList{"X fg:base bg:base", "|"};
    QTest::newRow("rgb-then-code")
        << QStringList{e + "[38;2;1;2;3;1mX"} << QStringList{"X fg:#010203 bg:base bold", "|"};
    QTest::newRow("extended-unknown-kind")
        << QStringList{e + "[38;7;31mX"} << QStringList{"X fg:#aa0000 bg:base", "|"};
    QTest::newRow("clear-screen") << QStringList{"a" + e + "[2Jb"}
                                  << QStringList{"a fg:base bg:base", "b fg:base bg:base", "|"};
    QTest::newRow("erase-line") << QStringList{"a" + e + "[Kb"}
                                << QStringList{"a fg:base bg:base", "b fg:base bg:base", "|"};
    // The question mark is not part of a supported sequence: ESC[? disappears and the rest, "25l",
    // stays as text.
    QTest::newRow("private-sequence")
        << QStringList{"a" + e + "[?25lb"}
        << QStringList{"a fg:base bg:base", "25lb fg:base bg:base", "|"};
    QTest::newRow("erase-line-split")
        << QStringList{"a" + e + "[", "Kb"} << QStringList{"a fg:base bg:base", "|", "b fg:base bg:base", "|"};
    // The chunks join to ESC[38;5;196m. The empty one in the middle must not lose what is held
    // back.
    QTest::newRow("split-in-many-chunks")
        << QStringList{e + "[3", "8;", "", "5", ";19", "6", "mX"}
        << QStringList{"|", "|", "|", "|", "|", "|", "X fg:#ff0000 bg:base", "|"};
    QTest::newRow("split-after-semicolon")
        << QStringList{e + "[1;", "31mX" + e, "[0mY"}
        << QStringList{"|", "X fg:#aa0000 bg:base bold", "|", "Y fg:base bg:base", "|"};
    // Shows both ways out of a held sequence: ESC[12J is dropped as unsupported, while the ESC
    // followed by "(" turns out to be no sequence and is given back as a piece of its own.
    QTest::newRow("split-then-unsupported")
        << QStringList{"a" + e + "[12", "Jb" + e, "(c"}
        << QStringList{"a fg:base bg:base", "|", "b fg:base bg:base", "|",
                       "<ESC> fg:base bg:base", "(c fg:base bg:base", "|"};
    // An empty parameter stops the parsing right there. What was read so far vanishes, so the 1
    // does not make "c" bold, and "31m" and "32m" come out as text.
    QTest::newRow("empty-parameter-ends-list")
        << QStringList{"a" + e + "[;31mb" + e + "[1;;32mc"}
        << QStringList{"a fg:base bg:base", "31mb fg:base bg:base", "32mc fg:base bg:base", "|"};
    QTest::newRow("unsupported-final-has-no-effect")
        << QStringList{"a" + e + "[31;1Jb"}
        << QStringList{"a fg:base bg:base", "b fg:base bg:base", "|"};
    QTest::newRow("escape-not-csi")
        << QStringList{"a" + e + "(B"}
        << QStringList{"a fg:base bg:base", "<ESC> fg:base bg:base", "(B fg:base bg:base", "|"};
}

void tst_AnsiEscapeCodeHandler::parseText()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, expected);

    AnsiEscapeCodeHandler handler;
    QStringList actual;
    for (const QString &chunk : chunks) {
        // Each chunk arrives with the plain base format, so a colour carried over can only come
        // from the handler's own state.
        const QList<FormattedPiece> pieces = handler.parseText(FormattedPiece(chunk, baseFormat()));
        for (const FormattedPiece &piece : pieces)
            actual << describe(piece);
        actual << "|";
    }
    QCOMPARE(actual, expected);
}

void tst_AnsiEscapeCodeHandler::closeFormatScope()
{
    AnsiEscapeCodeHandler handler;
    // Leaves red open on purpose; without the call below, "B" would come out red as in
    // "format-carries-over".
    handler.parseText(FormattedPiece(QChar(0x1b) + QString("[31mA"), baseFormat()));

    // After closing, a chunk starts from its own base, whatever it is.
    handler.closeFormatScope();
    // Has no background and another foreground, so the equality check also catches anything left
    // over from baseFormat().
    QTextCharFormat otherBase;
    otherBase.setForeground(QColor(9, 9, 9));
    const QList<FormattedPiece> pieces = handler.parseText(FormattedPiece("B", otherBase));
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces.first().text, QString("B"));
    QCOMPARE(pieces.first().format, otherBase);
}

// Cutting the output at any point, or byte by byte, changes nothing but the
// piece boundaries.
void tst_AnsiEscapeCodeHandler::everySplitGivesTheWhole()
{
    const QString e(QChar(0x1b));
    const QString output = "a" + e + "[1;38;5;196mb" + e + "[Kc" + e + "(d" + e + "[48;2;1;2;3me"
                           + e + "[2Jf" + e + "[0mg" + e + "[?25lh" + e + "[32mi" + e + "[mj";
    // Joins neighbouring pieces of equal format before describing them. Cuts move the piece
    // boundaries, so without the joining the results could not be compared.
    const auto run = [](const QStringList &chunks) {
        AnsiEscapeCodeHandler handler;
        QStringList described;
        QString text;
        QTextCharFormat last;
        for (const QString &chunk : chunks) {
            for (const FormattedPiece &piece : handler.parseText(FormattedPiece(chunk, baseFormat()))) {
                // The test for empty text keeps the first piece from being compared with a format
                // that was never set.
                if (!text.isEmpty() && piece.format != last) {
                    described << describe(FormattedPiece(text, last));
                    text.clear();
                }
                text += piece.text;
                last = piece.format;
            }
        }
        if (!text.isEmpty())
            described << describe(FormattedPiece(text, last));
        return described;
    };
    const QStringList whole = run({output});
    // The uncut result is checked against literal strings first, so the loops below compare with a
    // known answer. ESC[K and ESC[2J leave the format as it is, which is why "b" and "c", and "e"
    // and "f", run together.
    QCOMPARE(whole, QStringList({"a fg:base bg:base", "bc<ESC>(d fg:#ff0000 bg:base bold",
                                 "ef fg:#ff0000 bg:#010203 bold", "g25lh fg:base bg:base",
                                 "i fg:#00aa00 bg:base", "j fg:base bg:base"}));
    // Including 0 and size() also covers an empty first and an empty last chunk.
    for (int cut = 0; cut <= output.size(); ++cut)
        QCOMPARE(run({output.left(cut), output.mid(cut)}), whole);
    QStringList single;
    for (const QChar c : output)
        single << QString(c);
    // One character per chunk forces every sequence to be held back over several calls.
    QCOMPARE(run(single), whole);
}

QTEST_GUILESS_MAIN(tst_AnsiEscapeCodeHandler)

#include "tst_ansiescapecodehandler.moc"
