/*
 * Checks how theme files are read into a Theme, written back and refused, and who owns the
 * process-wide theme. Many tests take a built-in theme from the resources, or a changed copy made
 * by variant(), load it with readTheme() and compare colours, gradients, images, flags, styles and
 * palette. Expected complaints come from a MessageCollector that is alive while the call under
 * test runs. Scratch files share one temporary folder, so the tests keep to their own file names
 * there. initTestCase() registers the theme resources and has to run before anything reads them.
 */
#include <testlib/hostilefiles.h>

#include <utils/theme.h>

#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Utils::Theme;

// Collects warnings and soft-assertion reports instead of printing them.
class MessageCollector
{
public:
    // The list is static because a Qt message handler is a plain function with no object behind
    // it. Clearing it here gives each collector an empty start, but two live collectors would
    // share and wipe the same list, so a test holds one at a time.
    MessageCollector() { s_messages.clear(); m_previous = qInstallMessageHandler(handler); }
    // Puts the earlier handler back, so messages after the collector's scope go where they went
    // before.
    ~MessageCollector() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }
    // Matching by prefix lets a test count one kind of message and ignore a variable tail, such as
    // the colour key at the end of the "misses color setting" warning.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &message : s_messages)
            n += message.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Info and critical messages are neither stored nor passed on to the previous handler, so
        // they disappear while a collector is alive.
        if (type == QtWarningMsg || type == QtDebugMsg)
            s_messages.append(message);
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};

QStringList MessageCollector::s_messages;

// An unopenable file and an empty one both give an empty string. The callers notice it later:
// initTestCase() compares the text, and variant() finds no line to change.
static QString readResource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The caller owns the theme, while the settings object ends with this function. Nothing here
// reports a file that could not be read, so tests have to look at the messages or at the resulting
// values.
static std::unique_ptr<Theme> readTheme(const QString &fileName, const QString &id = QString("t"))
{
    std::unique_ptr<Theme> theme(new Theme(id));
    QSettings settings(fileName, QSettings::IniFormat);
    theme->readSettings(settings);
    return theme;
}

// Qt Test runs the private slots in the order of their declaration, initTestCase() once before the
// rest, and a test with a matching _data slot once per row. globalTheme() expects that no earlier
// test has set a global theme.
class tst_Theme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enumerations_data();
    void enumerations();
    void namedColors_data();
    void namedColors();
    void missingColorWarns();
    void badGradientStopsReading();
    void missingFlagStopsReading();
    void generalAndStyleValues_data();
    void generalAndStyleValues();
    void unreadableFile();
    void defaultTheme();
    void darkTheme();
    void roundTrip_data();
    void roundTrip();
    void writeReplacesOldContent();
    void globalTheme();
    void hostileFile_data();
    void hostileFile();

private:
    // The built-in default theme with some lines changed; written below the
    // temporary folder and returned by path.
    QString variant(const QString &name, const QMap<QString, QString> &replaced);

    // Deleted with all its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_Theme::initTestCase()
{
    // Resources compiled into a static library are not registered by themselves when the linker
    // drops their initialiser, so this names them explicitly.
    Q_INIT_RESOURCE(themes);
    QVERIFY(m_dir.isValid());
    // Fixes the exact text of the list: one full resource path per line, the default theme first,
    // and a newline after the last entry.
    QCOMPARE(readResource(":/themes/themelist.txt"),
             QString(":/themes/default.orbelintheme\n:/themes/dark.orbelintheme\n"));
}

// A map key is the beginning of a line and its value the complete new line. A null value removes
// the line, whereas an empty but non-null one would leave a blank line. The result is an empty
// path when a key matches no line or the file cannot be opened, which is why callers check it
// first.
QString tst_Theme::variant(const QString &name, const QMap<QString, QString> &replaced)
{
    QStringList lines = readResource(":/themes/default.orbelintheme").split('\n');
    for (auto it = replaced.begin(); it != replaced.end(); ++it) {
        // The expression has to match a whole line, so the key must stand at its start. Having "="
        // in the key matters: "TextColorLink=" does not match the line of TextColorLinkVisited.
        // The first matching line is the one changed.
        const int index = lines.indexOf(QRegularExpression(QRegularExpression::escape(it.key()) + ".*"));
        if (index < 0)
            return QString();
        if (it.value().isNull())
            lines.removeAt(index);
        else
            lines[index] = it.value();
    }
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // Truncation is needed because the rows of generalAndStyleValues() write to the same file name
    // one after the other.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(lines.join('\n').toUtf8());
    return path;
}

