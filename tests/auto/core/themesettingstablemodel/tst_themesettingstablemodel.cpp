/*
 * Checks the table model behind the theme editor: its row layout, its colour swatches, the sharing
 * of named colours and the way edits are announced. Each test reads a shipped theme from the
 * resources with readTheme() and loads it with initFrom(). Tests that need the result write it
 * into an empty Theme with toTheme() and compare that with the source. Rows form one flat table of
 * three sections, each led by a header row, and the row numbers used in the tests follow from
 * that.
 */
#include <core/themeeditor/themesettingstablemodel.h>

#include <utils/theme.h>

#include <QMetaEnum>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Core::Internal::ThemeEditor;
using Utils::Theme;

// The tests share no members, and each builds its own themes and models, so they do not depend on
// the order they run in.
class tst_ThemeSettingsTableModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowLayout_data();
    void rowLayout();
    void colorlessRoleSwatch();
    void sharedVariables();
    void sharedNameTakesFirstColor();
    void setDataOnFlag_data();
    void setDataOnFlag();
    void roundTrip_data();
    void roundTrip();
};

// The QSettings object is needed just while reading and is gone when the theme is returned. The
// caller owns the theme and passes the model a plain pointer.
static std::unique_ptr<Theme> readTheme(const QString &filePath)
{
    auto theme = std::make_unique<Theme>(QLatin1String("test"));
    QSettings settings(filePath, QSettings::IniFormat);
    theme->readSettings(settings);
    return theme;
}

// Adds rows to the table of the _data function that calls it, which must have added its one string
// column first.
static void addShippedThemes()
{
    QTest::newRow("default") << ":/themes/default.orbelintheme";
    QTest::newRow("dark") << ":/themes/dark.orbelintheme";
}

void tst_ThemeSettingsTableModel::initTestCase()
{
    // Points QStandardPaths at test locations, so that the user's own settings are left alone.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(themes);
}

void tst_ThemeSettingsTableModel::rowLayout_data()
{
    QTest::addColumn<QString>("file");
    addShippedThemes();
}

