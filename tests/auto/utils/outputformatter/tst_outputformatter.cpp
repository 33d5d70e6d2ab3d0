/*
 * Feeds messages to an OutputFormatter and checks the text and character formats that arrive in a
 * QPlainTextEdit. A theme is installed once for the whole run, and the expected colours are read
 * back from it rather than written into the tests. Each test then gets a fresh editor and
 * formatter, already connected, so a pending carriage return or an ANSI colour cannot leak into
 * the next one. Tests about a missing, replaced or deleted editor build formatters of their own
 * and control the order of events themselves.
 */
#include <utils/outputformatter.h>
#include <utils/theme.h>

#include <QPlainTextEdit>
#include <QSettings>
#include <QTextBlock>
#include <QtTest>

using namespace Utils;

class tst_OutputFormatter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void formats();
    void formatTable_data();
    void formatTable();
    void fontChange();
    void cursorNotAtEnd();
    void overwriteClearsSelection();
    void carriageReturn_data();
    void carriageReturn();
    void ansiScopeUntilFlush();
    void clearLastLine();
    void withoutTextEdit();
    void textEditDestroyed();

private:
    QColor colorAt(int position) const;

    // Declared before the formatter and so destroyed after it when the test object goes away.
    QScopedPointer<QPlainTextEdit> m_edit;
    QScopedPointer<OutputFormatter> m_formatter;
};

void tst_OutputFormatter::initTestCase()
{
    // The ":/themes" path below resolves only once this resource is registered, which Qt does not
    // do by itself for resources linked in from a static library.
    Q_INIT_RESOURCE(themes);
    auto theme = new Theme("default");
    QSettings settings(":/themes/default.orbelintheme", QSettings::IniFormat);
    theme->readSettings(settings);
    setGlobalTheme(theme);
}

void tst_OutputFormatter::init()
{
    // From the second test on, this deletes the old editor while the old formatter still refers to
    // it. That relies on the formatter coping with a deleted editor, which textEditDestroyed()
    // checks.
    m_edit.reset(new QPlainTextEdit);
    m_formatter.reset(new OutputFormatter);
    m_formatter->setPlainTextEdit(m_edit.data());
}

// The foreground of the character after position.
QColor tst_OutputFormatter::colorAt(int position) const
{
    // QTextCursor::charFormat() describes the character before the cursor, hence the step of one:
    // colorAt(0) puts the cursor at 1 and reads the first character.
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

void tst_OutputFormatter::formats()
{
    const Theme *theme = globalTheme();
    m_formatter->appendMessage("normal\n", NormalMessage);
    m_formatter->appendMessage("out\n", StandardOutput);
    m_formatter->appendMessage("inline\n", StandardErrorInline);

    // "normal" and its newline fill positions 0 to 6 and "out" with its newline 7 to 10, so
    // "inline" starts at 11. A cursor at 1 or 8 reads the first letter of the first or second
    // message.
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(colorAt(0), theme->color(Theme::OutputPanes_NormalMessageTextColor));

    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().fontWeight(), QFont().weight());
    QCOMPARE(colorAt(7), theme->color(Theme::OutputPanes_StdOutTextColor));

    QCOMPARE(colorAt(11), theme->color(Theme::OutputPanes_StdErrTextColor));
}

void tst_OutputFormatter::formatTable_data()
{
    // Formats and colours travel as int, so neither enum needs a meta type for the table;
    // formatTable() casts them back.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("color");
    QTest::newRow("normal") << int(NormalMessage) << true
                            << int(Theme::OutputPanes_NormalMessageTextColor);
    QTest::newRow("error") << int(ErrorMessage) << true
                           << int(Theme::OutputPanes_ErrorMessageTextColor);
    QTest::newRow("debug") << int(DebugMessage) << false << int(Theme::OutputPanes_DebugTextColor);
    QTest::newRow("stdout") << int(StandardOutput) << false << int(Theme::OutputPanes_StdOutTextColor);
    QTest::newRow("stderr") << int(StandardError) << false << int(Theme::OutputPanes_StdErrTextColor);
    // The inline variants are expected to look exactly like their plain counterparts.
    QTest::newRow("stdout-inline") << int(StandardOutputInline) << false
                                   << int(Theme::OutputPanes_StdOutTextColor);
    QTest::newRow("stderr-inline") << int(StandardErrorInline) << false
                                   << int(Theme::OutputPanes_StdErrTextColor);
}