void tst_Theme::enumerations_data()
{
    QTest::addColumn<QByteArray>("enumName");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");

    // Adding a colour changes this count and also the number of warnings expected in
    // unreadableFile().
    QTest::newRow("Color") << QByteArray("Color") << 116 << QByteArray("BackgroundColorAlternate")
                           << QByteArray("ClangCodeModel_Warning_TextMarkColor");
    QTest::newRow("ImageFile") << QByteArray("ImageFile") << 19 << QByteArray("ProjectExplorerHeader")
                               << QByteArray("BuildStepMoveUp");
    QTest::newRow("Gradient") << QByteArray("Gradient") << 3 << QByteArray("DetailsWidgetHeaderGradient")
                              << QByteArray("Welcome_Button_GradientPressed");
    QTest::newRow("Flag") << QByteArray("Flag") << 7 << QByteArray("DrawTargetSelectorBottom")
                          << QByteArray("ApplyThemePaletteGlobally");
    QTest::newRow("WidgetStyle") << QByteArray("WidgetStyle") << 2 << QByteArray("StyleDefault")
                                 << QByteArray("StyleFlat");
}

void tst_Theme::enumerations()
{
    QFETCH(QByteArray, enumName);
    QFETCH(int, count);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);

    const QMetaObject &mo = Theme::staticMetaObject;
    // An unknown name gives index -1, for which enumerator() returns an invalid QMetaEnum; the
    // next check catches that.
    const QMetaEnum e = mo.enumerator(mo.indexOfEnumerator(enumName.constData()));
    QVERIFY(e.isValid());
    QCOMPARE(e.keyCount(), count);
    // Dense from 0: the vectors are indexed by value.
    for (int i = 0; i < count; ++i)
        QCOMPARE(e.value(i), i);
    QCOMPARE(QByteArray(e.key(0)), first);
    QCOMPARE(QByteArray(e.key(count - 1)), last);
}

void tst_Theme::namedColors_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("argb");
    QTest::addColumn<QString>("paletteName");
    QTest::addColumn<QString>("warning");

    // A palette name returns both the colour behind it and the name itself, so that the name can
    // be written back. "style" is the one row with an invalid colour, and it gives no warning.
    QTest::newRow("palette-name") << "brightText" << true << 0xffffffffu << "brightText" << QString();
    QTest::newRow("style") << "style" << false << 0u << QString() << QString();
    QTest::newRow("opaque") << "ff232323" << true << 0xff232323u << QString() << QString();
    QTest::newRow("alpha") << "28ffffff" << true << 0x28ffffffu << QString() << QString();
    // The text is taken as a plain hexadecimal ARGB number without a default alpha: ffffff is
    // 0x00ffffff, a valid but fully transparent white.
    QTest::newRow("six-digits-transparent") << "ffffff" << true << 0x00ffffffu << QString() << QString();
    QTest::newRow("zero") << "0" << true << 0u << QString() << QString();
    // fffff6c6c needs 36 bits. The expected colour keeps the low 32, which drops the first f and
    // leaves ffff6c6c.
    QTest::newRow("nine-digits") << "fffff6c6c" << true << 0xffff6c6cu << QString() << QString();
    // Text that cannot be understood gives opaque black and a warning. The colour still counts as
    // valid, so isValid() does not tell it apart from a real one.
    QTest::newRow("palette-name-is-case-sensitive") << "BrightText" << true << 0xff000000u << QString()
                                                    << "Color \"BrightText\" is neither a named color nor a valid color";
    QTest::newRow("garbage") << "#12" << true << 0xff000000u << QString()
                             << "Color \"#12\" is neither a named color nor a valid color";
}

void tst_Theme::namedColors()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(uint, argb);
    QFETCH(QString, paletteName);
    QFETCH(QString, warning);

    const auto theme = readTheme(":/themes/default.orbelintheme");
    // Created after the theme is loaded, so that the comparison covers just the messages of
    // readNamedColor().
    MessageCollector collector;
    const QPair<QColor, QString> result = theme->readNamedColor(value);
    QCOMPARE(collector.messages(), warning.isEmpty() ? QStringList() : QStringList(warning));
    QCOMPARE(result.first.isValid(), valid);
    // rgba() returns a number even for an invalid colour, so argb has a meaning only in the valid
    // rows.
    if (valid)
        QCOMPARE(result.first.rgba(), QRgb(argb));
    QCOMPARE(result.second, paletteName);
}

