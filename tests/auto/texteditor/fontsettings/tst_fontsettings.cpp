/*
 * Checks how FontSettings turns font values and a colour scheme into text formats, when it reuses
 * a conversion it has already made, how two values compare, and how a value travels to and from
 * QSettings and scheme files. The tests build their own values and share just a temporary folder
 * and the format descriptions, both ready once initTestCase has run. Conversion tests write into
 * the scheme through formatFor and then read toTextCharFormat, and the order of those two steps
 * matters because results are cached. Settings tests write ini files into the shared folder, so a
 * new test there needs a file name of its own.
 */
#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>

#include <core/icore.h>

#include <testlib/modalbox.h>

#include <QFontMetricsF>
#include <QtTest>

using namespace TextEditor;

// Qt Test runs the private slots in the order they are declared, with initTestCase first. A slot
// whose name ends in _data fills the table for the slot of the same name without that ending,
// which then runs once for each row.
class tst_FontSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void textFormatCarriesFont();
    void noForegroundStyles_data();
    void noForegroundStyles();
    void backgroundEqualToTextIsUnset();
    void weightAndSlantAlwaysSet();
    void cacheEmptiedBySettersOnly();
    void cacheEmptiedByEachSetter_data();
    void cacheEmptiedByEachSetter();
    void largeSizeAndZoom();
    void equality_data();
    void equality();
    void toTextCharFormatsKeepsOrder();
    void font();
    void defaultFixedFontFamily();

    void toSettingsWritesChangesAndKnownKeys();
    void toSettingsFamilyAndSize();
    void settingsRoundTrip();
    void failedSaveKeepsSchemeFileName();
    void fromSettingsWithoutGroup();
    void fromSettingsFindsMovedScheme_data();
    void fromSettingsFindsMovedScheme();
    void fromSettingsLegacyKeys();
    void loadMissingSchemeCompletesFromDescriptions();

private:
    // Lives as long as the test object, so files from one test are still there for the next. Names
    // such as none.xml, missing-folder and gone must stay unused, because tests rely on their
    // absence.
    QTemporaryDir m_dir;
    // Handed to loadColorScheme and fromSettings, which fill in styles from it. It is empty until
    // initTestCase has run.
    FormatDescriptions m_descriptions;
};

void tst_FontSettings::initTestCase()
{
    // Moves the QStandardPaths locations to test folders, so that a run leaves the user's own
    // configuration alone. It has to come before any code that asks for a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Registers the compiled-in files that later tests open under ":/styles/". Resources that sit
    // in a static library are not registered without such a call.
    Q_INIT_RESOURCE(styles);
    m_descriptions = TextEditorSettings::initialFormats();
    // The build places the installed schemes beside the test executables.
    QVERIFY(QFileInfo::exists(Core::ICore::resourcePath() + "/styles/default.xml"));
    // fromSettingsFindsMovedScheme needs both files: dark.xml to be found again by its name,
    // default.xml as the fallback. Checking here makes a broken setup fail at once instead of in
    // that test.
    QVERIFY(QFileInfo::exists(Core::ICore::resourcePath() + "/styles/dark.xml"));
}

void tst_FontSettings::textFormatCarriesFont()
{
    // The values differ from the defaults (size 10, zoom 100, antialiasing on), so a setter
    // without effect would show.
    FontSettings fs;
    fs.setFamily("Some Family");
    fs.setFontSize(9);
    fs.setFontZoom(110);
    fs.setAntialias(false);

    const QTextCharFormat text = fs.toTextCharFormat(C_TEXT);
    QCOMPARE(text.fontFamily(), QString("Some Family"));
    // The zoom is a percentage and the result keeps its fraction: 9 * 110 / 100 = 9.9, not 9 or
    // 10.
    QCOMPARE(text.fontPointSize(), 9.9);
    QCOMPARE(text.font().styleStrategy(), QFont::NoAntialias);

    // Styles other than the text style leave the font properties unset. A format laid over the
    // text therefore keeps the family, size and smoothing of the text below it.
    const QTextCharFormat keyword = fs.toTextCharFormat(C_KEYWORD);
    QVERIFY(!keyword.hasProperty(QTextFormat::FontFamily));
    QVERIFY(!keyword.hasProperty(QTextFormat::FontPointSize));
    QVERIFY(!keyword.hasProperty(QTextFormat::FontStyleStrategy));
    QVERIFY(!keyword.hasProperty(QTextFormat::TextToolTip));

    QCOMPARE(fs.toTextCharFormat(C_OCCURRENCES_UNUSED).toolTip(), QString("Unused variable"));
}