// Each format sets its colour and only the font properties its font
// specifies, so the editor's own font shows through.
void tst_OutputFormatter::formatTable()
{
    QFETCH(int, format);
    QFETCH(bool, bold);
    QFETCH(int, color);
    m_formatter->appendMessage("text", OutputFormat(format));
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(1);
    const QTextCharFormat charFormat = cursor.charFormat();
    // hasProperty() tells a weight the format sets itself from one inherited from the editor;
    // comparing fontWeight() alone would not show the difference.
    QCOMPARE(charFormat.hasProperty(QTextFormat::FontWeight), bold);
    if (bold)
        QCOMPARE(charFormat.fontWeight(), int(QFont::Bold));
    QVERIFY(!charFormat.hasProperty(QTextFormat::FontPointSize));
    QVERIFY(!charFormat.hasProperty(QTextFormat::FontFamily));
    // A format without a foreground returns a brush with no pattern, so this shows that a colour
    // was really set.
    QCOMPARE(charFormat.foreground().style(), Qt::SolidPattern);
    QCOMPARE(colorAt(0), globalTheme()->color(Theme::Color(color)));
}

void tst_OutputFormatter::fontChange()
{
    // The size is set explicitly on an otherwise default font, which marks it as a property the
    // font specifies and so lets it reach the format.
    QFont font;
    font.setPointSize(31);
    m_formatter->setFont(font);
    QCOMPARE(m_formatter->font().pointSize(), 31);
    m_formatter->appendMessage("out", StandardOutput);
    m_formatter->appendMessage("bold", NormalMessage);
    m_formatter->appendMessage("debug", DebugMessage);
    // The text is "outbolddebug": "out" starts at 0, "bold" at 3 and "debug" at 7, so cursors at
    // 1, 4 and 8 read the first letter of each. The bold message format does not take over the
    // size given to setFont().
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontPointSize(), 31.0);
    cursor.setPosition(4);
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::FontPointSize));
    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().fontPointSize(), 31.0);
}

// Text already in the editor stays before the output, and the last line
// cleared is the editor's last line.
void tst_OutputFormatter::cursorNotAtEnd()
{
    QPlainTextEdit edit;
    edit.setPlainText("one\ntwo");
    edit.moveCursor(QTextCursor::Start);
    OutputFormatter formatter;
    formatter.setPlainTextEdit(&edit);
    formatter.clearLastLine();
    QCOMPARE(edit.toPlainText(), QString("one\n"));

    QPlainTextEdit second;
    second.setPlainText("one\ntwo");
    second.moveCursor(QTextCursor::Start);
    // The same formatter moves on to a second editor, and its output must now follow that one's
    // last line: "two" becomes "two!", with no newline put in between.
    formatter.setPlainTextEdit(&second);
    formatter.appendMessage("!", StandardOutput);
    QCOMPARE(second.toPlainText(), QString("one\ntwo!"));
}

// An overwrite replaces the current line only, whatever the cursor held.
void tst_OutputFormatter::overwriteClearsSelection()
{
    OutputFormatter formatter;
    // There is no editor yet, but the trailing carriage return is remembered. The first text
    // written after an editor is set therefore overwrites that editor's last line.
    formatter.appendMessage("pending\r", StandardOutput);
    QPlainTextEdit edit;
    edit.setPlainText("keep\nline");
    // Selects the whole document. If the overwrite kept this selection, "keep" would be removed
    // along with "line".
    QTextCursor all(edit.document());
    all.setPosition(0);
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    edit.setTextCursor(all);
    formatter.setPlainTextEdit(&edit);
    formatter.appendMessage("x", StandardOutput);
    QCOMPARE(edit.toPlainText(), QString("keep\nx"));
}