// 1 + 1 widget style, 1 + 116 colours, 1 + 7 flags.
void tst_ThemeSettingsTableModel::rowLayout()
{
    QFETCH(QString, file);
    const auto theme = readTheme(file);
    ThemeSettingsTableModel model;
    model.initFrom(theme.get());

    // The sections take rows 0 to 1, 2 to 118 and 119 to 126, which makes 2 + 117 + 8 = 127 rows.
    QCOMPARE(model.rowCount(), 127);
    QCOMPARE(model.columnCount(), 2);
    // The table is flat: a valid parent index has no rows below it.
    QCOMPARE(model.rowCount(model.index(1, 0)), 0);
    // Header rows belong to no section. They give -1 as section and their own table row as the row
    // in it.
    const QList<int> headers{0, 2, 119};
    const QStringList titles{"Widget Style", "Colors", "Flags"};
    for (int i = 0; i < headers.size(); ++i) {
        const int row = headers.at(i);
        QCOMPARE(model.sectionForRow(row), -1);
        QCOMPARE(model.rowInSection(row), row);
        QCOMPARE(model.index(row, 0).data().toString(), titles.at(i));
        QCOMPARE(model.index(row, 1).data().toString(), QString());
        QCOMPARE(model.flags(model.index(row, 1)), Qt::ItemIsEnabled);
        QCOMPARE(model.span(model.index(row, 0)), QSize(1, 2));
        const QFont font = model.index(row, 0).data(Qt::FontRole).value<QFont>();
        QCOMPARE(font.pointSizeF(), QFont().pointSizeF() * 1.25);
        QCOMPARE(font.weight(), 75);
        QCOMPARE(model.index(row, 0).data(Qt::SizeHintRole).toSize(), QSize(50, 50));
    }
    // Flag names line up with colour names behind an empty swatch.
    const QImage flagSwatch = model.index(120, 0).data(Qt::DecorationRole).value<QImage>();
    // The swatch has full size but is transparent, so it takes up the same room as a painted one.
    QCOMPARE(flagSwatch.size(), QSize(32, 32));
    QCOMPARE(flagSwatch.pixelColor(16, 16).alpha(), 0);
    // Row 127 is one past the end and gives -1, like a header.
    QCOMPARE(model.sectionForRow(127), -1);
    QCOMPARE(model.sectionForRow(1), 0);
    QCOMPARE(model.index(1, 0).data().toString(), QString("WidgetStyle"));
    QCOMPARE(model.sectionForRow(3), 1);
    QCOMPARE(model.rowInSection(3), 0);
    QCOMPARE(model.index(3, 0).data().toString(), QString("BackgroundColorAlternate"));
    QCOMPARE(model.sectionForRow(118), 1);
    // Table row 118 less the 3 rows before the first colour is 115, the last of 116 colours
    // counted from 0.
    QCOMPARE(model.rowInSection(118), 115);
    QCOMPARE(model.index(118, 0).data().toString(), QString("ClangCodeModel_Warning_TextMarkColor"));
    QCOMPARE(model.sectionForRow(120), 2);
    QCOMPARE(model.index(120, 0).data().toString(), QString("DrawTargetSelectorBottom"));
    QCOMPARE(model.rowInSection(126), 6);
    QCOMPARE(model.index(126, 0).data().toString(), QString("ApplyThemePaletteGlobally"));

    // Colours are edited in place, flags are ticked. Neither kind of cell is selectable.
    QCOMPARE(model.flags(model.index(3, 1)), Qt::ItemIsEnabled | Qt::ItemIsEditable);
    QCOMPARE(model.flags(model.index(120, 1)), Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Role"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Value"));

    const QImage swatch = model.index(3, 0).data(Qt::DecorationRole).value<QImage>();
    QCOMPARE(swatch.size(), QSize(32, 32));
    // The colour fills the image except for a border of 4 pixels: of the 32 pixels each way, 4 to
    // 27 are painted, while 0 and 28 are still transparent.
    QCOMPARE(swatch.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(swatch.pixelColor(4, 4), theme->color(Theme::BackgroundColorAlternate));
    QCOMPARE(swatch.pixelColor(27, 27), theme->color(Theme::BackgroundColorAlternate));
    QCOMPARE(swatch.pixelColor(28, 28).alpha(), 0);
}

// A Qt message handler is a plain function without captured state, so the count has to live
// outside the test.
static int s_warnings = 0;

static void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtWarningMsg)
        ++s_warnings;
}

// A role given as "style" has no colour: its swatch stays transparent, and
// drawing it (on every repaint of the editor) logs nothing.
void tst_ThemeSettingsTableModel::colorlessRoleSwatch()
{
    const auto theme = readTheme(":/themes/default.orbelintheme");
    QVERIFY(!theme->color(Theme::MenuItemTextColorNormal).isValid());
    ThemeSettingsTableModel model;
    model.initFrom(theme.get());
    // Colour rows follow the enum order and start at row 3, after two headers and the widget
    // style. The next line confirms this by name.
    const int row = 3 + Theme::MenuItemTextColorNormal;
    QCOMPARE(model.index(row, 0).data().toString(), QString("MenuItemTextColorNormal"));

    s_warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    const QImage swatch = model.index(row, 0).data(Qt::DecorationRole).value<QImage>();
    // The old handler returns before any check, because a failing check leaves the function at
    // once and would keep the counter installed.
    qInstallMessageHandler(previous);
    QCOMPARE(s_warnings, 0);
    QCOMPARE(swatch.size(), QSize(32, 32));
    for (const QPoint &p : {QPoint(0, 0), QPoint(4, 4), QPoint(16, 16), QPoint(27, 27)})
        QCOMPARE(swatch.pixelColor(p).alpha(), 0);
}