void tst_FontSettings::noForegroundStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("foreground");

    // A row with false names a style whose foreground is dropped in the conversion even when the
    // scheme sets one.
    QTest::newRow("SearchResult") << int(C_SEARCH_RESULT) << false;
    QTest::newRow("ParenthesesMismatch") << int(C_PARENTHESES_MISMATCH) << false;
    QTest::newRow("Occurrences") << int(C_OCCURRENCES) << false;
    QTest::newRow("Occurrences.Rename") << int(C_OCCURRENCES_RENAME) << false;
    // These two are close relatives of the styles above but keep their foreground, so the
    // exception must not be widened to the whole group.
    QTest::newRow("Occurrences.Unused") << int(C_OCCURRENCES_UNUSED) << true;
    QTest::newRow("Parentheses") << int(C_PARENTHESES) << true;
}

void tst_FontSettings::noForegroundStyles()
{
    QFETCH(int, style);
    QFETCH(bool, foreground);

    FontSettings fs;
    // formatFor hands out the stored format itself, so this edits the scheme in place. It must
    // precede the first conversion, because such an edit does not empty the cache.
    fs.formatFor(TextStyle(style)).setForeground(QColor(Qt::red));
    const QTextCharFormat format = fs.toTextCharFormat(TextStyle(style));
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), foreground);
    // Without the property, foreground() returns just a default brush, so the colour is worth
    // comparing only where a foreground is expected.
    if (foreground)
        QCOMPARE(format.foreground().color(), QColor(Qt::red));
}

void tst_FontSettings::backgroundEqualToTextIsUnset()
{
    ColorScheme scheme;
    // Three cases against the text background #202020: the keyword has the same colour and loses
    // its background, the string has #303030 and keeps it, and the comment has invalid colours and
    // gets neither brush.
    scheme.setFormatFor(C_TEXT, Format(Qt::black, QColor("#202020")));
    scheme.setFormatFor(C_KEYWORD, Format(Qt::blue, QColor("#202020")));
    scheme.setFormatFor(C_STRING, Format(Qt::blue, QColor("#303030")));
    scheme.setFormatFor(C_COMMENT, Format(QColor(), QColor()));
    FontSettings fs;
    fs.setColorScheme(scheme);

    // The text style is the reference for the comparison and keeps its own background, although
    // that trivially equals itself.
    QCOMPARE(fs.toTextCharFormat(C_TEXT).background().color(), QColor("#202020"));
    QVERIFY(!fs.toTextCharFormat(C_KEYWORD).hasProperty(QTextFormat::BackgroundBrush));
    QCOMPARE(fs.toTextCharFormat(C_STRING).background().color(), QColor("#303030"));
    const QTextCharFormat comment = fs.toTextCharFormat(C_COMMENT);
    QVERIFY(!comment.hasProperty(QTextFormat::BackgroundBrush));
    QVERIFY(!comment.hasProperty(QTextFormat::ForegroundBrush));
}

