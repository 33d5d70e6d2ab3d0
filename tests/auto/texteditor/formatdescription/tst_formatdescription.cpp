/*
 * Checks which colours, fonts, tooltips and editable controls the text styles report, both for the
 * built-in list of formats and for descriptions built by hand. The data functions supply rows with
 * colours as strings, and the test functions fetch a row, ask the description and compare through
 * sameColor() or exactly. The application palette is the shared state: init() sets the light one
 * before each test function and data row, and some tests replace it after building their
 * descriptions to show that colours are worked out when asked for. The palette found at the start
 * is put back at the end.
 */
#include <texteditor/formatdescription.h>
#include <texteditor/texteditorsettings.h>

#include <QApplication>
#include <QtTest>

using namespace TextEditor;

class tst_FormatDescription : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void initialFormats_data();
    void initialFormats();
    void effectiveColors_data();
    void effectiveColors();
    void colorsFollowThePalette();
    void constructors();
    void ownBackground_data();
    void ownBackground();

private:
    QPalette m_original;
};

// Builds a palette from colour names, with the seven roles the tests vary given in parameter
// order. Neighbouring parameters share one type, so swapping two compiles and only shows up as
// wrong colours.
static QPalette palette(const char *window, const char *windowText, const char *dark,
                        const char *text, const char *highlightedText, const char *highlight,
                        const char *base)
{
    QPalette p;
    // Without a colour group, setColor() covers active, inactive and disabled alike, so the
    // results do not depend on which group is asked.
    p.setColor(QPalette::Window, QColor(window));
    p.setColor(QPalette::WindowText, QColor(windowText));
    p.setColor(QPalette::Dark, QColor(dark));
    p.setColor(QPalette::Text, QColor(text));
    p.setColor(QPalette::HighlightedText, QColor(highlightedText));
    p.setColor(QPalette::Highlight, QColor(highlight));
    p.setColor(QPalette::Base, QColor(base));
    return p;
}

// Light window and text, dark highlighted text: the faint current-line tint.
static QPalette lightPalette()
{
    return palette("#efefef", "#000000", "#a0a0a0", "#000000", "#ffffff", "#308cc6", "#ffffff");
}

// Dark window; text and highlighted text both light: the strong tint.
static QPalette darkPalette()
{
    return palette("#353535", "#dddddd", "#232323", "#dddddd", "#ffffff", "#2a82da", "#191919");
}

// Blends are rounded differently on the way through QColor's 16-bit channels.
static bool sameColor(const QColor &actual, const QString &expected)
{
    // An empty string stands for "no colour" and matches only an invalid QColor; a valid black
    // would not pass.
    if (expected.isEmpty())
        return !actual.isValid();
    const QColor e(expected);
    // Alpha must be exactly opaque, while each channel may be off by one. For the light current
    // line, red is 0.3 * 48 + 0.7 * 255 = 192.9, so 192 to 194 pass for the expected 0xc1 (193).
    return actual.isValid() && actual.alpha() == 255 && qAbs(actual.red() - e.red()) <= 1
           && qAbs(actual.green() - e.green()) <= 1 && qAbs(actual.blue() - e.blue()) <= 1;
}

// Text for a failing QVERIFY2. The alpha is included because sameColor() also rejects a colour for
// not being opaque.
static QByteArray describe(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb).toLatin1() : QByteArray("invalid");
}

// Packs the font attributes into one string for a single comparison, in the fixed order bold,
// italic, underline. An underline is written as "u", the colour name, a colon and the number of
// the QTextCharFormat style: "u#ff0000:1" is a red single underline, "u#ff0000:3" a red dotted
// one.
static QString fontFlags(const Format &format)
{
    QString flags;
    if (format.bold())
        flags += 'b';
    if (format.italic())
        flags += 'i';
    // Either part is enough to report an underline, so a colour left without a style, or a style
    // without a colour, also fails a row that expects none.
    if (format.underlineStyle() != QTextCharFormat::NoUnderline || format.underlineColor().isValid())
        flags += QString("u%1:%2").arg(format.underlineColor().name()).arg(format.underlineStyle());
    return flags;
}

// Runs once, before the first init() replaces the palette; saving it any later would store the
// light test palette.
void tst_FormatDescription::initTestCase()
{
    m_original = QApplication::palette();
}

