/*
 * Checks how color schemes are written to XML, read back, compared and queried, including damaged,
 * oversized and entity-laden files. The data functions supply rows, and the test of the same name
 * builds a scheme or a file from each row and compares the outcome exactly. Files go to one
 * temporary folder that lasts for the whole run, so a name used by several rows is simply
 * overwritten. Where loading is tested, the scheme already holds a name and a format, which makes
 * leftovers from before the load visible.
 */
#include <texteditor/filesizelimits.h>
#include <texteditor/colorscheme.h>

#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>
#include <testlib/modalbox.h>
#include <testlib/oddxmlcharacters.h>

#include <QtTest>

using namespace TextEditor;

// Both types travel through test data columns, and addColumn() and QFETCH need them known to the
// meta type system.
Q_DECLARE_METATYPE(TextEditor::ColorScheme)
Q_DECLARE_METATYPE(TextEditor::Format)

class tst_ColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void save_data();
    void save();
    void saveFailureShowsFileError();
    void load_data();
    void load();
    void loadFailures_data();
    void loadFailures();
    void hostileFiles_data();
    void hostileFiles();
    void entityReferences_data();
    void entityReferences();
    void readNameOfScheme_data();
    void readNameOfScheme();
    void legacyString_data();
    void legacyString();
    void formatForReadOnlyInsertsNothing();
    void builtInSchemes_data();
    void builtInSchemes();
    void builtInSchemeRoundTrips();
    void oddCharactersInName_data();
    void oddCharactersInName();
    void equality_data();
    void equality();

private:
    QString writeFile(const QString &name, const QByteArray &contents);
    QByteArray contents(const QString &fileName);

    QTemporaryDir m_dir;
};

// What save() of a scheme puts before the root element; the rows of save_data() leave it out and
// the test prepends it.
static const char header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void tst_ColorScheme::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Resources linked in from a static library are not registered by themselves; this makes the
    // ":/styles" files available to the built-in scheme tests.
    Q_INIT_RESOURCE(styles);
}

QString tst_ColorScheme::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A failed or short write gives an empty path, which makes the test that uses it fail. On
    // success the file is closed on return, so the data is flushed before anyone loads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

QByteArray tst_ColorScheme::contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A default Format is black on white, not empty, so "no color given" has to be built by setting
// invalid colors. The expected XML depends on this: invalid colors are left out, default ones are
// written.
static Format unsetFormat()
{
    Format format;
    format.setForeground(QColor());
    format.setBackground(QColor());
    return format;
}