void tst_FontSettings::weightAndSlantAlwaysSet()
{
    FontSettings fs;
    // Two calls for the same style add up: the second finds the format the first one changed, so
    // the type ends up both bold and italic.
    fs.formatFor(C_TYPE).setBold(true);
    fs.formatFor(C_TYPE).setItalic(true);
    fs.formatFor(C_FIELD).setUnderlineStyle(QTextCharFormat::WaveUnderline);
    fs.formatFor(C_FIELD).setUnderlineColor(QColor(Qt::green));

    // Nothing was set for this style, yet weight and slant are written out as normal. Laid over a
    // bold or italic format, it can thus switch both off instead of letting them through.
    const QTextCharFormat plain = fs.toTextCharFormat(C_LOCAL);
    QVERIFY(plain.hasProperty(QTextFormat::FontWeight));
    QCOMPARE(plain.fontWeight(), int(QFont::Normal));
    // fontItalic() also returns false when the property is missing, so the presence has to be
    // checked on its own.
    QVERIFY(plain.hasProperty(QTextFormat::FontItalic));
    QVERIFY(!plain.fontItalic());

    const QTextCharFormat type = fs.toTextCharFormat(C_TYPE);
    QCOMPARE(type.fontWeight(), int(QFont::Bold));
    QVERIFY(type.fontItalic());

    const QTextCharFormat field = fs.toTextCharFormat(C_FIELD);
    QCOMPARE(field.underlineStyle(), QTextCharFormat::WaveUnderline);
    QCOMPARE(field.underlineColor(), QColor(Qt::green));
}

void tst_FontSettings::cacheEmptiedBySettersOnly()
{
    FontSettings fs;
    fs.formatFor(C_KEYWORD).setForeground(QColor(Qt::red));
    // Both conversions are asked for here to fill the cache; the steps below depend on it. The
    // size is the default 10 at zoom 100.
    QCOMPARE(fs.toTextCharFormat(C_TEXT).fontPointSize(), 10.0);
    QCOMPARE(fs.toTextCharFormat(C_KEYWORD).foreground().color(), QColor(Qt::red));

    // The scheme holds blue from here on, but neither an edit through formatFor nor a new scheme
    // file name drops the cached conversion. The keyword therefore still comes out red. Code that
    // edits formats in place must do so before converting, or call a setter afterwards.
    fs.formatFor(C_KEYWORD).setForeground(QColor(Qt::blue));
    fs.setColorSchemeFileName("elsewhere.xml");
    QCOMPARE(fs.toTextCharFormat(C_KEYWORD).foreground().color(), QColor(Qt::red));

    // Setting the zoom empties the cache for all styles asked for here: the text is now 10 * 120 /
    // 100 = 12, and the blue set earlier appears at last.
    fs.setFontZoom(120);
    QCOMPARE(fs.toTextCharFormat(C_TEXT).fontPointSize(), 12.0);
    QCOMPARE(fs.toTextCharFormat(C_KEYWORD).foreground().color(), QColor(Qt::blue));

    // A copy takes the cache along and keeps its own afterwards.
    FontSettings copy = fs;
    // Only the original changes: it now gives 20 * 120 / 100 = 24, while the copy stays at 10 *
    // 120 / 100 = 12. A cache shared between the two would give one of them the other's size.
    fs.setFontSize(20);
    QCOMPARE(copy.toTextCharFormat(C_TEXT).fontPointSize(), 12.0);
    QCOMPARE(fs.toTextCharFormat(C_TEXT).fontPointSize(), 24.0);
    QVERIFY(copy != fs);
    // Equal stored values are enough for equality. The original has just converted its text style
    // and the copy has not done so since its last setter, so the state of the cache does not
    // count.
    copy.setFontSize(20);
    QVERIFY(copy == fs);
}

// Names the change a table row asks for. cacheEmptiedByEachSetter and equality both switch over
// it, and equality uses Load for a changed scheme file name rather than for loading a file.
enum class Setter { Family, Size, Zoom, Antialias, Scheme, Load, Clear };
// Lets the enumeration travel in a QVariant, which QTest::addColumn and QFETCH need.
Q_DECLARE_METATYPE(Setter)