void tst_Theme::missingColorWarns()
{
    // The null value makes variant() drop the line altogether instead of leaving the key without a
    // value.
    const QString path = variant("missing.orbelintheme", {{"TextColorLink=", QString()}});
    QVERIFY(!path.isEmpty());

    Theme theme("t");
    QSettings settings(path, QSettings::IniFormat);
    MessageCollector collector;
    theme.readSettings(settings);
    QCOMPARE(collector.messages(),
             QStringList(QString("Theme \"%1\" misses color setting for key \"TextColorLink\".").arg(path)));
    // A missing colour stays invalid but does not end the reading: the colour of another key has
    // its value from the file, and so does a flag from another section.
    QVERIFY(!theme.color(Theme::TextColorLink).isValid());
    QCOMPARE(theme.color(Theme::TextColorLinkVisited).rgba(), 0xff644a9bu);
    QVERIFY(theme.flag(Theme::ComboBoxDrawTextShadow));
}

// Reads two files into the same theme. The first sets all three gradients to green at 0.5; the
// second breaks off in its second gradient, so what remains green shows where the reading stopped.
void tst_Theme::badGradientStopsReading()
{
    const QString good = m_dir.filePath("good-gradients.orbelintheme");
    {
        // The inner scope matters: QSettings writes pending changes when it is destroyed, so the
        // file is complete before it is opened again for reading.
        QSettings s(good, QSettings::IniFormat);
        s.beginGroup("Gradients");
        for (const char *name : {"DetailsWidgetHeaderGradient", "Welcome_Button_GradientNormal",
                                 "Welcome_Button_GradientPressed"}) {
            s.beginWriteArray(name, 1);
            // QSettings numbers array entries from 1 in the file, so index 0 is stored under
            // "1/pos" and "1/color".
            s.setArrayIndex(0);
            s.setValue("pos", 0.5);
            s.setValue("color", "ff00ff00");
            s.endArray();
        }
        s.endGroup();
    }
    const QString bad = m_dir.filePath("bad-gradients.orbelintheme");
    {
        QSettings s(bad, QSettings::IniFormat);
        s.beginGroup("Gradients");
        s.beginWriteArray("DetailsWidgetHeaderGradient", 1);
        s.setArrayIndex(0);
        s.setValue("pos", 0.25);
        s.setValue("color", "ffff0000");
        s.endArray();
        // The array announces two stops, but the second has a position and no colour.
        s.beginWriteArray("Welcome_Button_GradientNormal", 2);
        s.setArrayIndex(0);
        s.setValue("pos", 0);
        s.setValue("color", "ff0000ff");
        s.setArrayIndex(1);
        s.setValue("pos", 1); // no "color"
        s.endArray();
        s.endGroup();
        s.beginGroup("Flags");
        s.setValue("DrawTargetSelectorBottom", true);
        s.endGroup();
    }

    MessageCollector collector;
    Theme theme("t");
    {
        QSettings settings(good, QSettings::IniFormat);
        theme.readSettings(settings);
    }
    {
        QSettings settings(bad, QSettings::IniFormat);
        theme.readSettings(settings);
    }
    // Neither file has a Colors group, so warnings about missing colours arrive as well. The test
    // therefore counts this one report instead of comparing the whole list.
    QCOMPARE(collector.count("SOFT ASSERT: \"settings.contains(QLatin1String(\"color\"))\""), 1);
    // The gradient before the faulty one was read completely and has replaced the old stop: red at
    // 0.25 instead of green at 0.5.
    const QGradientStops first = theme.gradient(Theme::DetailsWidgetHeaderGradient);
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.at(0).first, 0.25);
    QCOMPARE(first.at(0).second.rgba(), 0xffff0000u);
    // The faulty gradient is not taken over in part. Its good first stop, blue at 0, is dropped
    // too, and the gradient after it is never reached.
    for (Theme::Gradient kept : {Theme::Welcome_Button_GradientNormal, Theme::Welcome_Button_GradientPressed}) {
        const QGradientStops stops = theme.gradient(kept);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.at(0).first, 0.5);
        QCOMPARE(stops.at(0).second.rgba(), 0xff00ff00u);
    }
    // The second file sets this flag to true, so false means that the flags were not read after
    // the failure.
    QVERIFY(!theme.flag(Theme::DrawTargetSelectorBottom));
}