void tst_ColorScheme::save_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("roundTrips");

    // Without a name and without styles the root is a single closed element with no name
    // attribute.
    QTest::newRow("no-display-name")
        << ColorScheme() << QByteArray("<style-scheme version=\"1.0\"/>\n") << true;

    ColorScheme all;
    all.setDisplayName("Mine");
    // A format with everything set, to fix the order of the attributes. Text, with its default
    // format, shows the reverse: its colors are written, but flags that are false and a missing
    // underline are not.
    Format full(QColor(0xAB, 0xCD, 0xEF), QColor(1, 2, 3));
    full.setBold(true);
    full.setItalic(true);
    full.setUnderlineColor(QColor(Qt::red));
    full.setUnderlineStyle(QTextCharFormat::DashDotLine);
    // Stored in ascending style order, whatever the order of setting.
    all.setFormatFor(C_ERROR, full);
    all.setFormatFor(C_TEXT, Format());
    QTest::newRow("attribute-order")
        << all
        << QByteArray("<style-scheme version=\"1.0\" name=\"Mine\">\n"
                      "  <style name=\"Text\" foreground=\"#000000\" background=\"#ffffff\"/>\n"
                      "  <style name=\"Error\" foreground=\"#abcdef\" background=\"#010203\""
                      " bold=\"true\" italic=\"true\" underlineColor=\"#ff0000\""
                      " underlineStyle=\"DashDotLine\"/>\n"
                      "</style-scheme>\n") << true;

    ColorScheme unset;
    unset.setFormatFor(C_KEYWORD, unsetFormat());
    QTest::newRow("only-name")
        << unset
        << QByteArray("<style-scheme version=\"1.0\">\n"
                      "  <style name=\"Keyword\"/>\n"
                      "</style-scheme>\n") << true;

    ColorScheme spellCheck;
    Format wavy = unsetFormat();
    // This underline style has no name in the file format and is written as an empty value. It
    // cannot be recovered on loading, so the row expects the schemes to differ.
    wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    spellCheck.setFormatFor(C_WARNING, wavy);
    QTest::newRow("spell-check-underline")
        << spellCheck
        << QByteArray("<style-scheme version=\"1.0\">\n"
                      "  <style name=\"Warning\" underlineStyle=\"\"/>\n"
                      "</style-scheme>\n") << false;

    ColorScheme alpha;
    // The alpha value 0x78 is lost: the color is written as "#123456" and read back opaque, so the
    // two schemes are not equal.
    alpha.setFormatFor(C_COMMENT, Format(QColor(0x12, 0x34, 0x56, 0x78), QColor()));
    ColorScheme wave;
    Format waved = unsetFormat();
    waved.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wave.setFormatFor(C_ERROR, waved);
    QTest::newRow("wave-underline")
        << wave
        << QByteArray("<style-scheme version=\"1.0\">\n"
                      "  <style name=\"Error\" underlineStyle=\"WaveUnderline\"/>\n"
                      "</style-scheme>\n") << true;

    QTest::newRow("alpha-dropped")
        << alpha
        << QByteArray("<style-scheme version=\"1.0\">\n"
                      "  <style name=\"Comment\" foreground=\"#123456\"/>\n"
                      "</style-scheme>\n") << false;
}

void tst_ColorScheme::save()
{
    QFETCH(ColorScheme, scheme);
    QFETCH(QByteArray, expected);
    QFETCH(bool, roundTrips);

    const QString fileName = m_dir.filePath(QTest::currentDataTag() + QString(".xml"));
    QVERIFY(scheme.save(fileName, nullptr));
    QCOMPARE(contents(fileName), header + expected);
    // Everything but what the format cannot hold reads back equal.
    ColorScheme again;
    QVERIFY(again.load(fileName));
    // Checked in both directions: rows that lose something must really come back different, so a
    // change in what the format can hold is noticed too.
    QCOMPARE(again == scheme, roundTrips);
}

void tst_ColorScheme::saveFailureShowsFileError()
{
    const QString fileName = m_dir.filePath("missing-folder/scheme.xml");
    // Arranged before saving, because the error box is modal and save() would not return until
    // someone answers it.
    auto seen = TestLib::pressOnNextModalBox({"OK"});
    ColorScheme scheme;
    scheme.setDisplayName("Lost");
    QVERIFY(!scheme.save(fileName, nullptr));
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("File Error"));
    QVERIFY(!QFileInfo::exists(fileName));
}