void tst_FontSettings::cacheEmptiedByEachSetter_data()
{
    QTest::addColumn<Setter>("setter");
    // The style in which the change can be seen. Font values show up in the text style alone,
    // whereas a new scheme is recognised by its keyword colour.
    QTest::addColumn<int>("style");

    QTest::newRow("family") << Setter::Family << int(C_TEXT);
    QTest::newRow("size") << Setter::Size << int(C_TEXT);
    QTest::newRow("zoom") << Setter::Zoom << int(C_TEXT);
    QTest::newRow("antialias") << Setter::Antialias << int(C_TEXT);
    QTest::newRow("scheme") << Setter::Scheme << int(C_KEYWORD);
    QTest::newRow("load") << Setter::Load << int(C_KEYWORD);
    QTest::newRow("clear") << Setter::Clear << int(C_TEXT);
}

// Each setter that can change a conversion drops the cached one.
void tst_FontSettings::cacheEmptiedByEachSetter()
{
    QFETCH(Setter, setter);
    QFETCH(int, style);

    FontSettings fs;
    // Family and size start away from their defaults so that clear() has something to undo, and
    // the red keyword gives the scheme rows something to replace.
    fs.setFamily("Some Family");
    fs.setFontSize(12);
    fs.formatFor(C_KEYWORD).setForeground(QColor(Qt::red));
    // Fills the cache. Without this first conversion the test would pass even if a setter forgot
    // to empty it.
    const QTextCharFormat before = fs.toTextCharFormat(TextStyle(style));

    ColorScheme scheme;
    scheme.formatFor(C_KEYWORD).setForeground(QColor(Qt::blue));
    switch (setter) {
    case Setter::Family: fs.setFamily("Other Family"); break;
    case Setter::Size: fs.setFontSize(14); break;
    case Setter::Zoom: fs.setFontZoom(150); break;
    case Setter::Antialias: fs.setAntialias(false); break;
    case Setter::Scheme: fs.setColorScheme(scheme); break;
    case Setter::Load: QVERIFY(fs.loadColorScheme(":/styles/intellij.xml", m_descriptions)); break;
    case Setter::Clear: fs.clear(); break;
    }
    const QTextCharFormat after = fs.toTextCharFormat(TextStyle(style));
    QVERIFY(after != before);
    // Being different from before is not enough, as a half-updated format would be too. A value
    // built from the same parts that has converted nothing yet shows what a full conversion gives.
    FontSettings fresh;
    fresh.setFamily(fs.family());
    fresh.setFontSize(fs.fontSize());
    fresh.setFontZoom(fs.fontZoom());
    fresh.setAntialias(fs.antialias());
    fresh.setColorScheme(fs.colorScheme());
    QCOMPARE(after, fresh.toTextCharFormat(TextStyle(style)));
}

// Settings are outside input: a stored size or zoom far too large still
// gives the size it asks for, not a wrapped negative one.
void tst_FontSettings::largeSizeAndZoom()
{
    FontSettings fs;
    fs.setFontSize(30);
    fs.setFontZoom(100000000);
    // The product 30 * 100000000 = 3000000000 does not fit a 32-bit int, whose maximum is
    // 2147483647. Done in a wider type and divided by 100, it gives 30000000.
    QCOMPARE(fs.toTextCharFormat(C_TEXT).fontPointSize(), 30000000.0);
}

void tst_FontSettings::equality_data()
{
    QTest::addColumn<Setter>("setter");

    QTest::newRow("family") << Setter::Family;
    QTest::newRow("size") << Setter::Size;
    QTest::newRow("zoom") << Setter::Zoom;
    QTest::newRow("antialias") << Setter::Antialias;
    QTest::newRow("scheme") << Setter::Scheme;
    QTest::newRow("scheme-file-name") << Setter::Load;
}

