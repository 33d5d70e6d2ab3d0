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
    void carriageReturn_data();
    void carriageReturn();
    void ansiScopeUntilFlush();
    void clearLastLine();
    void withoutTextEdit();

private:
    QColor colorAt(int position) const;

    QScopedPointer<QPlainTextEdit> m_edit;
    QScopedPointer<OutputFormatter> m_formatter;
};

void tst_OutputFormatter::initTestCase()
{
    Q_INIT_RESOURCE(themes);
    auto theme = new Theme("default");
    QSettings settings(":/themes/default.orbelintheme", QSettings::IniFormat);
    theme->readSettings(settings);
    setGlobalTheme(theme);
}

void tst_OutputFormatter::init()
{
    m_edit.reset(new QPlainTextEdit);
    m_formatter.reset(new OutputFormatter);
    m_formatter->setPlainTextEdit(m_edit.data());
}

// The foreground of the character after position.
QColor tst_OutputFormatter::colorAt(int position) const
{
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

    QTextCursor cursor(m_edit->document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(colorAt(0), theme->color(Theme::OutputPanes_NormalMessageTextColor));

    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().fontWeight(), QFont().weight());
    QCOMPARE(colorAt(7), theme->color(Theme::OutputPanes_StdOutTextColor));

    QCOMPARE(colorAt(11), theme->color(Theme::OutputPanes_StdErrTextColor));
}

void tst_OutputFormatter::carriageReturn_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("text");
    QTest::newRow("one-call") << QStringList{"a\rb"} << "b";
    QTest::newRow("across-calls") << QStringList{"x\r", "y\n"} << "y\n";
    QTest::newRow("progress") << QStringList{"10%\r", "20%\r", "done\n", "next"} << "done\nnext";
    QTest::newRow("double-cr-empties") << QStringList{"keep\nline\r\r"} << "keep\n";
    QTest::newRow("earlier-lines-stay") << QStringList{"one\ntwo\rthree"} << "one\nthree";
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
    m_formatter->appendMessage("a\x1b[31mred", StandardOutput);
    m_formatter->appendMessage("more", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("aredmore"));
    QCOMPARE(colorAt(0), stdOut);
    const QColor red = colorAt(1);
    QVERIFY(red != stdOut);
    QCOMPARE(colorAt(4), red);

    m_formatter->flush();
    m_formatter->appendMessage("plain", StandardOutput);
    QCOMPARE(colorAt(8), stdOut);
}

void tst_OutputFormatter::clearLastLine()
{
    m_formatter->appendMessage("first\nsecond\nlast", StandardOutput);
    m_formatter->clearLastLine();
    QCOMPARE(m_edit->toPlainText(), QString("first\nsecond\n"));
    m_formatter->appendMessage("again", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("first\nsecond\nagain"));
}

void tst_OutputFormatter::withoutTextEdit()
{
    OutputFormatter formatter;
    QVERIFY(!formatter.plainTextEdit());
    formatter.appendMessage("ignored\r", StandardOutput);
    formatter.clearLastLine();
    formatter.setPlainTextEdit(m_edit.data());
    formatter.appendMessage("shown", StandardOutput);
    QCOMPARE(m_edit->toPlainText(), QString("shown"));
}

QTEST_MAIN(tst_OutputFormatter)

#include "tst_outputformatter.moc"