void tst_ColorScheme::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QList<int>>("styles");
    QTest::addColumn<Format>("keyword");

    // A style element with only a name still counts as present, but with invalid colors rather
    // than the default black on white.
    QTest::newRow("only-name-means-unset")
        << QByteArray("<style-scheme name=\"N\"><style name=\"Keyword\"/></style-scheme>")
        << "N" << QList<int>{C_KEYWORD} << unsetFormat();

    // The second element replaces the first as a whole. Nothing is merged: the italic flag of the
    // first is gone, not just its red foreground.
    Format second = unsetFormat();
    second.setForeground(QColor("#00ff00"));
    second.setBold(true);
    QTest::newRow("last-duplicate-wins")
        << QByteArray("<style-scheme><style name=\"Keyword\" foreground=\"#ff0000\" italic=\"true\"/>"
                      "<style name=\"Keyword\" foreground=\"#00ff00\" bold=\"true\"/>"
                      "</style-scheme>")
        << QString() << QList<int>{C_KEYWORD} << second;

    // Bad values are dropped one by one without failing the load. "nonsense" gives no color while
    // the named "blue" is taken, "TRUE" and "1" do not count as true, and "Wavy" gives no
    // underline. The unknown style name and the missing one are both filed under the sentinel.
    Format lenient = unsetFormat();
    lenient.setBackground(QColor(Qt::blue));
    QTest::newRow("lenient-values")
        << QByteArray("<!-- c --><style-scheme version=\"9\" name=\"L\">"
                      "<other><style name=\"Text\"/></other>"
                      "<style name=\"Keyword\" foreground=\"nonsense\" background=\"blue\""
                      " bold=\"TRUE\" italic=\"1\" underlineStyle=\"Wavy\"><x/></style>"
                      "<style name=\"NoSuchStyle\"/><style/>"
                      "</style-scheme>")
        << "L" << QList<int>{C_KEYWORD, C_LAST_STYLE_SENTINEL} << lenient;

    // An unknown element is skipped with its content, even when it looks like a style.
    QTest::newRow("unknown-element-skipped")
        << QByteArray("<style-scheme><group name=\"Number\" foreground=\"#ff0000\">"
                      "<style name=\"String\"/></group><style name=\"Keyword\"/></style-scheme>")
        << QString() << QList<int>{C_KEYWORD} << unsetFormat();

    Format underlined = unsetFormat();
    underlined.setUnderlineColor(QColor("#808000"));
    underlined.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    QTest::newRow("underline")
        << QByteArray("<style-scheme><style name=\"Keyword\" underlineColor=\"#808000\""
                      " underlineStyle=\"WaveUnderline\"/></style-scheme>")
        << QString() << QList<int>{C_KEYWORD} << underlined;
}

void tst_ColorScheme::load()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, displayName);
    QFETCH(QList<int>, styles);
    QFETCH(Format, keyword);

    // Starts out filled, so that loading must replace rather than add: Number has to disappear,
    // and a file without a name must clear "Before".
    ColorScheme scheme;
    scheme.setDisplayName("Before");
    scheme.setFormatFor(C_NUMBER, Format());
    QVERIFY(scheme.load(writeFile("load.xml", file)));
    QCOMPARE(scheme.displayName(), displayName);
    // Runs up to and including the sentinel, because unknown style names end up there.
    for (int style = 0; style <= C_LAST_STYLE_SENTINEL; ++style)
        QCOMPARE(scheme.contains(TextStyle(style)), styles.contains(style));
    QCOMPARE(scheme.formatFor(C_KEYWORD), keyword);
}

void tst_ColorScheme::loadFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QList<int>>("styles");

    // A file that is missing or has no fitting root leaves the display name alone, yet the styles
    // held before are gone.
    QTest::newRow("missing") << QByteArray() << false << "Before" << QList<int>();
    QTest::newRow("wrong-root")
        << QByteArray("<mapping name=\"M\"><style name=\"Keyword\"/></mapping>") << true
        << "Before" << QList<int>();
    QTest::newRow("no-element") << QByteArray("<!-- nothing -->") << true << "Before"
                                << QList<int>();
    // Loading reports failure but keeps what was complete: the name, Keyword and Text. The Number
    // element is cut off inside its tag and is not added.
    QTest::newRow("malformed-keeps-what-was-read")
        << QByteArray("<style-scheme name=\"M\"><style name=\"Keyword\"/>"
                      "<style name=\"Text\"/><style name=\"Number\"") << true
        << "M" << QList<int>{C_TEXT, C_KEYWORD};
}

void tst_ColorScheme::loadFailures()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    QFETCH(QString, displayName);
    QFETCH(QList<int>, styles);

    // "none.xml" is never written, which gives the row for a missing file.
    const QString fileName = exists ? writeFile("broken.xml", file) : m_dir.filePath("none.xml");
    ColorScheme scheme;
    scheme.setDisplayName("Before");
    scheme.setFormatFor(C_NUMBER, Format());
    QVERIFY(!scheme.load(fileName));
    QCOMPARE(scheme.displayName(), displayName);
    for (int style = 0; style <= C_LAST_STYLE_SENTINEL; ++style)
        QCOMPARE(scheme.contains(TextStyle(style)), styles.contains(style));
}