// The page stores and announces only a value that differs from the stored one.
void tst_FontSettings::equality()
{
    QFETCH(Setter, setter);

    FontSettings fs;
    FontSettings other = fs;
    QVERIFY(fs == other);
    ColorScheme scheme;
    // The scheme carries no formats, just a display name, and that alone must make the two values
    // unequal.
    scheme.setDisplayName("Other");
    switch (setter) {
    case Setter::Family: other.setFamily("Other Family"); break;
    case Setter::Size: other.setFontSize(11); break;
    case Setter::Zoom: other.setFontZoom(110); break;
    case Setter::Antialias: other.setAntialias(false); break;
    case Setter::Scheme: other.setColorScheme(scheme); break;
    case Setter::Load: other.setColorSchemeFileName("other.xml"); break;
    // No row uses this case; it keeps the switch complete over the enumeration.
    case Setter::Clear: break;
    }
    // The operator and the named method are both checked so that they cannot drift apart.
    QVERIFY(fs != other);
    QVERIFY(!fs.equals(other));
}

void tst_FontSettings::toTextCharFormatsKeepsOrder()
{
    FontSettings fs;
    fs.formatFor(C_KEYWORD).setBold(true);
    QVERIFY(fs.toTextCharFormats({}).isEmpty());
    // The result has one format per requested style, at the same position, and a style asked for
    // twice appears twice. An empty request gives an empty vector.
    const QVector<QTextCharFormat> formats = fs.toTextCharFormats({C_TEXT, C_KEYWORD, C_TEXT});
    QCOMPARE(formats.size(), 3);
    QCOMPARE(formats.at(0), fs.toTextCharFormat(C_TEXT));
    QCOMPARE(formats.at(1).fontWeight(), int(QFont::Bold));
    QCOMPARE(formats.at(2), formats.at(0));
}

void tst_FontSettings::font()
{
    FontSettings fs;
    fs.setFontSize(13);
    fs.setFontZoom(200);
    QFont font = fs.font();
    QCOMPARE(font.family(), fs.family());
    // font() reports the size as set and leaves the zoom out: 13 stays 13 at 200 percent, whereas
    // the text format would come out at 26.
    QCOMPARE(font.pointSize(), 13);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QVERIFY(!font.italic());
    QCOMPARE(font.styleStrategy(), QFont::PreferAntialias);
    fs.setAntialias(false);
    QCOMPARE(fs.font().styleStrategy(), QFont::NoAntialias);
}

void tst_FontSettings::defaultFixedFontFamily()
{
    const QString family = FontSettings::defaultFixedFontFamily();
    QVERIFY(!family.isEmpty());
    // What a user sees of a fixed font: equal advances. Some monospaced
    // families (Noto Sans Mono) do not report fixedPitch().
    const QFontMetricsF metrics{QFont(family)};
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    QCOMPARE(FontSettings().family(), family);
    QCOMPARE(FontSettings().fontSize(), 10);

    // Highlighters built before the settings hub read the defaults.
    QVERIFY(!TextEditorSettings::instance());
    QCOMPARE(TextEditorSettings::fontSettings(), FontSettings());
}

