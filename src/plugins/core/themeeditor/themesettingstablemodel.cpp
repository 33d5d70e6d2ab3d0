/*
 * Copies a theme into editable form, presents it as three sections of a two-column table and
 * writes it back to a theme. initFrom() fills the model once, edits change the copy, and toTheme()
 * transfers the result, so the source theme is untouched by editing. Flags are changed through
 * setData(), while the widget style and colours are changed directly by the callers, who then call
 * markEverythingChanged() to refresh views and record the change. Roles, flags and image files are
 * kept in the order of the theme's enum keys, and that position is what links them to the theme's
 * own lists.
 */
#include "themesettingstablemodel.h"

#include <utils/orbassert.h>
#include <utils/theme.h>
#include <utils/theme_p.h>

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMetaEnum>
#include <QSize>

using Utils::Theme;
using Utils::ThemePrivate;

namespace Core::Internal::ThemeEditor {

// An unknown name gives an invalid QMetaEnum with no keys, so loops over it do nothing.
static QMetaEnum themeEnum(const char *name)
{
    const QMetaObject &metaObject = Theme::staticMetaObject;
    return metaObject.enumerator(metaObject.indexOfEnumerator(name));
}

// A 24 x 24 square inside transparent margins, so that names line up.
static QImage colorSwatch(const QColor &color)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // A role given as "style" has no colour: each pixel set would log a warning.
    if (!color.isValid())
        return image;
    // Pixels 4 to 27 make 24 each way, leaving 4 of the 32 clear on every side.
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x)
            image.setPixelColor(x, y, color);
    }
    return image;
}

ThemeSettingsTableModel::ThemeSettingsTableModel(QObject *parent)
    : SectionedTableModel(parent)
    , m_colors(new ThemeColors)
{
}

int ThemeSettingsTableModel::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant ThemeSettingsTableModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? tr("Role") : tr("Value");
}

// Header rows are not counted here; the base class adds them. With 5 colours and 2 flags the table
// has 11 rows, the first colour at row 3 and the first flag at row 9.
int ThemeSettingsTableModel::sectionRowCount(int section) const
{
    switch (section) {
    case SectionWidgetStyle: return 1;
    case SectionColors: return m_colors->numColorRoles();
    case SectionFlags: return m_flags.size();
    default: return 0;
    }
}