// Qt Test calls this before every test function and every data row, so a row that switched to a
// dark palette cannot affect the next one.
void tst_FormatDescription::init()
{
    QApplication::setPalette(lightPalette());
}

void tst_FormatDescription::cleanupTestCase()
{
    QApplication::setPalette(m_original);
}

// One row for each built-in format, in exactly the order of the list, since a row's position
// becomes the index it is compared with. Inserting or moving a row shifts the index of those
// behind it.
void tst_FormatDescription::initialFormats_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<int>("controls");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("fontFlags");

    // Effective colours under the light palette.
    int index = 0;
    // The index is captured by reference and counts up with each call. The name serves twice, as
    // the tag of the row and as the expected display name. Controls is a mask of the bits 1, 2, 4
    // and 8, so 0xF expects all four and 0x7 all but the last.
    const auto row = [&index](TextStyle style, const char *name, const char *tooltip,
                              int controls, const char *foreground, const char *background,
                              const char *flags) {
        QTest::newRow(name) << index++ << int(style) << QString(name) << QString(tooltip) << controls
                            << QString(foreground) << QString(background) << QString(flags);
    };
    row(C_TEXT, "Text",
        "Generic text.\nApplied to text, if no other rules matching.",
        0xF, "#000000", "#ffffff", "");
    row(C_LINK, "Link",
        "Links that follow symbol under cursor.",
        0xF, "#0000ff", "", "");
    // Both colours come from the palette: the highlighted text and highlight roles of
    // lightPalette().
    row(C_SELECTION, "Selection",
        "Selected text.",
        0xF, "#ffffff", "#308cc6", "");
    // Taken from the palette too: the dark role on the window role.
    row(C_LINE_NUMBER, "Line Number",
        "Line numbers located on the left side of the editor.",
        0x7, "#a0a0a0", "#efefef", "");
    row(C_SEARCH_RESULT, "Search Result",
        "Highlighted search results inside the editor.",
        0x2, "#000000", "#ffef0b", "");
    // The highlight colour blended at 0.05 into the white base; red gives 0.05 * 48 + 0.95 * 255 =
    // 244.65, rounded to 0xf5.
    row(C_SEARCH_SCOPE, "Search Scope",
        "Section where the pattern is searched in.",
        0x2, "#000000", "#f5f9fc", "");
    row(C_PARENTHESES, "Parentheses",
        "Displayed when matching parentheses, square brackets or curly brackets are found.",
        0xF, "#ff0000", "#b4eeb4", "");
    row(C_PARENTHESES_MISMATCH, "Mismatched Parentheses",
        "Displayed when mismatched parentheses, square brackets, or curly brackets are found.",
        0xF, "#000000", "#ff00ff", "");
    row(C_CURRENT_LINE, "Current Line",
        "Line where the cursor is placed in.",
        0x2, "#000000", "#c1dcee", "");
    row(C_CURRENT_LINE_NUMBER, "Current Line Number",
        "Line number located on the left side of the editor where the cursor is placed in.",
        0x7, "#808080", "", "b");
    row(C_OCCURRENCES, "Occurrences",
        "Occurrences of the symbol under the cursor.\n(Only the background will be applied.)",
        0x2, "#000000", "#b4b4b4", "");
    row(C_OCCURRENCES_UNUSED, "Unused Occurrence",
        "Occurrences of unused variables.",
        0xF, "", "", "u#808000:1");
    row(C_OCCURRENCES_RENAME, "Renaming Occurrence",
        "Occurrences of a symbol that will be renamed.",
        0x2, "#000000", "#ff6464", "");
    row(C_NUMBER, "Number",
        "Number literal.",
        0xF, "#000080", "", "");
    row(C_STRING, "String",
        "Character and string literals.",
        0xF, "#008000", "", "");
    row(C_PRIMITIVE_TYPE, "Primitive Type",
        "Name of a primitive data type.",
        0xF, "#808000", "", "");
    row(C_TYPE, "Type",
        "Name of a type.",
        0xF, "#800080", "", "");
    row(C_LOCAL, "Local",
        "Local variables.",
        0xF, "#000000", "", "");
    row(C_FIELD, "Field",
        "Class' data members.",
        0xF, "#800000", "", "");
    row(C_ENUMERATION, "Enumeration",
        "Applied to enumeration items.",
        0xF, "#800080", "", "");
    row(C_FUNCTION, "Function",
        "Name of a function.",
        0xF, "#000000", "", "");
    row(C_VIRTUAL_METHOD, "Virtual Function",
        "Name of function declared as virtual.",
        0xF, "#000000", "", "i");
    row(C_KEYWORD, "Keyword",
        "Reserved keywords of the programming language except keywords denoting primitive types.",
        0xF, "#808000", "", "");
    row(C_OPERATOR, "Operator",
        "Operators (for example operator++ or operator-=).",
        0xF, "#000000", "", "");
    row(C_PREPROCESSOR, "Preprocessor",
        "Preprocessor directives.",
        0xF, "#000080", "", "");
    row(C_LABEL, "Label",
        "Labels for goto statements.",
        0xF, "#800000", "", "");
    row(C_COMMENT, "Comment",
        "All style of comments except Doxygen comments.",
        0xF, "#008000", "", "");
    row(C_DOXYGEN_COMMENT, "Doxygen Comment",
        "Doxygen comments.",
        0xF, "#000080", "", "");
    row(C_DOXYGEN_TAG, "Doxygen Tag",
        "Doxygen tags.",
        0xF, "#0000ff", "", "");
    row(C_VISUAL_WHITESPACE, "Visual Whitespace",
        "Whitespace.\nWill not be applied to whitespace in comments and strings.",
        0xF, "#c0c0c0", "", "");
    row(C_DISABLED_CODE, "Disabled Code",
        "Code disabled by preprocessor directives.",
        0xF, "#000000", "#efefef", "");
    row(C_ADDED_LINE, "Added Line",
        "Applied to added lines in differences (in diff editor).",
        0xF, "#00aa00", "", "");
    row(C_REMOVED_LINE, "Removed Line",
        "Applied to removed lines in differences (in diff editor).",
        0xF, "#ff0000", "", "");
    row(C_DIFF_FILE, "Diff File",
        "Compared files (in diff editor).",
        0xF, "#000080", "", "");
    row(C_DIFF_LOCATION, "Diff Location",
        "Location in the files where the difference is (in diff editor).",
        0xF, "#0000ff", "", "");
    row(C_LOG_CHANGE_LINE, "Log Change Line",
        "Applied to lines describing changes in VCS log.",
        0xF, "#c00000", "", "");
    // This row and the three after it expect only bit 8 among the controls and put their colour
    // into the underline.
    row(C_ERROR, "Error",
        "Underline color of error diagnostics.",
        0x8, "", "", "u#ff0000:1");
    row(C_ERROR_CONTEXT, "Error Context",
        "Underline color of the contexts of error diagnostics.",
        0x8, "", "", "u#ff0000:3");
    row(C_WARNING, "Warning",
        "Underline color of warning diagnostics.",
        0x8, "", "", "u#ffbe00:1");
    row(C_WARNING_CONTEXT, "Warning Context",
        "Underline color of the contexts of warning diagnostics.",
        0x8, "", "", "u#ffbe00:3");

}