void tst_FontSettings::toSettingsWritesChangesAndKnownKeys()
{
    QSettings settings(m_dir.filePath("keys.ini"), QSettings::IniFormat);
    FontSettings fs;
    // With the scheme file name at its default as well, nothing differs from the defaults and no
    // key is written at all.
    fs.setColorSchemeFileName(FontSettings::defaultSchemeFileName());
    fs.toSettings("TextEditor", &settings);
    QCOMPARE(settings.allKeys(), QStringList());

    fs.setFontZoom(150);
    fs.setAntialias(false);
    fs.toSettings("TextEditor", &settings);
    // Just the two changed values appear; family, size and scheme stay out. The expected lists are
    // in alphabetical order.
    QCOMPARE(settings.allKeys(),
             (QStringList{"TextEditor/FontAntialias", "TextEditor/FontZoom"}));

    // Back at the defaults, the keys written once stay and take the defaults.
    fs.clear();
    // clear() brought zoom and antialiasing back to their defaults, so this name is the one value
    // that still differs. It adds the third key.
    fs.setColorSchemeFileName("/elsewhere/mine.xml");
    fs.toSettings("TextEditor", &settings);
    // Writes the file out now, so that the status checked at the end covers the writing too.
    settings.sync();
    QCOMPARE(settings.allKeys(), (QStringList{"TextEditor/ColorScheme",
                                              "TextEditor/FontAntialias",
                                              "TextEditor/FontZoom"}));
    QCOMPARE(settings.value("TextEditor/FontZoom").toInt(), 100);
    QCOMPARE(settings.value("TextEditor/FontAntialias").toBool(), true);
    QCOMPARE(settings.value("TextEditor/ColorScheme").toString(), QString("/elsewhere/mine.xml"));
    QCOMPARE(settings.status(), QSettings::NoError);
}

void tst_FontSettings::toSettingsFamilyAndSize()
{
    QSettings settings(m_dir.filePath("family.ini"), QSettings::IniFormat);
    FontSettings fs;
    fs.setColorSchemeFileName(FontSettings::defaultSchemeFileName());
    fs.setFamily("Other Family");
    fs.toSettings("TextEditor", &settings);
    // The size is still the default and its key was not there before, so it is not written.
    QCOMPARE(settings.allKeys(), QStringList{"TextEditor/FontFamily"});
    QCOMPARE(settings.value("TextEditor/FontFamily").toString(), QString("Other Family"));

    fs.setFontSize(14);
    fs.toSettings("TextEditor", &settings);
    QCOMPARE(settings.allKeys(), (QStringList{"TextEditor/FontFamily", "TextEditor/FontSize"}));

    // Back at the defaults, both keys stay and take them.
    fs.setFamily(FontSettings::defaultFixedFontFamily());
    fs.setFontSize(FontSettings::defaultFontSize());
    fs.toSettings("TextEditor", &settings);
    // A key is written when its value differs from the default or when the key already exists.
    // Skipping it here would leave "Other Family" in the store, and the next read would bring it
    // back.
    QCOMPARE(settings.value("TextEditor/FontFamily").toString(),
             FontSettings::defaultFixedFontFamily());
    QCOMPARE(settings.value("TextEditor/FontSize").toInt(), 10);

    FontSettings read;
    QVERIFY(read.fromSettings("TextEditor", m_descriptions, &settings));
    QCOMPARE(read.family(), FontSettings::defaultFixedFontFamily());
    QCOMPARE(read.fontSize(), 10);
}

// Every stored key reads back into an equal value.
void tst_FontSettings::settingsRoundTrip()
{
    QSettings settings(m_dir.filePath("roundtrip.ini"), QSettings::IniFormat);
    FontSettings fs;
    fs.setFamily("Other Family");
    fs.setFontSize(14);
    fs.setFontZoom(130);
    fs.setAntialias(false);
    // Loading also records the file name in the value. That name, not the formats, is what goes
    // into the settings.
    QVERIFY(fs.loadColorScheme(":/styles/inkpot.xml", m_descriptions));
    fs.toSettings("TextEditor", &settings);
    // One key each for family, size, zoom, antialiasing and scheme, as all five differ from their
    // defaults.
    QCOMPARE(settings.allKeys().size(), 5);

    FontSettings read;
    QVERIFY(read.fromSettings("TextEditor", m_descriptions, &settings));
    QCOMPARE(read.family(), QString("Other Family"));
    QCOMPARE(read.fontSize(), 14);
    QCOMPARE(read.fontZoom(), 130);
    QVERIFY(!read.antialias());
    QCOMPARE(read.colorSchemeFileName(), QString(":/styles/inkpot.xml"));
    // Equality covers the scheme too, which the reader had to load again from the stored file
    // name.
    QVERIFY(read == fs);
}