void tst_Theme::missingFlagStopsReading()
{
    // The flag behind the removed one is turned to true in the file. If it still reads as false
    // afterwards, that comes from the early stop and not from the file's own value.
    const QString path = variant("noflag.orbelintheme", {{"DerivePaletteFromTheme=", QString()},
                                                         {"ApplyThemePaletteGlobally=", "ApplyThemePaletteGlobally=true"}});
    QVERIFY(!path.isEmpty());

    MessageCollector collector;
    const auto theme = readTheme(path);
    QCOMPARE(collector.count("SOFT ASSERT: \"settings.contains(key)\""), 1);
    // Flags ahead of the missing one keep the values already read; the missing one and the one
    // after it stay false.
    QVERIFY(theme->flag(Theme::DrawTargetSelectorBottom));
    QVERIFY(theme->flag(Theme::ComboBoxDrawTextShadow));
    QVERIFY(!theme->flag(Theme::DerivePaletteFromTheme));
    QVERIFY(!theme->flag(Theme::ApplyThemePaletteGlobally));
}

void tst_Theme::generalAndStyleValues_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("widgetStyle");
    QTest::addColumn<QStringList>("expectedStyles");
    QTest::addColumn<int>("expectedWidgetStyle");

    QTest::newRow("empty-styles") << "PreferredStyles=" << "WidgetStyle=StyleFlat"
                                  << QStringList() << int(Theme::StyleFlat);
    // The commas split the value into "Fusion", an empty entry and "Windows", and the empty entry
    // must not reach the list.
    QTest::newRow("empty-entries-dropped") << "PreferredStyles=Fusion, , Windows" << "WidgetStyle=StyleDefault"
                                           << QStringList({"Fusion", "Windows"}) << int(Theme::StyleDefault);
    // -1 is outside the enumeration, whose values are 0 and 1, so an unknown style cannot be
    // mistaken for StyleDefault.
    QTest::newRow("unknown-style") << "PreferredStyles=Fusion" << "WidgetStyle=Flat"
                                   << QStringList("Fusion") << -1;
    QTest::newRow("empty-style") << "PreferredStyles=" << "WidgetStyle=" << QStringList() << -1;
    // Keys joined by "|" are combined bit by bit: StyleDefault is 0 and StyleFlat is 1, which
    // gives 1, StyleFlat again.
    QTest::newRow("combined-style") << "PreferredStyles=" << "WidgetStyle=StyleDefault|StyleFlat"
                                    << QStringList() << int(Theme::StyleFlat);
}

void tst_Theme::generalAndStyleValues()
{
    QFETCH(QString, styles);
    QFETCH(QString, widgetStyle);
    QFETCH(QStringList, expectedStyles);
    QFETCH(int, expectedWidgetStyle);

    const QString path = variant("general.orbelintheme", {{"PreferredStyles=", styles},
                                                          {"WidgetStyle=", widgetStyle}});
    QVERIFY(!path.isEmpty());
    const auto theme = readTheme(path);
    QCOMPARE(theme->preferredStyles(), expectedStyles);
    QCOMPARE(int(theme->widgetStyle()), expectedWidgetStyle);
}

void tst_Theme::unreadableFile()
{
    const QString path = m_dir.filePath("does-not-exist.orbelintheme");
    MessageCollector collector;
    const auto theme = readTheme(path, "gone");
    QCOMPARE(theme->id(), QString("gone"));
    QCOMPARE(theme->filePath(), path);
    // One warning for each of the 116 colours and a single soft assertion make 117 messages. The
    // seven absent flags do not add seven reports, since reading ends at the first missing one, as
    // in missingFlagStopsReading().
    QCOMPARE(collector.count("Theme \"" + path + "\" misses color setting for key "), 116);
    QCOMPARE(collector.count("SOFT ASSERT: "), 1);
    QCOMPARE(collector.messages().size(), 117);
    QCOMPARE(int(theme->widgetStyle()), -1);

    const QString written = m_dir.filePath("unnamed.orbelintheme");
    // No name was ever read for this theme, yet the written file must still carry a ThemeName.
    theme->writeSettings(written);
    QSettings settings(written, QSettings::IniFormat);
    QCOMPARE(settings.value("ThemeName").toString(), QString("unnamed"));
}