void tst_ColorScheme::hostileFiles_data()
{
    TestLib::addHostileFileRows();
}

// Refused before parsing, and no more than the limit read of one that grows.
void tst_ColorScheme::hostileFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString fileName = m_dir.filePath(QTest::currentDataTag() + QString(".xml"));
    const qint64 limit = Internal::MaxStyleFileSize;
    // One byte above the limit is the smallest size that has to be refused.
    TestLib::HostileFileMaker maker(kind, fileName, limit + 1);
    QVERIFY(maker.ok());
    ColorScheme scheme;
    QString error;
    QVERIFY(!scheme.load(fileName, &error));
    // For the growing file only the failure itself is required; its message is not compared.
    if (kind != TestLib::HostileFile::Growing)
        QCOMPARE(error, TestLib::hostileFileRefusal(kind, fileName, limit));
    // Reading just the name must refuse the same files, and answers with an empty string since it
    // has no error to report.
    QCOMPARE(ColorScheme::readNameOfScheme(fileName), QString());
}

void tst_ColorScheme::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

// Each reference may expand to thousands of characters: a file that refers
// to entities too often is refused before it is parsed.
void tst_ColorScheme::entityReferences()
{
    QFETCH(int, references);

    // The references sit in the name attribute, so their expansion can be read off the display
    // name: with three of them it is the entity's text three times.
    const QString fileName = writeFile(
        "entities.xml", TestLib::referringDocument("style-scheme", "<style-scheme name=\"",
                                                   references, "\"><style name=\"Text\"/>"
                                                               "</style-scheme>\n"));
    ColorScheme scheme;
    QString error;
    const bool refused = TestLib::entityReferencesRefused(references);
    QCOMPARE(scheme.load(fileName, &error), !refused);
    const QString name = TestLib::referredEntityText().repeated(references);
    if (refused) {
        // A refused file leaves no styles behind, and both ways of reading it have to agree on
        // where the limit lies.
        QCOMPARE(error, TestLib::entityReferencesRefusal(fileName));
        QVERIFY(!scheme.contains(C_TEXT));
        QCOMPARE(ColorScheme::readNameOfScheme(fileName), QString());
    } else {
        QCOMPARE(scheme.displayName(), name);
        QVERIFY(scheme.contains(C_TEXT));
        QCOMPARE(ColorScheme::readNameOfScheme(fileName), name);
    }
}

void tst_ColorScheme::readNameOfScheme_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");

    // Anything after the root's start tag is never read.
    QTest::newRow("stops-after-name")
        << QByteArray("<style-scheme name=\"Early\"><style name=\"Text\"/><broken") << "Early";
    QTest::newRow("no-name") << QByteArray("<style-scheme><style name=\"Text\"/></style-scheme>")
                             << QString();
    // A name on some other root element is ignored, not returned.
    QTest::newRow("wrong-root") << QByteArray("<mapping name=\"M\"/>") << QString();
    // The name is returned as it stands, without trimming.
    QTest::newRow("spaces-kept") << QByteArray("<style-scheme name=\" Mine \"/>") << " Mine ";
}

void tst_ColorScheme::readNameOfScheme()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);

    QCOMPARE(ColorScheme::readNameOfScheme(writeFile("name.xml", file)), name);
}

void tst_ColorScheme::legacyString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Format>("format");

    // The parts are foreground, background, bold and italic, followed by underline color and
    // underline style in the longer form. The word "invalid" stands for a color that is not set.
    Format four(QColor(Qt::red), QColor());
    four.setBold(true);
    QTest::newRow("four-parts") << "#ff0000;invalid;true;false" << true << four;

    // Only the exact "true" counts: "True" in the third part leaves bold off, while "true" in the
    // fourth turns italic on.
    Format six(QColor(), QColor("#0000ff"));
    six.setItalic(true);
    six.setUnderlineColor(QColor("#00ff00"));
    six.setUnderlineStyle(QTextCharFormat::DotLine);
    QTest::newRow("six-parts") << "invalid;#0000ff;True;true;#00ff00;DotLine" << true << six;

    // Underline names are case-sensitive too. "dotline" is not known and gives no underline, but
    // the string as a whole is still accepted.
    Format unknownUnderline(QColor(Qt::black), QColor(Qt::white));
    QTest::newRow("six-parts-unknown-underline")
        << "#000000;#ffffff;false;false;invalid;dotline" << true << unknownUnderline;

    // Only four or six parts are accepted. With another count the result is a default Format,
    // black on white, even though the first parts could have been read.
    QTest::newRow("three-parts") << "#ff0000;invalid;true" << false << Format();
    QTest::newRow("five-parts") << "#ff0000;invalid;true;false;#00ff00" << false << Format();
    QTest::newRow("empty") << "" << false << Format();
}