// A scheme that could not be written is not taken as the scheme file.
void tst_FontSettings::failedSaveKeepsSchemeFileName()
{
    FontSettings fs;
    fs.setColorSchemeFileName("kept.xml");
    fs.formatFor(C_TEXT).setBold(true);
    // Must be set up before the save, which reports its failure in a modal box that waits for an
    // answer.
    auto seen = TestLib::pressOnNextModalBox({"OK"});
    // The folder does not exist, so the file cannot be created.
    QVERIFY(!fs.saveColorScheme(m_dir.filePath("missing-folder/mine.xml")));
    QVERIFY(seen->shown);
    QCOMPARE(fs.colorSchemeFileName(), QString("kept.xml"));

    const QString fileName = m_dir.filePath("mine.xml");
    QVERIFY(fs.saveColorScheme(fileName));
    QCOMPARE(fs.colorSchemeFileName(), fileName);
}

void tst_FontSettings::fromSettingsWithoutGroup()
{
    QSettings settings(m_dir.filePath("empty.ini"), QSettings::IniFormat);
    // The store has content, but in another group, so the result depends on the group asked for
    // and not on an empty file.
    settings.setValue("Other/FontSize", 20);
    FontSettings fs;
    // Values set beforehand must be gone afterwards: fromSettings resets to the defaults even when
    // it returns false.
    fs.setFontSize(30);
    fs.formatFor(C_TEXT).setBold(true);
    QVERIFY(!fs.fromSettings("TextEditor", m_descriptions, &settings));
    QCOMPARE(fs, FontSettings());
}

void tst_FontSettings::fromSettingsFindsMovedScheme_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("displayName");

    const QString styles = Core::ICore::resourcePath() + "/styles/";
    // The stored path no longer exists, but the installed styles folder has a file of the same
    // name, and that one is taken.
    QTest::newRow("moved-dark") << m_dir.filePath("gone/dark.xml") << styles + "dark.xml"
                                << "Dark";
    // Neither the path nor its file name is found, so default.xml steps in.
    QTest::newRow("moved-unknown") << m_dir.filePath("gone/mine.xml")
                                   << styles + "default.xml" << "Default";
    QTest::newRow("empty") << QString() << styles + "default.xml" << "Default";
    // A path that exists is used as it stands, resource paths included, even if it is outside the
    // installed folder.
    QTest::newRow("existing") << ":/styles/inkpot.xml" << ":/styles/inkpot.xml" << "Inkpot";
}

void tst_FontSettings::fromSettingsFindsMovedScheme()
{
    QFETCH(QString, stored);
    QFETCH(QString, loaded);
    QFETCH(QString, displayName);

    QSettings settings(m_dir.filePath("moved.ini"), QSettings::IniFormat);
    // All rows use the same file, so it is emptied to keep what one row stored out of the next.
    settings.clear();
    settings.setValue("TextEditor/ColorScheme", stored);
    settings.setValue("TextEditor/FontSize", 12);
    settings.setValue("TextEditor/FontAntialias", false);

    FontSettings fs;
    QVERIFY(fs.fromSettings("TextEditor", m_descriptions, &settings));
    QCOMPARE(fs.colorSchemeFileName(), loaded);
    QCOMPARE(fs.colorScheme().displayName(), displayName);
    QCOMPARE(fs.fontSize(), 12);
    // Zoom and family have no key here and fall back to their defaults, while the stored size and
    // antialiasing are read.
    QCOMPARE(fs.fontZoom(), 100);
    QVERIFY(!fs.antialias());
    QCOMPARE(fs.family(), FontSettings::defaultFixedFontFamily());
}