void tst_Theme::defaultTheme()
{
    MessageCollector collector;
    const auto theme = readTheme(":/themes/default.orbelintheme", "default");
    QCOMPARE(collector.messages(), QStringList());
    QCOMPARE(theme->filePath(), QString(":/themes/default.orbelintheme"));

    QCOMPARE(theme->readNamedColor("brightText").first, theme->color(Theme::PanelTextColorLight));
    QCOMPARE(theme->color(Theme::PanelTextColorLight).rgba(), 0xffffffffu);
    // This colour is given as "style", so it is invalid on purpose and its absence causes no
    // message.
    QVERIFY(!theme->color(Theme::MenuItemTextColorNormal).isValid());
    QCOMPARE(theme->color(Theme::DetailsWidgetBackgroundColor).rgba(), 0x28ffffffu);
    QCOMPARE(theme->color(Theme::ClangCodeModel_Warning_TextMarkColor).rgba(), 0xffc6c132u);
    const QGradientStops header = theme->gradient(Theme::DetailsWidgetHeaderGradient);
    QCOMPARE(header.size(), 1);
    QCOMPARE(header.at(0).first, 1.0);
    QCOMPARE(header.at(0).second.rgba(), 0x00ffffffu);
    QVERIFY(theme->gradient(Theme::Welcome_Button_GradientNormal).isEmpty());
    QVERIFY(theme->preferredStyles().isEmpty());
    QCOMPARE(theme->widgetStyle(), Theme::StyleDefault);
    QCOMPARE(theme->imageFile(Theme::BuildStepRemove, "fallback"), QString("fallback"));
    QVERIFY(theme->flag(Theme::DrawProgressBarSunken));
    QVERIFY(!theme->flag(Theme::DerivePaletteFromTheme));
    QVERIFY(!theme->flag(Theme::ApplyThemePaletteGlobally));
    // DerivePaletteFromTheme is off, so the theme's colours leave the palette as it was initially.
    QCOMPARE(theme->palette(), Theme::initialPalette());
}

void tst_Theme::darkTheme()
{
    // Whatever the application palette becomes, the initial one stays.
    const QPalette initial = Theme::initialPalette();
    QApplication::setPalette(QPalette(Qt::darkGreen));
    QCOMPARE(Theme::initialPalette(), initial);

    MessageCollector collector;
    const auto theme = readTheme(":/themes/dark.orbelintheme", "dark");
    QCOMPARE(collector.messages(), QStringList());

    QCOMPARE(theme->preferredStyles(), QStringList("Fusion"));
    QCOMPARE(theme->widgetStyle(), Theme::StyleFlat);
    QCOMPARE(theme->color(Theme::VcsBase_FileDeleted_TextColor).rgba(), 0xffff6c6cu);
    // Valid colours with alpha 0, unlike the invalid colour that stands for "style".
    QCOMPARE(theme->color(Theme::CanceledSearchTextColor).rgba(), 0x00ff0000u);
    QCOMPARE(theme->color(Theme::PanelsWidgetSeparatorLineColor).rgba(), 0u);
    QCOMPARE(theme->color(Theme::TextColorNormal).rgba(), 0xffe7e7e7u);
    QCOMPARE(theme->readNamedColor("text").second, QString("text"));
    QCOMPARE(theme->imageFile(Theme::BuildStepRemove, "fallback"), QString(":/core/images/lightclose.png"));
    QCOMPARE(theme->gradient(Theme::DetailsWidgetHeaderGradient).at(0).second.rgba(), 0u);
    QVERIFY(theme->flag(Theme::DerivePaletteFromTheme));
    QVERIFY(theme->flag(Theme::ApplyThemePaletteGlobally));
    QVERIFY(!theme->flag(Theme::ComboBoxDrawTextShadow));

    const QPalette palette = theme->palette();
    // The groups are checked separately because the disabled state has its own background, while
    // active and inactive share one.
    QCOMPARE(palette.color(QPalette::Active, QPalette::Window).rgba(), 0xff333333u);
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Window).rgba(), 0xff333333u);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Window).rgba(), 0xff444444u);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text).rgba(), 0xffa0a0a0u);
    QCOMPARE(palette.color(QPalette::Active, QPalette::Text).rgba(), 0xffe7e7e7u);
    QCOMPARE(palette.color(QPalette::Active, QPalette::PlaceholderText).rgba(), 0xffa0a0a0u);
    QCOMPARE(palette.color(QPalette::Active, QPalette::Button).rgba(), 0xff232323u);
    QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight).rgba(), 0xff909090u);
    QCOMPARE(palette.color(QPalette::Active, QPalette::Link).rgba(), 0xff007af4u);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::BrightText), QColor(Qt::red));
    QCOMPARE(palette.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    // Roles the theme does not set come from the initial palette.
    QCOMPARE(palette.color(QPalette::Active, QPalette::Mid), initial.color(QPalette::Active, QPalette::Mid));
}