void tst_ColorScheme::legacyString()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(Format, format);

    // Filled with settings that no row expects in full, so fromString() has to reset them, also
    // when it fails.
    Format read;
    read.setBold(true);
    read.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    QCOMPARE(read.fromString(text), ok);
    QCOMPARE(read, format);
}

void tst_ColorScheme::formatForReadOnlyInsertsNothing()
{
    ColorScheme scheme;
    // The const reference selects the const overload, which answers with a default format and adds
    // nothing. The call on the scheme itself further down inserts the style and returns a
    // reference to it, which is why the bold flag sticks.
    const ColorScheme &readOnly = scheme;
    QCOMPARE(readOnly.formatFor(C_STRING), Format());
    QVERIFY(!scheme.contains(C_STRING));

    scheme.formatFor(C_STRING).setBold(true);
    QVERIFY(scheme.contains(C_STRING));
    QVERIFY(readOnly.formatFor(C_STRING).bold());
}

void tst_ColorScheme::builtInSchemes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<int>("styleCount");

    // The default scheme stores no styles at all, only its name.
    QTest::newRow("default") << 0 << ":/styles/default.xml" << "Default" << 0;
    QTest::newRow("dark") << 1 << ":/styles/dark.xml" << "Dark" << 51;
    QTest::newRow("grayscale") << 2 << ":/styles/grayscale.xml" << "Grayscale" << 37;
    QTest::newRow("inkpot") << 3 << ":/styles/inkpot.xml" << "Inkpot" << 53;
    QTest::newRow("intellij") << 4 << ":/styles/intellij.xml" << "IntelliJ IDEA" << 22;
}

void tst_ColorScheme::builtInSchemes()
{
    QFETCH(int, index);
    QFETCH(QString, file);
    QFETCH(QString, displayName);
    QFETCH(int, styleCount);

    const QStringList files = ColorScheme::builtInSchemeFiles();
    // The number is fixed on purpose by the rows: a scheme added to the list needs a row of its
    // own here.
    QCOMPARE(files.size(), 5);
    QCOMPARE(files.value(index), file);

    ColorScheme scheme;
    QVERIFY(scheme.load(file));
    QCOMPARE(scheme.displayName(), displayName);
    QCOMPARE(ColorScheme::readNameOfScheme(file), displayName);
    int count = 0;
    // contains() adds 0 or 1 for each real style; the sentinel is left out of the count and tested
    // separately.
    for (int style = 0; style < C_LAST_STYLE_SENTINEL; ++style)
        count += scheme.contains(TextStyle(style));
    QCOMPARE(count, styleCount);
    // An entry here would mean that the file uses a style name the loader does not know.
    QVERIFY(!scheme.contains(C_LAST_STYLE_SENTINEL));
}

void tst_ColorScheme::builtInSchemeRoundTrips()
{
    ColorScheme dark;
    QVERIFY(dark.load(":/styles/dark.xml"));
    QCOMPARE(dark.formatFor(C_TEXT), Format(QColor("#aaaaaa"), QColor("#000000")));
    // The selection swaps the two colors of the text.
    QCOMPARE(dark.formatFor(C_SELECTION), Format(QColor("#000000"), QColor("#aaaaaa")));

    const QString copy = m_dir.filePath("dark.xml");
    QVERIFY(dark.save(copy, nullptr));
    // Compared byte for byte, so the shipped file has to have exactly the layout and attribute
    // order that save() produces.
    QCOMPARE(contents(copy), contents(":/styles/dark.xml"));

    ColorScheme again;
    QVERIFY(again.load(copy));
    QCOMPARE(again, dark);
}