void tst_FontSettings::fromSettingsLegacyKeys()
{
    QSettings settings(m_dir.filePath("legacy.ini"), QSettings::IniFormat);
    // A format stored under the style's own name instead of in a scheme file. The fields are split
    // by semicolons: foreground #ff0000, no valid background, then true for bold.
    settings.setValue("TextEditor/Keyword", "#ff0000;invalid;true;false");
    settings.setValue("TextEditor/QmlLocalId", "#00ff00;invalid;true;false");

    FontSettings fs;
    fs.setColorSchemeFileName("kept.xml");
    QVERIFY(fs.fromSettings("TextEditor", m_descriptions, &settings));
    QCOMPARE(fs.colorScheme().displayName(), QString("Customized"));
    // Formats read from such keys come from no scheme file, so the name set before the call is
    // left as it was.
    QCOMPARE(fs.colorSchemeFileName(), QString("kept.xml"));

    Format keyword(QColor(Qt::red), QColor());
    keyword.setBold(true);
    QCOMPARE(fs.formatFor(C_KEYWORD), keyword);
    // Undescribed styles are never read.
    QVERIFY(!fs.colorScheme().contains(C_QML_LOCAL_ID));

    // No key was stored for this style or the error style, and still both come out with a complete
    // format. Keys for a few styles do not leave the others blank.
    Format parentheses(QColor(Qt::red), QColor(0xb4, 0xee, 0xb4));
    QCOMPARE(fs.formatFor(C_PARENTHESES), parentheses);
    Format error{QColor(), QColor()};
    error.setUnderlineColor(QColor(Qt::red));
    error.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QCOMPARE(fs.formatFor(C_ERROR), error);
}

void tst_FontSettings::loadMissingSchemeCompletesFromDescriptions()
{
    FontSettings fs;
    fs.formatFor(C_KEYWORD).setForeground(QColor(Qt::red));
    // Puts red into the cache, so that the colour checked after the failed load shows that the
    // cache was dropped as well.
    QCOMPARE(fs.toTextCharFormat(C_KEYWORD).foreground().color(), QColor(Qt::red));

    // Has to be announced before the call, and the test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to load color scheme: "));
    QVERIFY(!fs.loadColorScheme(m_dir.filePath("none.xml"), m_descriptions));
    // A failed load clears the name, so the value does not claim a file that its formats did not
    // come from.
    QVERIFY(fs.colorSchemeFileName().isEmpty());
    int count = 0;
    // contains() adds 1 for a style that has a format and 0 otherwise. The loop includes the
    // sentinel, so an entry stored there would raise the count. The expected 40 has to follow when
    // described styles are added or removed.
    for (int style = 0; style <= C_LAST_STYLE_SENTINEL; ++style)
        count += fs.colorScheme().contains(TextStyle(style));
    QCOMPARE(count, 40);
    QVERIFY(!fs.colorScheme().contains(C_QML_LOCAL_ID));
    QCOMPARE(fs.toTextCharFormat(C_KEYWORD).foreground().color(), QColor("#808000"));

    // A file completes only what it lacks.
    QVERIFY(fs.loadColorScheme(":/styles/intellij.xml", m_descriptions));
    QCOMPARE(fs.colorSchemeFileName(), QString(":/styles/intellij.xml"));
    // The file's own #000080 wins over the #808000 that the descriptions supplied above.
    QCOMPARE(fs.formatFor(C_KEYWORD).foreground(), QColor("#000080"));
    QVERIFY(fs.formatFor(C_KEYWORD).bold());
    QCOMPARE(fs.formatFor(C_LINK).foreground(), QColor("#0000ff"));
    QCOMPARE(fs.formatFor(C_ERROR).underlineStyle(), QTextCharFormat::SingleUnderline);
}

// The class is declared in a .cpp file, so its generated meta-object code is included at the end,
// where the declaration is already known.
QTEST_MAIN(tst_FontSettings)

#include "tst_fontsettings.moc"