void tst_Theme::roundTrip_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("default") << ":/themes/default.orbelintheme";
    QTest::newRow("dark") << ":/themes/dark.orbelintheme";
}

void tst_Theme::roundTrip()
{
    QFETCH(QString, source);

    const auto original = readTheme(source);
    // The row name in the path gives each source theme its own output file.
    const QString path = m_dir.filePath(QString("roundtrip-%1.orbelintheme").arg(QTest::currentDataTag()));
    // Writing and reading back are both silent.
    MessageCollector collector;
    QVERIFY(original->writeSettings(path));
    const auto copy = readTheme(path);
    QCOMPARE(collector.messages(), QStringList());

    const QMetaEnum colors = QMetaEnum::fromType<Theme::Color>();
    // Opened after writeSettings() has finished, so it sees the stored text. The two settings
    // objects allow comparing spelling, which the two themes cannot show.
    QSettings written(path, QSettings::IniFormat);
    QSettings read(source, QSettings::IniFormat);
    for (int i = 0; i < colors.keyCount(); ++i) {
        const auto role = Theme::Color(i);
        QCOMPARE(copy->color(role), original->color(role));
        // Palette names and "style" are kept as written in the source.
        const QString key = QString("Colors/") + colors.key(i);
        const QString value = read.value(key).toString();
        // Colours given directly are compared by value alone, since one colour can be spelled in
        // several ways: ffffff and 00ffffff are the same number.
        if (value == "style" || !original->readNamedColor(value).second.isEmpty())
            QCOMPARE(written.value(key).toString(), value);
    }
    // The fallback "-" is returned for an image the theme does not set, so an image lost in
    // writing shows up as a difference.
    for (int i = 0; i < QMetaEnum::fromType<Theme::ImageFile>().keyCount(); ++i)
        QCOMPARE(copy->imageFile(Theme::ImageFile(i), "-"), original->imageFile(Theme::ImageFile(i), "-"));
    for (int i = 0; i < QMetaEnum::fromType<Theme::Gradient>().keyCount(); ++i)
        QCOMPARE(copy->gradient(Theme::Gradient(i)), original->gradient(Theme::Gradient(i)));
    for (int i = 0; i < QMetaEnum::fromType<Theme::Flag>().keyCount(); ++i)
        QCOMPARE(copy->flag(Theme::Flag(i)), original->flag(Theme::Flag(i)));
    QCOMPARE(copy->widgetStyle(), original->widgetStyle());
    QCOMPARE(copy->preferredStyles(), original->preferredStyles());
    QCOMPARE(copy->palette(), original->palette());
    QCOMPARE(written.value("ThemeName"), read.value("ThemeName"));
    QCOMPARE(written.value("Style/WidgetStyle"), read.value("Style/WidgetStyle"));
    QCOMPARE(written.value("Gradients/DetailsWidgetHeaderGradient/1/color"),
             read.value("Gradients/DetailsWidgetHeaderGradient/1/color"));
    QCOMPARE(written.value("Gradients/Welcome_Button_GradientNormal/size", 0).toInt(), 0);
}