void tst_OutputFormatter::carriageReturn_data()
{
    // Each entry of chunks is a separate appendMessage() call, so a row can place a carriage
    // return at the end of one call and the new text in the next.
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("text");
    QTest::newRow("one-call") << QStringList{"a\rb"} << "b";
    QTest::newRow("across-calls") << QStringList{"x\r", "y\n"} << "y\n";
    // "20%" replaces "10%" and "done" replaces "20%". The newline then ends that line, so "next"
    // is added below it and replaces nothing.
    QTest::newRow("progress") << QStringList{"10%\r", "20%\r", "done\n", "next"} << "done\nnext";
    // The second carriage return finds no text after the first, and the line ends up empty; the
    // newline before it stays.
    QTest::newRow("double-cr-empties") << QStringList{"keep\nline\r\r"} << "keep\n";
    QTest::newRow("earlier-lines-stay") << QStringList{"one\ntwo\rthree"} << "one\nthree";
    // One carriage return allows one overwrite: "b" replaces "a", then "c" is appended, giving
    // "bc" and not "c".
    QTest::newRow("overwrite-once") << QStringList{"a\rb", "c"} << "bc";
}

void tst_OutputFormatter::carriageReturn()
{
    QFETCH(QStringList, chunks);
    QFETCH(QString, text);
    for (const QString &chunk : chunks)
        m_formatter->appendMessage(chunk, StandardOutput);
    QCOMPARE(m_edit->toPlainText(), text);
}

void tst_OutputFormatter::ansiScopeUntilFlush()
{
    const QColor stdOut = globalTheme()->color(Theme::OutputPanes_StdOutTextColor);
    // The escape sequence sets a red foreground and leaves no characters behind. In "aredmore" the
    // "r" is at 1 and "more" starts at 4, so the colour must last into the second call.
    m_formatter->appendMessage("a\x1b[31mred", StandardOutput);
    m_formatter->appendMessage("more", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("aredmore"));
    QCOMPARE(colorAt(0), stdOut);
    const QColor red = colorAt(1);
    // The exact shade is left open; it only has to differ from the standard output colour.
    QVERIFY(red != stdOut);
    QCOMPARE(colorAt(4), red);

    // Ends the colour carried over between calls. The text so far is 8 characters long, so "plain"
    // starts at 8.
    m_formatter->flush();
    m_formatter->appendMessage("plain", StandardOutput);
    QCOMPARE(colorAt(8), stdOut);
}

void tst_OutputFormatter::clearLastLine()
{
    m_formatter->appendMessage("first\nsecond\nlast", StandardOutput);
    m_formatter->clearLastLine();
    QCOMPARE(m_edit->toPlainText(), QString("first\nsecond\n"));
    // The emptied line stays as the current one, so new text fills it without an extra newline.
    m_formatter->appendMessage("again", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("first\nsecond\nagain"));
}

void tst_OutputFormatter::withoutTextEdit()
{
    OutputFormatter formatter;
    QVERIFY(!formatter.plainTextEdit());
    // Text sent without an editor is dropped, not stored: the editor set afterwards shows just
    // "shown".
    formatter.appendMessage("ignored\r", StandardOutput);
    formatter.clearLastLine();
    formatter.setPlainTextEdit(m_edit.data());
    formatter.appendMessage("shown", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("shown"));
}

// A formatter that outlives its editor writes nowhere.
void tst_OutputFormatter::textEditDestroyed()
{
    OutputFormatter formatter;
    auto edit = new QPlainTextEdit;
    formatter.setPlainTextEdit(edit);
    formatter.appendMessage("shown\r", StandardOutput);
    delete edit;
    QVERIFY(!formatter.plainTextEdit());
    // Each of these calls must tolerate the deleted editor, and "lost" must not turn up in the
    // editor set next.
    formatter.appendMessage("lost\n", StandardOutput);
    formatter.clearLastLine();
    formatter.setFont(QFont());
    formatter.setPlainTextEdit(m_edit.data());
    formatter.appendMessage("again", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("again"));
}

// Creates the QApplication that the widgets need and runs the private slots. The class has
// Q_OBJECT in a source file, so its moc output is included below.
QTEST_MAIN(tst_OutputFormatter)

#include "tst_outputformatter.moc"