// Compares one entry of the built-in list with its row, field by field.
void tst_FormatDescription::initialFormats()
{
    QFETCH(int, index);
    QFETCH(int, style);
    QFETCH(QString, displayName);
    QFETCH(QString, tooltip);
    QFETCH(int, controls);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(QString, fontFlags);

    const FormatDescriptions descriptions = TextEditorSettings::initialFormats();
    // Matches the 40 rows, indices 0 to 39. It also stops the test before at() could be given an
    // index outside a shorter list. A new format needs both a row and a new count here.
    QCOMPARE(int(descriptions.size()), 40);

    const FormatDescription &desc = descriptions.at(index);
    QCOMPARE(int(desc.id()), style);
    QCOMPARE(desc.displayName(), displayName);
    QCOMPARE(desc.tooltipText(), tooltip);
    // Rebuilds the mask by asking for one bit at a time. Asking for several at once would not tell
    // which of them is set, as constructors() shows with AllControls.
    int shown = 0;
    for (int flag : {1, 2, 4, 8}) {
        if (desc.showControl(FormatDescription::ShowControls(flag)))
            shown |= flag;
    }
    QCOMPARE(shown, controls);
    QVERIFY2(sameColor(desc.foreground(), foreground), describe(desc.foreground()));
    QVERIFY2(sameColor(desc.background(), background), describe(desc.background()));
    // The leading :: is needed because the fetched variable of the same name hides the function.
    QCOMPARE(::fontFlags(desc.format()), fontFlags);
}