void tst_Theme::writeReplacesOldContent()
{
    const QString path = m_dir.filePath("edited.orbelintheme");
    // The target starts as the dark theme, which has images, a preferred style and other colours.
    // Anything of it that survives the writing is caught below.
    QVERIFY(QFile::copy(":/themes/dark.orbelintheme", path));
    // A file copied out of the resources is read-only, and writing to it would fail without this.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    // The theme as an editor would have it after renaming and dropping the
    // palette: every colour given directly, no images.
    const auto theme = readTheme(":/themes/default.orbelintheme");
    theme->setDisplayName("renamed");
    theme->writeSettings(path);

    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value("ThemeName").toString(), QString("renamed"));
    QCOMPARE(settings.value("PreferredStyles").toStringList(), QStringList());
    settings.beginGroup("Palette");
    // Just the two names that the default theme defines may remain; palette entries of the dark
    // theme must be gone.
    QCOMPARE(settings.childKeys(), QStringList({"brightText", "darkText"}));
    settings.endGroup();
    QCOMPARE(settings.value("Colors/PanelTextColorLight").toString(), QString("brightText"));
    QCOMPARE(settings.value("Colors/MenuItemTextColorNormal").toString(), QString("style"));
    QCOMPARE(settings.value("Colors/TextColorNormal").toString(), QString("ff000000"));
    QCOMPARE(settings.value("Colors/DetailsWidgetBackgroundColor").toString(), QString("28ffffff"));
    // Written without leading zeros: 0x00ffffff becomes "ffffff", which reads back as the same
    // transparent white.
    QCOMPARE(settings.value("Gradients/DetailsWidgetHeaderGradient/1/color").toString(), QString("ffffff"));
    QCOMPARE(settings.value("Gradients/DetailsWidgetHeaderGradient/1/pos").toDouble(), 1.0);
    QCOMPARE(settings.value("Flags/DrawProgressBarSunken").toString(), QString("true"));
    QCOMPARE(settings.value("Style/WidgetStyle").toString(), QString("StyleDefault"));
    settings.beginGroup("ImageFiles");
    QCOMPARE(settings.childKeys(), QStringList());
}

// setGlobalTheme() takes ownership. The QPointers turn null when their theme is deleted, which
// makes the moment of deletion visible.
void tst_Theme::globalTheme()
{
    QVERIFY(!Utils::globalTheme());
    QPointer<Theme> first = new Theme("first");
    Utils::setGlobalTheme(first);
    // Setting the current theme again must not delete it, or the global pointer would dangle.
    Utils::setGlobalTheme(first);
    QVERIFY(first);
    QCOMPARE(Utils::globalTheme(), first.data());

    QPointer<Theme> second = new Theme("second");
    Utils::setGlobalTheme(second);
    QVERIFY(!first);
    QCOMPARE(Utils::globalTheme()->id(), QString("second"));

    // Null is allowed: it deletes the current theme and leaves none, so nothing remains for the
    // end of the program.
    Utils::setGlobalTheme(nullptr);
    QVERIFY(!second);
    QVERIFY(!Utils::globalTheme());
}

void tst_Theme::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// A settings object reads a FIFO's end, waiting for it; themes can be copied
// into the user's folder from anywhere. Writing reads the old file first.
void tst_Theme::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1.orbelintheme")
                                            .arg(QTest::currentDataTag()));
    // The limit is inclusive for the sparse case, which is made one byte larger to be refused.
    const qint64 limit = Theme::maxFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());

    QString error;
    if (kind == TestLib::HostileFile::Growing) {
        // Checked while under the limit, it is a file of zeros.
        if (!Theme::canReadFile(path, &error))
            QCOMPARE(error, TestLib::hostileFileRefusal(kind, path, limit));
        return;
    }
    const QString expected = TestLib::hostileFileRefusal(kind, path, limit);
    QVERIFY(!Theme::canReadFile(path, &error));
    QCOMPARE(error, expected);

    MessageCollector collector;
    const auto theme = readTheme(":/themes/default.orbelintheme", "default");
    // Writing has to give up with the same refusal as its single message.
    QVERIFY(!theme->writeSettings(path));
    QCOMPARE(collector.messages(), QStringList{expected});
    // The refused file is left as it was: the sparse one keeps its limit + 1 bytes and the other
    // kinds still report size 0.
    QCOMPARE(QFileInfo(path).size(), kind == TestLib::HostileFile::Sparse ? limit + 1 : 0);

    // A refusal has no lasting effect; an ordinary theme is accepted right after it.
    QVERIFY(Theme::canReadFile(":/themes/dark.orbelintheme", &error));
}

QTEST_MAIN(tst_Theme)

#include "tst_theme.moc"