// The dark theme names its colours; every role of one name shares one object.
void tst_ThemeSettingsTableModel::sharedVariables()
{
    const auto theme = readTheme(":/themes/dark.orbelintheme");
    ThemeSettingsTableModel model;
    model.initFrom(theme.get());
    const ThemeColorsPtr colors = model.colors();
    QCOMPARE(colors->numColorRoles(), 116);

    QHash<QString, ColorVariablePtr> byName;
    int unnamed = 0;
    for (int i = 0; i < colors->numColorRoles(); ++i) {
        const ColorRolePtr role = colors->colorRole(i);
        const ColorVariablePtr variable = role->colorVariable();
        // The link runs both ways: the role knows its variable, and the variable lists the role.
        QVERIFY(variable->references().contains(role.data()));
        if (variable->variableName().isEmpty()) {
            ++unnamed;
            // Colours without a name are not shared, even if their values are equal, so each such
            // variable has exactly one role.
            QCOMPARE(variable->references().size(), 1);
            continue;
        }
        const ColorVariablePtr known = byName.value(variable->variableName());
        // A name met for the second time must lead to the very same object, not to an equal one.
        QVERIFY(!known || known == variable);
        byName.insert(variable->variableName(), variable);
    }
    // Makes sure the theme holds both kinds of variable, as the checks in the loop would prove
    // little otherwise.
    QVERIFY(byName.size() > 1);
    QVERIFY(unnamed > 0);
    // Every named variable counts once however many roles use it, and every unnamed one counts for
    // its single role.
    QCOMPARE(colors->variables().size(), byName.size() + unnamed);
}

void tst_ThemeSettingsTableModel::sharedNameTakesFirstColor()
{
    const auto theme = readTheme(":/themes/default.orbelintheme");
    ThemeSettingsTableModel source;
    source.initFrom(theme.get());
    // Two variables of one name with different colours, as no file can hold.
    const ThemeColorsPtr colors = source.colors();
    const QList<QColor> shades{Qt::red, Qt::blue};
    for (int i = 0; i < shades.size(); ++i) {
        const ColorRolePtr role = colors->colorRole(i);
        // The role is taken off its old variable before it gets the new one, so the old one no
        // longer lists it.
        role->colorVariable()->removeReference(role.data());
        role->assignColorVariable(colors->createVariable(shades.at(i), "shared"));
    }
    Theme mixed("mixed");
    source.toTheme(&mixed);
    // Writing out keeps the two colours apart. They are merged when the theme is read back into a
    // model.
    QCOMPARE(mixed.color(Theme::Color(1)), QColor(Qt::blue));

    ThemeSettingsTableModel model;
    model.initFrom(&mixed);
    const ColorVariablePtr first = model.colors()->colorRole(0)->colorVariable();
    // Role 0 is read first and sets the shared variable to red. Role 1 finds the name taken and
    // joins it, so its blue is lost.
    QCOMPARE(model.colors()->colorRole(1)->colorVariable(), first);
    QCOMPARE(first->color(), QColor(Qt::red));
    QCOMPARE(first->references().size(), 2);

    Theme written("written");
    model.toTheme(&written);
    // The merge is permanent: both roles are now written as red.
    QCOMPARE(written.color(Theme::Color(0)), QColor(Qt::red));
    QCOMPARE(written.color(Theme::Color(1)), QColor(Qt::red));
}

void tst_ThemeSettingsTableModel::setDataOnFlag_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("checked") << int(Qt::Checked) << true;
    // A flag has two states, so a partial tick counts as off.
    QTest::newRow("partially-checked") << int(Qt::PartiallyChecked) << false;
    QTest::newRow("unchecked") << int(Qt::Unchecked) << false;
}