// Each row carries its own palette, so one style can be asked under several. Styles are stored as
// int, which Qt Test can hold without registering the enum.
void tst_FormatDescription::effectiveColors_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");

    QTest::newRow("light-line-number") << lightPalette() << int(C_LINE_NUMBER) << "#a0a0a0"
                                       << "#efefef";
    // With a dark window the line number takes the light text colour instead of the dark role,
    // which would be #232323 on #353535 here.
    QTest::newRow("dark-line-number") << darkPalette() << int(C_LINE_NUMBER) << "#dddddd"
                                      << "#353535";
    QTest::newRow("light-current-line-number")
        << lightPalette() << int(C_CURRENT_LINE_NUMBER) << "#808080" << "";
    QTest::newRow("dark-current-line-number")
        << darkPalette() << int(C_CURRENT_LINE_NUMBER) << "#dddddd" << "";
    // 0.3 and 0.05 of #308cc6 into white; 0.6 and 0.4 of #2a82da into #191919.
    QTest::newRow("light-current-line") << lightPalette() << int(C_CURRENT_LINE) << "#000000"
                                        << "#c1dcee";
    QTest::newRow("light-search-scope") << lightPalette() << int(C_SEARCH_SCOPE) << "#000000"
                                        << "#f5f9fc";
    QTest::newRow("dark-current-line") << darkPalette() << int(C_CURRENT_LINE) << "#000000"
                                       << "#23588d";
    QTest::newRow("dark-search-scope") << darkPalette() << int(C_SEARCH_SCOPE) << "#000000"
                                       << "#204366";
    // Highlighted text and text are both dark now, so the strong 0.6 tint is expected although the
    // window is light: red is 0.6 * 48 + 0.4 * 255 = 130.8, rounded to 0x83.
    QPalette bothDark = lightPalette();
    bothDark.setColor(QPalette::HighlightedText, QColor("#202020"));
    QTest::newRow("both-dark-current-line") << bothDark << int(C_CURRENT_LINE) << "#000000"
                                            << "#83badd";
    QTest::newRow("dark-selection") << darkPalette() << int(C_SELECTION) << "#ffffff"
                                    << "#2a82da";
    // This row and the next expect the same colours as under the light palette: these styles do
    // not follow it.
    QTest::newRow("dark-text") << darkPalette() << int(C_TEXT) << "#000000" << "#ffffff";
    QTest::newRow("dark-parentheses") << darkPalette() << int(C_PARENTHESES) << "#ff0000"
                                      << "#b4eeb4";
    // A value of 128 is light, for the window and for the text colours alike.
    QPalette grey = lightPalette();
    // 0x80 is 128, the lowest value that counts as light, so the line number keeps the dark role
    // as its foreground.
    grey.setColor(QPalette::Window, QColor("#808080"));
    QTest::newRow("window-at-128-line-number") << grey << int(C_LINE_NUMBER) << "#a0a0a0"
                                               << "#808080";
    QTest::newRow("window-at-128-current-line-number")
        << grey << int(C_CURRENT_LINE_NUMBER) << "#808080" << "";
    QPalette greyText = lightPalette();
    // Text at 128 is light like the white highlighted text, which gives the strong tint. Were 128
    // taken as dark, the two would differ and the faint #c1dcee would be due.
    greyText.setColor(QPalette::Text, QColor("#808080"));
    QTest::newRow("text-at-128-current-line") << greyText << int(C_CURRENT_LINE) << "#000000"
                                              << "#83badd";
}

