/*
 * Loads a theme from an INI settings object, answers lookups by enumeration value and writes the
 * theme back in the same layout. An enumerator doubles as a vector index in ThemePrivate and,
 * through its key name, as the key in the file, so reading, lookup and writing rely on the same
 * order. File data comes in through readSettings, which resolves colour roles with readNamedColor,
 * and leaves through the getters, palette or writeSettings. One installed theme is kept for the
 * free functions at the end, which also work while there is none.
 */
#include "theme.h"
#include "theme_p.h"

#include "filereader.h"
#include "orbassert.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPalette>
#include <QSettings>

namespace Utils {

// Owning pointer, changed only by setGlobalTheme. A pointer obtained from globalTheme() dangles
// once a different theme is installed.
static Theme *m_globalTheme = nullptr;

// Compiles only for enumerations registered with Q_ENUM, so a new enumeration in Theme needs that
// macro before it can be stored here.
template <typename E>
static QMetaEnum metaEnum()
{
    return QMetaEnum::fromType<E>();
}

// Theme files hold ARGB values as bare hexadecimal; anything longer than
// eight digits keeps only its low 32 bits.
static QColor colorFromString(const QString &value, bool *ok = nullptr)
{
    // The top byte is alpha: ff336699 is opaque, while the six digits 336699 leave alpha at 0 and
    // give a fully transparent colour. Text that does not parse yields 0 and sets ok to false.
    return QColor::fromRgba(QRgb(value.toLongLong(ok, 16)));
}

// Leading zeros are not written, so a colour with alpha 0 may come out as 336699. colorFromString
// reads that back as the same value.
static QString colorToString(const QColor &color)
{
    return QString::number(color.rgba(), 16);
}

// Sizes each vector to one slot per enumerator, which lets the getters index by role without a
// lookup. Until readSettings fills them, colours are invalid, strings and gradients empty and
// flags false.
ThemePrivate::ThemePrivate()
{
    colors.resize(metaEnum<Theme::Color>().keyCount());
    imageFiles.resize(metaEnum<Theme::ImageFile>().keyCount());
    gradients.resize(metaEnum<Theme::Gradient>().keyCount());
    flags.resize(metaEnum<Theme::Flag>().keyCount());
}

Theme::Theme(const QString &id, QObject *parent)
    : QObject(parent)
    , d(new ThemePrivate)
{
    d->id = id;
}

Theme::~Theme()
{
    delete d;
}

QString Theme::id() const
{
    return d->id;
}

// Empty until readSettings has run, since that is where the name is taken from the settings
// object.
QString Theme::filePath() const
{
    return d->fileName;
}

void Theme::setDisplayName(const QString &name)
{
    d->displayName = name;
}

// Invalid when the file had no entry for the role or gave it as "style". The role is used directly
// as the index, so it must be a real enumerator.
QColor Theme::color(Color role) const
{
    return d->colors.at(role).first;
}

bool Theme::flag(Flag flag) const
{
    return d->flags.at(flag);
}

QGradientStops Theme::gradient(Gradient role) const
{
    return d->gradients.at(role);
}

// An image missing from the file was stored as an empty string, which is what selects fallBack
// here.
QString Theme::imageFile(ImageFile imageFile, const QString &fallBack) const
{
    const QString &file = d->imageFiles.at(imageFile);
    return file.isEmpty() ? fallBack : file;
}

Theme::WidgetStyle Theme::widgetStyle() const
{
    return d->widgetStyle;
}

QStringList Theme::preferredStyles() const
{
    return d->preferredStyles;
}

// Tries the palette first, then the word "style", then hexadecimal. The order matters for names
// made of hex digits: with a palette entry called "face", that text means the entry and not the
// number 0xface. Only a palette hit returns a name, which writeSettings uses to keep the role tied
// to its entry.
QPair<QColor, QString> Theme::readNamedColor(const QString &color) const
{
    const auto it = d->palette.constFind(color);
    if (it != d->palette.constEnd())
        return qMakePair(it.value(), color);
    // An invalid colour marks a role that the theme leaves open.
    if (color == QLatin1String("style"))
        return qMakePair(QColor(), QString());

    bool ok = false;
    const QColor value = colorFromString(color, &ok);
    if (ok)
        return qMakePair(value, QString());
    qWarning("Color \"%s\" is neither a named color nor a valid color", qPrintable(color));
    return qMakePair(QColor(Qt::black), QString());
}

void Theme::readSettings(QSettings &settings)
{
    d->fileName = settings.fileName();
    d->displayName = settings.value(QLatin1String("ThemeName"), QLatin1String("unnamed")).toString();
    d->preferredStyles = settings.value(QLatin1String("PreferredStyles")).toStringList();
    // A key with an empty value reads as a list holding one empty string, which would otherwise
    // count as a style name.
    d->preferredStyles.removeAll(QString());

    // Has to be read before "Colors", because readNamedColor looks up names in d->palette.
    settings.beginGroup(QLatin1String("Palette"));
    for (const QString &key : settings.allKeys())
        d->palette[key] = colorFromString(settings.value(key).toString());
    settings.endGroup();

    settings.beginGroup(QLatin1String("Style"));
    const QByteArray style = settings.value(QLatin1String("WidgetStyle")).toString().toLatin1();
    d->widgetStyle = WidgetStyle(metaEnum<WidgetStyle>().keysToValue(style.constData()));
    settings.endGroup();

    settings.beginGroup(QLatin1String("Colors"));
    const QMetaEnum colors = metaEnum<Color>();
    // The index i picks the key name and is also the slot that color() reads by role. The two
    // agree only while the enumerators run from 0 without gaps; the loops below depend on the same
    // thing.
    for (int i = 0, total = colors.keyCount(); i < total; ++i) {
        const QString key = QLatin1String(colors.key(i));
        if (!settings.contains(key)) {
            qWarning("Theme \"%s\" misses color setting for key \"%s\".",
                     qPrintable(d->fileName), qPrintable(key));
            // The slot keeps what it held, which is an invalid colour in a newly made theme.
            continue;
        }
        d->colors[i] = readNamedColor(settings.value(key).toString());
    }
    settings.endGroup();

    settings.beginGroup(QLatin1String("ImageFiles"));
    const QMetaEnum images = metaEnum<ImageFile>();
    for (int i = 0, total = images.keyCount(); i < total; ++i)
        d->imageFiles[i] = settings.value(QLatin1String(images.key(i))).toString();
    settings.endGroup();

    settings.beginGroup(QLatin1String("Gradients"));
    const QMetaEnum gradients = metaEnum<Gradient>();
    for (int i = 0, total = gradients.keyCount(); i < total; ++i) {
        // The size is 0 when the file has no such array, so the gradient ends up without stops.
        const int size = settings.beginReadArray(QLatin1String(gradients.key(i)));
        QGradientStops stops;
        for (int j = 0; j < size; ++j) {
            settings.setArrayIndex(j);
            ORB_ASSERT(settings.contains(QLatin1String("pos")), return);
            ORB_ASSERT(settings.contains(QLatin1String("color")), return);
            const double pos = settings.value(QLatin1String("pos")).toDouble();
            stops.append(qMakePair(pos, colorFromString(settings.value(QLatin1String("color")).toString())));
        }
        settings.endArray();
        d->gradients[i] = stops;
    }
    settings.endGroup();

    settings.beginGroup(QLatin1String("Flags"));
    const QMetaEnum flags = metaEnum<Flag>();
    for (int i = 0, total = flags.keyCount(); i < total; ++i) {
        const QString key = QLatin1String(flags.key(i));
        ORB_ASSERT(settings.contains(key), return);
        d->flags[i] = settings.value(key).toBool();
    }
    settings.endGroup();
}

bool Theme::canReadFile(const QString &fileName, QString *errorString)
{
    // exists() follows links, so a dangling link counts as missing. The isSymLink test sends it to
    // the file check instead of letting it pass as an absent file.
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return true;
    return FileReader::checkSettingsFile(fileName, maxFileSize, errorString);
}

bool Theme::writeSettings(const QString &fileName) const
{
    // The settings object reads what is there before it writes.
    QString errorString;
    if (!canReadFile(fileName, &errorString)) {
        qWarning("%s", qPrintable(errorString));
        return false;
    }
    // QSettings writes pending changes at the latest when this local object is destroyed, after
    // the return value is set. The result true therefore reports the check above and not the
    // write.
    QSettings settings(fileName, QSettings::IniFormat);
    // Keys of an earlier version of the file must not survive, or the file
    // would read back as something else than this theme.
    settings.clear();

    settings.setValue(QLatin1String("ThemeName"), d->displayName);
    settings.setValue(QLatin1String("PreferredStyles"), d->preferredStyles);

    settings.beginGroup(QLatin1String("Palette"));
    // The group is rebuilt from the roles, so an entry that no role names is not written. Roles
    // that share a name write the same key, and the colour of the last one stays.
    for (const QPair<QColor, QString> &color : qAsConst(d->colors)) {
        if (!color.second.isEmpty())
            settings.setValue(color.second, colorToString(color.first));
    }
    settings.endGroup();

    settings.beginGroup(QLatin1String("Colors"));
    const QMetaEnum colors = metaEnum<Color>();
    for (int i = 0, total = colors.keyCount(); i < total; ++i) {
        const QPair<QColor, QString> &color = d->colors.at(i);
        // The name wins over the value, so a role read from the palette still follows its entry
        // after the next read.
        QString value = color.second;
        // A role without a colour of its own stays one: written as black it
        // would paint black after the next read.
        if (value.isEmpty())
            value = color.first.isValid() ? colorToString(color.first) : QString::fromLatin1("style");
        settings.setValue(QLatin1String(colors.key(i)), value);
    }
    settings.endGroup();

    settings.beginGroup(QLatin1String("ImageFiles"));
    const QMetaEnum images = metaEnum<ImageFile>();
    for (int i = 0, total = images.keyCount(); i < total; ++i) {
        // Leaving the key out is enough, as readSettings turns a missing image into an empty
        // string.
        if (!d->imageFiles.at(i).isEmpty())
            settings.setValue(QLatin1String(images.key(i)), d->imageFiles.at(i));
    }
    settings.endGroup();

    settings.beginGroup(QLatin1String("Gradients"));
    const QMetaEnum gradients = metaEnum<Gradient>();
    for (int i = 0, total = gradients.keyCount(); i < total; ++i) {
        const QGradientStops &stops = d->gradients.at(i);
        // The size is stored even when it is 0, and beginReadArray gets its count from there.
        settings.beginWriteArray(QLatin1String(gradients.key(i)), stops.size());
        for (int j = 0; j < stops.size(); ++j) {
            // QSettings numbers array entries from 1 in the file, so the stop with j = 0 is stored
            // under "1/pos" and "1/color".
            settings.setArrayIndex(j);
            settings.setValue(QLatin1String("pos"), stops.at(j).first);
            settings.setValue(QLatin1String("color"), colorToString(stops.at(j).second));
        }
        settings.endArray();
    }
    settings.endGroup();

    settings.beginGroup(QLatin1String("Flags"));
    const QMetaEnum flags = metaEnum<Flag>();
    // False flags are written too, because readSettings expects a key for each flag.
    for (int i = 0, total = flags.keyCount(); i < total; ++i)
        settings.setValue(QLatin1String(flags.key(i)), bool(d->flags.at(i)));
    settings.endGroup();

    settings.beginGroup(QLatin1String("Style"));
    // Stored by key name and not by number, matching the keysToValue call in readSettings.
    settings.setValue(QLatin1String("WidgetStyle"),
                      QLatin1String(metaEnum<WidgetStyle>().valueToKey(d->widgetStyle)));
    settings.endGroup();
    return true;
}

// The first call fixes the result for the rest of the run. It must come before a theme's palette
// is applied to the application, or that palette would be taken for the initial one.
QPalette Theme::initialPalette()
{
    static const QPalette palette = QApplication::palette();
    return palette;
}

QPalette Theme::palette() const
{
    QPalette pal = initialPalette();
    if (!flag(DerivePaletteFromTheme))
        return pal;

    // Sets the active, inactive and disabled groups together. The Disabled brushes further down
    // must therefore come after these calls, or they would be overwritten.
    const auto set = [&pal](QPalette::ColorRole role, const QColor &color) {
        pal.setBrush(QPalette::All, role, QBrush(color));
    };
    set(QPalette::Window, color(BackgroundColorNormal));
    set(QPalette::WindowText, color(TextColorNormal));
    set(QPalette::Base, color(BackgroundColorNormal));
    set(QPalette::AlternateBase, color(BackgroundColorAlternate));
    set(QPalette::Button, color(BackgroundColorDark));
    set(QPalette::BrightText, Qt::red);
    set(QPalette::Text, color(TextColorNormal));
    set(QPalette::ButtonText, color(TextColorNormal));
    set(QPalette::ToolTipBase, color(BackgroundColorSelected));
    set(QPalette::Highlight, color(BackgroundColorSelected));
    set(QPalette::Dark, color(BackgroundColorDark));
    set(QPalette::HighlightedText, Qt::white);
    set(QPalette::ToolTipText, color(TextColorNormal));
    set(QPalette::Link, color(TextColorLink));
    set(QPalette::LinkVisited, color(TextColorLinkVisited));
    // Set, or line edits would derive it from their text: white on white where
    // a field keeps a light base, red where a validating field shows an error.
    set(QPalette::PlaceholderText, color(TextColorDisabled));

    // Text, for example, has TextColorNormal in all three groups at this point and gets
    // TextColorDisabled in the disabled group only.
    pal.setBrush(QPalette::Disabled, QPalette::Window, QBrush(color(BackgroundColorDisabled)));
    pal.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(color(TextColorDisabled)));
    pal.setBrush(QPalette::Disabled, QPalette::Base, QBrush(color(BackgroundColorDisabled)));
    pal.setBrush(QPalette::Disabled, QPalette::Text, QBrush(color(TextColorDisabled)));
    return pal;
}

Theme *globalTheme()
{
    return m_globalTheme;
}

void setGlobalTheme(Theme *theme)
{
    // Installing the current theme again must do nothing, since the delete below would destroy the
    // very object being installed. Passing null removes the theme.
    if (m_globalTheme == theme)
        return;
    delete m_globalTheme;
    m_globalTheme = theme;
}

bool isFlatThemeStyle()
{
    return m_globalTheme && m_globalTheme->widgetStyle() == Theme::StyleFlat;
}

// An installed theme also returns an invalid colour for a role it leaves open, so the result does
// not tell whether a theme is installed.
QColor globalThemeColor(Theme::Color role)
{
    return m_globalTheme ? m_globalTheme->color(role) : QColor();
}

} // namespace Utils