void tst_ThemeSettingsTableModel::setDataOnFlag()
{
    QFETCH(int, value);
    QFETCH(bool, expected);
    const auto theme = readTheme(":/themes/dark.orbelintheme");
    ThemeSettingsTableModel model;
    model.initFrom(theme.get());
    QVERIFY(!model.hasChanges());
    const QModelIndex flagIndex = model.index(120, 1);
    // The flag is ticked first, so that the unchecked rows really change it. The spy is created
    // later and does not count this call.
    model.setData(flagIndex, int(Qt::Checked));
    QVERIFY(model.hasChanges());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(flagIndex, value, Qt::EditRole));
    // One signal is expected in each row, even in "checked", where the value is the same as
    // before.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), flagIndex);
    QCOMPARE(changed.at(0).at(1).toModelIndex(), flagIndex);
    // 2 is Qt::Checked and 0 is Qt::Unchecked.
    QCOMPARE(flagIndex.data(Qt::CheckStateRole).toInt(), expected ? 2 : 0);

    Theme written("written");
    model.toTheme(&written);
    QCOMPARE(written.flag(Theme::DrawTargetSelectorBottom), expected);

    // Any other row announces a change of the whole table.
    ThemeSettingsTableModel other;
    other.initFrom(theme.get());
    QSignalSpy everything(&other, &QAbstractItemModel::dataChanged);
    QVERIFY(other.setData(other.index(3, 1), value));
    QVERIFY(other.hasChanges());
    QCOMPARE(everything.count(), 1);
    QCOMPARE(everything.at(0).at(0).toModelIndex(), other.index(0, 0));
    // The range runs from the first cell to the last, row 126 and column 1.
    QCOMPARE(everything.at(0).at(1).toModelIndex(), other.index(126, 1));
}

void tst_ThemeSettingsTableModel::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    addShippedThemes();
}

void tst_ThemeSettingsTableModel::roundTrip()
{
    QFETCH(QString, file);
    const auto theme = readTheme(file);
    ThemeSettingsTableModel model;
    model.initFrom(theme.get());
    Theme fresh("fresh");
    model.toTheme(&fresh);

    const QMetaEnum colors = QMetaEnum::fromType<Theme::Color>();
    // The key index is cast to the enum, which works because the values count up from 0 without
    // gaps.
    for (int i = 0; i < colors.keyCount(); ++i)
        QCOMPARE(fresh.color(Theme::Color(i)), theme->color(Theme::Color(i)));
    const QMetaEnum flags = QMetaEnum::fromType<Theme::Flag>();
    for (int i = 0; i < flags.keyCount(); ++i)
        QCOMPARE(fresh.flag(Theme::Flag(i)), theme->flag(Theme::Flag(i)));
    const QMetaEnum images = QMetaEnum::fromType<Theme::ImageFile>();
    for (int i = 0; i < images.keyCount(); ++i) {
        // An image missing from both themes gives "none" on both sides and still compares equal.
        QCOMPARE(fresh.imageFile(Theme::ImageFile(i), "none"),
                 theme->imageFile(Theme::ImageFile(i), "none"));
    }
    QCOMPARE(fresh.widgetStyle(), theme->widgetStyle());
    QCOMPARE(fresh.preferredStyles(), theme->preferredStyles());
    // toTheme() does not carry gradients over. Code that saves or installs its result must add
    // them from the source theme, or they are lost.
    QVERIFY(!theme->gradient(Theme::DetailsWidgetHeaderGradient).isEmpty());
    QVERIFY(fresh.gradient(Theme::DetailsWidgetHeaderGradient).isEmpty());

    // Names and the display name come back too.
    ThemeSettingsTableModel again;
    again.initFrom(&fresh);
    QCOMPARE(again.displayName(), model.displayName());
    // Keeps the comparison above from passing with two empty names.
    QVERIFY(!again.displayName().isEmpty());
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            QCOMPARE(again.index(row, column).data(), model.index(row, column).data());
            // The state of a flag is not part of its display text, so it is compared through its
            // own role.
            QCOMPARE(again.index(row, column).data(Qt::CheckStateRole),
                     model.index(row, column).data(Qt::CheckStateRole));
        }
    }
}

QTEST_MAIN(tst_ThemeSettingsTableModel)

#include "tst_themesettingstablemodel.moc"