void tst_FormatDescription::effectiveColors()
{
    QFETCH(QPalette, palette);
    QFETCH(int, style);
    QFETCH(QString, foreground);
    QFETCH(QString, background);

    // Built under the light palette, asked under the row's.
    const FormatDescriptions descriptions = TextEditorSettings::initialFormats();
    // The palette changes only after the list is built; colours stored at construction would still
    // be the light ones and fail the dark rows.
    QApplication::setPalette(palette);
    // Looked up by style rather than by position, so these rows do not depend on the order of the
    // list.
    const auto desc = std::find_if(descriptions.cbegin(), descriptions.cend(),
                                   [style](const FormatDescription &d) { return d.id() == style; });
    QVERIFY(desc != descriptions.cend());
    QVERIFY2(sameColor(desc->foreground(), foreground), describe(desc->foreground()));
    QVERIFY2(sameColor(desc->background(), background), describe(desc->background()));
}

// The same const object answers differently once the application palette changes, so a caller that
// keeps a colour must ask again after such a change.
void tst_FormatDescription::colorsFollowThePalette()
{
    const FormatDescription lineNumber(C_LINE_NUMBER, "Line Number", QString());
    // Exact comparison is fine here because the palette colours are used as they are, without
    // blending.
    QCOMPARE(lineNumber.foreground(), QColor("#a0a0a0"));
    QApplication::setPalette(darkPalette());
    QCOMPARE(lineNumber.foreground(), QColor("#dddddd"));
    QCOMPARE(lineNumber.background(), QColor("#353535"));
}

// Covers the constructor without a format, the one with a foreground colour and the one with an
// underline, and what each puts into the format and the controls.
void tst_FormatDescription::constructors()
{
    const FormatDescription plain(C_LOCAL, "Local", "tip");
    QCOMPARE(plain.format(), Format());
    QVERIFY(plain.showControl(FormatDescription::AllControls));

    const FormatDescription colored(C_NUMBER, "Number", "tip", QColor(Qt::blue),
                                    FormatDescription::ShowBackgroundControl);
    // Only the foreground was passed; the background is expected to be white in the stored format.
    QCOMPARE(colored.format(), Format(QColor(Qt::blue), QColor(Qt::white)));
    // True although only the background control was asked for: showControl() is satisfied by a
    // shared bit and does not demand all of them.
    QVERIFY(colored.showControl(FormatDescription::AllControls));
    QVERIFY(!colored.showControl(FormatDescription::ShowForegroundControl));

    const FormatDescription underlined(C_ERROR, "Error", "tip", QColor(Qt::red),
                                       QTextCharFormat::WaveUnderline);
    Format expected{QColor(), QColor()};
    expected.setUnderlineColor(QColor(Qt::red));
    expected.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    QCOMPARE(underlined.format(), expected);
    // The underline rows have no colours of their own.
    QVERIFY(!underlined.foreground().isValid());
    QVERIFY(!underlined.background().isValid());
}

// The six diff styles are expected to keep their background; the added line and log change line
// stand for styles that do not.
void tst_FormatDescription::ownBackground_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("own");

    QTest::newRow("DiffFileLine") << int(C_DIFF_FILE_LINE) << true;
    QTest::newRow("DiffContextLine") << int(C_DIFF_CONTEXT_LINE) << true;
    QTest::newRow("DiffSourceLine") << int(C_DIFF_SOURCE_LINE) << true;
    QTest::newRow("DiffSourceChar") << int(C_DIFF_SOURCE_CHAR) << true;
    QTest::newRow("DiffDestLine") << int(C_DIFF_DEST_LINE) << true;
    QTest::newRow("DiffDestChar") << int(C_DIFF_DEST_CHAR) << true;
    QTest::newRow("AddedLine") << int(C_ADDED_LINE) << false;
    QTest::newRow("LogChangeLine") << int(C_LOG_CHANGE_LINE) << false;
}

// Only the diff line and character styles keep the background of their format.
void tst_FormatDescription::ownBackground()
{
    QFETCH(int, style);
    QFETCH(bool, own);

    // Gives every style the same format, so a difference in the answer can only come from the
    // style.
    const FormatDescription desc(TextStyle(style), "Name", "tip",
                                 Format(QColor(Qt::blue), QColor("#123456")));
    QCOMPARE(desc.foreground(), QColor(Qt::blue));
    // QColor() is the invalid colour: the #123456 stored in the format must not be reported for
    // the other styles.
    QCOMPARE(desc.background(), own ? QColor("#123456") : QColor());
}

// Creates the QApplication whose palette the tests replace. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_FormatDescription)

#include "tst_formatdescription.moc"