void tst_ColorScheme::oddCharactersInName_data()
{
    TestLib::addOddXmlCharacterRows();
}

// A name that XML cannot hold must not lose the scheme's styles.
void tst_ColorScheme::oddCharactersInName()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    ColorScheme scheme;
    // The leading "n" keeps the name from being empty whatever becomes of the odd character, and
    // the name read back has to start with it as well.
    scheme.setDisplayName("n" + text);
    scheme.setFormatFor(C_TEXT, Format(QColor(1, 2, 3), QColor(4, 5, 6)));
    const QString fileName = m_dir.filePath(QTest::currentDataTag() + QString("-name.xml"));
    // A failed save shows a box; answered, so that the failure shows here.
    auto seen = TestLib::pressOnNextModalBox({"OK"});
    QVERIFY(scheme.save(fileName, nullptr));
    ColorScheme again;
    QVERIFY(again.load(fileName));
    QCOMPARE(again.displayName(), "n" + readBack);
    // The style comes after the name in the file, so it arrives only if the name did not spoil the
    // XML.
    QCOMPARE(again.formatFor(C_TEXT), scheme.formatFor(C_TEXT));
}

void tst_ColorScheme::equality_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("extraStyle");
    QTest::addColumn<bool>("equal");

    // Must match the format built again in equality(). Each format row below changes one field of
    // a fresh copy of it, so a field left out of the comparison fails its own row.
    Format base(QColor(1, 2, 3), QColor(4, 5, 6));
    base.setUnderlineColor(QColor(7, 8, 9));
    QTest::newRow("same") << base << "S" << false << true;

    Format other = base;
    other.setForeground(QColor(9, 2, 3));
    QTest::newRow("foreground") << other << "S" << false << false;
    other = base;
    other.setBackground(QColor());
    QTest::newRow("background") << other << "S" << false << false;
    other = base;
    other.setUnderlineColor(QColor(Qt::red));
    QTest::newRow("underline-color") << other << "S" << false << false;
    other = base;
    other.setUnderlineStyle(QTextCharFormat::DotLine);
    QTest::newRow("underline-style") << other << "S" << false << false;
    other = base;
    other.setBold(true);
    QTest::newRow("bold") << other << "S" << false << false;
    other = base;
    other.setItalic(true);
    QTest::newRow("italic") << other << "S" << false << false;
    QTest::newRow("display-name") << base << "T" << false << false;
    // The shared style is the same on both sides; the second scheme merely has one more.
    QTest::newRow("more-styles") << base << "S" << true << false;
}

// Unchanged schemes are not saved again, so every field takes part.
void tst_ColorScheme::equality()
{
    QFETCH(Format, format);
    QFETCH(QString, name);
    QFETCH(bool, extraStyle);
    QFETCH(bool, equal);

    Format base(QColor(1, 2, 3), QColor(4, 5, 6));
    base.setUnderlineColor(QColor(7, 8, 9));
    // A row's "equal" is about whole schemes. In the rows for the display name and the additional
    // style the formats are equal although the schemes are not, so those two cases are added back:
    // "bold" expects false here, "display-name" true.
    QCOMPARE(format == base, equal || extraStyle || name != "S");
    QCOMPARE(format != base, !(format == base));

    ColorScheme left;
    left.setDisplayName("S");
    left.setFormatFor(C_KEYWORD, base);
    ColorScheme right;
    right.setDisplayName(name);
    right.setFormatFor(C_KEYWORD, format);
    if (extraStyle)
        right.setFormatFor(C_STRING, base);
    QCOMPARE(left == right, equal);
    // The inequality operator is checked on its own, so that it cannot drift from the equality
    // operator.
    QCOMPARE(left != right, !equal);
}

QTEST_MAIN(tst_ColorScheme)

#include "tst_colorscheme.moc"