QVariant ThemeSettingsTableModel::sectionBodyData(int section, int row, int column,
                                                  int role) const
{
    switch (section) {
    case SectionWidgetStyle:
        if (role != Qt::DisplayRole)
            return QVariant();
        if (column == 0)
            return QLatin1String("WidgetStyle");
        return m_widgetStyle == Theme::StyleFlat ? QLatin1String("StyleFlat")
                                                 : QLatin1String("StyleDefault");
    case SectionColors: {
        const ColorRolePtr colorRole = m_colors->colorRole(row);
        if (column == 0 && role == Qt::DecorationRole)
            return colorSwatch(colorRole->colorVariable()->color());
        // A role with an unnamed variable shows an empty value.
        if (role == Qt::DisplayRole)
            return column == 0 ? colorRole->roleName() : colorRole->colorVariable()->variableName();
        return QVariant();
    }
    case SectionFlags:
        if (column == 0 && role == Qt::DisplayRole)
            return m_flags.at(row).first;
        // The invisible swatch takes the same space as a real one, so flag names line up with role
        // names.
        if (column == 0 && role == Qt::DecorationRole)
            return colorSwatch(Qt::transparent);
        if (column == 1 && role == Qt::CheckStateRole)
            return m_flags.at(row).second ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ThemeSettingsTableModel::sectionHeaderData(int section, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (section) {
        case SectionWidgetStyle: return tr("Widget Style");
        case SectionColors: return tr("Colors");
        case SectionFlags: return tr("Flags");
        default: return QString();
        }
    case Qt::FontRole: {
        QFont font;
        // Scales the default font, so 10 points become 12.5.
        font.setPointSizeF(font.pointSizeF() * 1.25);
        font.setWeight(75);
        return font;
    }
    case Qt::SizeHintRole:
        return QSize(50, 50);
    default:
        return QVariant();
    }
}

// In column 1, editable cells open the delegate's combo box, while a flag is toggled by its check
// box, which arrives in setData().
Qt::ItemFlags ThemeSettingsTableModel::sectionBodyFlags(int section, int, int column) const
{
    switch (section) {
    case SectionWidgetStyle:
    case SectionColors:
        if (column == 0)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    case SectionFlags:
        if (column == 0)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    default:
        return Qt::ItemIsEnabled;
    }
}

Qt::ItemFlags ThemeSettingsTableModel::sectionHeaderFlags(int) const
{
    return Qt::ItemIsEnabled;
}

// Only flags take their value from here. For other rows the value is ignored and the views are
// told to reread the table.
bool ThemeSettingsTableModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    m_hasChanges = true;
    if (sectionForRow(index.row()) != SectionFlags) {
        markEverythingChanged();
        return true;
    }
    // Stores true for a full check; a partial check counts as off.
    m_flags[rowInSection(index.row())].second = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

// Reports the whole table, because one variable can show up in several rows. The header rows and
// the style row are always there, so both corner indexes are valid.
void ThemeSettingsTableModel::markEverythingChanged()
{
    m_hasChanges = true;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Must be called on a newly created model: roles, flags and images are appended, so a second call
// would list them twice. The model is not marked as changed.
void ThemeSettingsTableModel::initFrom(const Theme *theme)
{
    const ThemePrivate *d = theme->d;

    // Roles naming the same variable share one object, the first entry's colour.
    QHash<QString, ColorVariablePtr> variablesByName;
    // The key index also addresses the theme's colour list, which must have an entry for each key.
    const QMetaEnum colors = themeEnum("Color");
    for (int i = 0, total = colors.keyCount(); i < total; ++i) {
        const QPair<QColor, QString> &entry = d->colors.at(i);
        const QString roleName = QLatin1String(colors.key(i));
        // An unnamed entry gets its own variable, so two roles of equal colour can be edited
        // apart.
        if (entry.second.isEmpty()) {
            m_colors->createRole(roleName, m_colors->createVariable(entry.first));
            continue;
        }
        // The lookup inserts a null pointer for a new name, and the reference lets the line below
        // fill it in place. If "accent" comes first as red and then as blue, both roles share the
        // red variable, and toTheme() writes red for both.
        ColorVariablePtr &variable = variablesByName[entry.second];
        if (!variable)
            variable = m_colors->createVariable(entry.first, entry.second);
        m_colors->createRole(roleName, variable);
    }

    const QMetaEnum flags = themeEnum("Flag");
    // The loop index is cast to the enum, so the Flag values must run from 0 without gaps; the
    // same holds for ImageFile below.
    for (int j = 0, total = flags.keyCount(); j < total; ++j)
        m_flags.append(qMakePair(QString::fromLatin1(flags.key(j)), theme->flag(Theme::Flag(j))));

    const QMetaEnum images = themeEnum("ImageFile");
    // Image files have no section in the table; they are kept so that toTheme() can write them
    // back.
    for (int j = 0, total = images.keyCount(); j < total; ++j) {
        m_imageFiles.append(qMakePair(QString::fromLatin1(images.key(j)),
                                      theme->imageFile(Theme::ImageFile(j), QString())));
    }

    m_widgetStyle = d->widgetStyle;
    m_displayName = d->displayName;
    m_preferredStyles = d->preferredStyles;
}

// Overwrites entries of a theme whose lists already have their size. The change mark stays set, as
// this method does not alter the model.
void ThemeSettingsTableModel::toTheme(Theme *t) const
{
    ThemePrivate *theme = t->d;

    // The smaller count keeps the index within the model's roles; a model without any leaves the
    // colours as they are.
    const int colorCount = qMin(themeEnum("Color").keyCount(), m_colors->numColorRoles());
    for (int i = 0; i < colorCount; ++i) {
        const ColorVariablePtr variable = m_colors->colorRole(i)->colorVariable();
        // The name is written along with the colour, so a later initFrom() can join the roles
        // again.
        theme->colors[i] = qMakePair(variable->color(), variable->variableName());
    }

    // The flag lists must be of equal length. On a mismatch the colours have already been written,
    // and the flags, images, style and names are left alone.
    ORB_ASSERT(theme->flags.size() == m_flags.size(), return);
    for (int i = 0; i < theme->flags.size(); ++i)
        theme->flags[i] = m_flags.at(i).second;
    // An index beyond the model's images yields an empty file name.
    for (int i = 0; i < theme->imageFiles.size(); ++i)
        theme->imageFiles[i] = m_imageFiles.value(i).second;

    theme->widgetStyle = Theme::WidgetStyle(m_widgetStyle);
    theme->displayName = m_displayName;
    theme->preferredStyles = m_preferredStyles;
}

} // namespace Core::Internal::ThemeEditor
