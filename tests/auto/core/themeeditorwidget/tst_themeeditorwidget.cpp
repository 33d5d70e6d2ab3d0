/*
 * Drives the theme editor through its table: colour roles refer to shared colour variables, and
 * the cell editor can assign, name or unname them. A Fixture loads one theme file into an editable
 * ThemeEditorWidget and offers lookups by role name, plus edit(), which plays a complete cell edit
 * through the delegate. The tests compare variables and their reference counts before and after an
 * edit, and ask the model whether it counts as changed. Modal dialogs are answered by TestLib
 * helpers that must be armed before the action that opens the dialog.
 */
#include <core/themeeditor/themeeditorwidget.h>
#include <core/themeeditor/themesettingstablemodel.h>

#include <testlib/modalbox.h>
#include <utils/theme.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core::Internal::ThemeEditor;
using Utils::Theme;

class tst_ThemeEditorWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void colorComboBoxItems_data();
    void colorComboBoxItems();
    void pickAndRemoveVariable();
    void addVariableName_data();
    void addVariableName();
    void editUnderFilter();
    void filterIgnoresCase();
    void widgetStyle();
    void cellEditorOpensOnCurrent();
    void readOnlyAndReload();
    void changeColor_data();
    void changeColor();

private:
    QTemporaryDir m_dir;
    // Path of the theme written by initTestCase(), used where a test needs to know the exact
    // colours.
    QString m_twoColorTheme;
};

// An editor on one theme file, editable, with the helpers the cases share.
class Fixture
{
public:
    explicit Fixture(const QString &file)
    {
        // The theme is read completely before initFrom() builds the editor's model from it.
        theme = std::make_unique<Theme>(QLatin1String("test"));
        QSettings settings(file, QSettings::IniFormat);
        theme->readSettings(settings);
        editor.initFrom(theme.get());
        editor.setReadOnly(false);
        // Found by object name; the other helpers go through this view to reach the delegate and
        // the filtered rows.
        view = editor.findChild<QTreeView *>(QLatin1String("tableView"));
    }

    ThemeSettingsTableModel *model() const { return editor.model(); }
    // Asked of the view on each call and not cached, so it stays right after initFrom() has loaded
    // a theme again.
    QAbstractItemModel *proxy() const { return view->model(); }

    // Scans the names in column 0 of the filtered rows, so a row hidden by the filter gives an
    // invalid index, as an unknown name does. Column 1, the default, holds the value that edit()
    // changes.
    QModelIndex indexOf(const QString &roleName, int column = 1) const
    {
        for (int row = 0; row < proxy()->rowCount(); ++row) {
            if (proxy()->index(row, 0).data().toString() == roleName)
                return proxy()->index(row, column);
        }
        return QModelIndex();
    }

    ColorVariablePtr variableOf(const QString &roleName) const
    {
        // Goes to the model and not the proxy, so a role is found whatever the filter shows. An
        // unknown role gives a null pointer, which callers dereference without a check.
        const ThemeColorsPtr colors = model()->colors();
        for (int i = 0; i < colors->numColorRoles(); ++i) {
            if (colors->colorRole(i)->roleName() == roleName)
                return colors->colorRole(i)->colorVariable();
        }
        return ColorVariablePtr();
    }

    QStringList variableNames() const
    {
        QStringList names;
        const QSet<ColorVariablePtr> variables = model()->colors()->variables();
        for (const ColorVariablePtr &variable : variables) {
            // Unnamed variables belong to the set as well, but the cell editor does not list them
            // for picking.
            if (!variable->variableName().isEmpty())
                names.append(variable->variableName());
        }
        // The set has no fixed order; sorting makes two lists comparable.
        names.sort();
        return names;
    }

    // Opens the cell editor, lists its items and, when given, picks one.
    QStringList edit(const QModelIndex &index, const QString &pick = QString())
    {
        QAbstractItemDelegate *delegate = view->itemDelegate();
        // The delegate is called directly and the editor is owned here, so no view has to be shown
        // and the widget is gone when edit() returns.
        std::unique_ptr<QWidget> cellEditor(
            delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index));
        auto comboBox = qobject_cast<QComboBox *>(cellEditor.get());
        if (!comboBox)
            return {};
        QStringList items;
        for (int i = 0; i < comboBox->count(); ++i)
            items.append(comboBox->itemText(i));
        if (!pick.isEmpty()) {
            // The pick must match an item's text exactly; otherwise indexOf() gives -1 and the box
            // has no selection when the delegate reads it. Picking "Add Variable Name..." brings
            // up a dialog before edit() returns.
            comboBox->setCurrentIndex(items.indexOf(pick));
            delegate->setModelData(comboBox, proxy(), index);
        }
        return items;
    }

    // Declared before editor and therefore destroyed after it.
    std::unique_ptr<Theme> theme;
    ThemeEditorWidget editor;
    QTreeView *view = nullptr;
};

// A resource path, readable once initTestCase() has registered the themes.
static const char darkTheme[] = ":/themes/dark.orbelintheme";

void tst_ThemeEditorWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Keeps the colour dialog a Qt widget that changeColor() can read and fill in.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Q_INIT_RESOURCE(themes);
    QVERIFY(m_dir.isValid());

    // Every role on "a" but the first, which is on "b".
    m_twoColorTheme = m_dir.filePath(QLatin1String("two.orbelintheme"));
    // Written out when this object goes out of scope at the end of the function, before a Fixture
    // opens the file.
    QSettings settings(m_twoColorTheme, QSettings::IniFormat);
    settings.setValue("ThemeName", "two");
    // The digits are alpha, red, green, blue: "ffff0000" is opaque red and "ff0000ff" opaque blue.
    settings.setValue("Palette/a", "ffff0000");
    settings.setValue("Palette/b", "ff0000ff");
    // Taking the keys from the enums gives the file an entry for each role and flag, also for ones
    // added later.
    const QMetaEnum colors = QMetaEnum::fromType<Theme::Color>();
    for (int i = 0; i < colors.keyCount(); ++i)
        settings.setValue(QLatin1String("Colors/") + colors.key(i), i == 0 ? "b" : "a");
    const QMetaEnum flags = QMetaEnum::fromType<Theme::Flag>();
    for (int i = 0; i < flags.keyCount(); ++i)
        settings.setValue(QLatin1String("Flags/") + flags.key(i), false);
}

void tst_ThemeEditorWidget::colorComboBoxItems_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("removable");

    // In the dark theme the first role uses a variable without a name and the second uses "text".
    // There is only a name to remove in the second case.
    QTest::newRow("unnamed") << "BackgroundColorSelected" << "<Unnamed> (Current)" << false;
    QTest::newRow("named") << "ComboBoxTextColor" << "text (Current)" << true;
}

void tst_ThemeEditorWidget::colorComboBoxItems()
{
    QFETCH(QString, role);
    QFETCH(QString, current);
    QFETCH(bool, removable);
    Fixture fixture(darkTheme);

    QStringList items = fixture.edit(fixture.indexOf(role));
    // The list starts with the current choice and ends with the entry for a new name. Once the
    // optional remove entry is taken out too, the other named variables must be left.
    QCOMPARE(items.takeFirst(), current);
    QCOMPARE(items.takeLast(), QString("Add Variable Name..."));
    QCOMPARE(items.removeAll("Remove Variable Name") == 1, removable);
    QStringList expected = fixture.variableNames();
    // The current variable appears only as the marked first item. For an unnamed one this removes
    // nothing, as variableNames() has no empty entries.
    expected.removeAll(fixture.variableOf(role)->variableName());
    items.sort();
    QCOMPARE(items, expected);
    // Listing the choices without picking one must leave the theme unmodified.
    QVERIFY(!fixture.model()->hasChanges());
}

void tst_ThemeEditorWidget::pickAndRemoveVariable()
{
    Fixture fixture(darkTheme);
    const ColorVariablePtr text = fixture.variableOf("ComboBoxTextColor");
    const int users = text->references().size();
    // With a single user, removing a name would take the variable out of the set, which is a
    // different case from the one tested here.
    QVERIFY(users > 1);
    const ColorVariablePtr before = fixture.variableOf("BackgroundColorSelected");
    const int usersBefore = before->references().size();

    fixture.edit(fixture.indexOf("BackgroundColorSelected"), "text");
    // Both sides of the link are checked: the old variable loses one reference and "text" gains
    // one.
    QCOMPARE(before->references().size(), usersBefore - 1);
    QCOMPARE(fixture.variableOf("BackgroundColorSelected"), text);
    QCOMPARE(text->references().size(), users + 1);
    QVERIFY(fixture.model()->hasChanges());

    // The others keep the name; this role gets a colour of its own.
    fixture.edit(fixture.indexOf("BackgroundColorSelected"), "Remove Variable Name");
    const ColorVariablePtr own = fixture.variableOf("BackgroundColorSelected");
    QVERIFY(own != text);
    QCOMPARE(own->variableName(), QString());
    // Dropping the name must not change how the role looks, so the new unnamed variable takes over
    // the colour while "text" returns to its earlier count.
    QCOMPARE(own->color(), text->color());
    QCOMPARE(text->references().size(), users);
    QVERIFY(fixture.model()->colors()->variables().contains(text));
}

void tst_ThemeEditorWidget::addVariableName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");

    QTest::newRow("named") << "solo" << true;
    // Accepting an empty name has the same result as cancelling: the role keeps its variable and
    // nothing is marked as changed.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("cancelled") << "solo" << false;
}

void tst_ThemeEditorWidget::addVariableName()
{
    QFETCH(QString, name);
    QFETCH(bool, accept);
    Fixture fixture(darkTheme);
    const ColorVariablePtr text = fixture.variableOf("ComboBoxTextColor");
    const int users = text->references().size();
    const QStringList namesBefore = fixture.variableNames();

    // Armed first, because the dialog is modal and edit() does not return until it is closed.
    const auto seen = TestLib::answerNextInputDialog(name, accept);
    fixture.edit(fixture.indexOf("ComboBoxTextColor"), "Add Variable Name...");
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Add Variable Name"));
    QCOMPARE(seen->labelText, QString("Variable name:"));
    QCOMPARE(seen->textValue, QString());

    const ColorVariablePtr now = fixture.variableOf("ComboBoxTextColor");
    if (!accept || name.isEmpty()) {
        QCOMPARE(now, text);
        QVERIFY(!fixture.model()->hasChanges());
        return;
    }
    QCOMPARE(now->variableName(), name);
    QCOMPARE(now->color(), text->color());
    QCOMPARE(text->references().size(), users - 1);
    // Another role on "text" stays where it was: naming splits off the edited role alone.
    QCOMPARE(fixture.variableOf("ComboBoxArrowColor"), text);
    QVERIFY(fixture.model()->hasChanges());

    // Its only role drops the name: the variable leaves the set.
    fixture.edit(fixture.indexOf("ComboBoxTextColor"), "Remove Variable Name");
    QCOMPARE(fixture.variableNames(), namesBefore);
    QVERIFY(!fixture.model()->colors()->variables().contains(now));
}

void tst_ThemeEditorWidget::editUnderFilter()
{
    Fixture fixture(darkTheme);
    // Under the filter the edited row is number 0 of the proxy but not of the model. An index used
    // without mapping would hit colour role 0, so that role is watched.
    const ColorVariablePtr firstRole = fixture.model()->colors()->colorRole(0)->colorVariable();
    fixture.editor.findChild<QLineEdit *>("filter")->setText("TextColorError");
    QCOMPARE(fixture.proxy()->rowCount(), 1);

    const auto seen = TestLib::answerNextInputDialog("errorText");
    fixture.edit(fixture.proxy()->index(0, 1), "Add Variable Name...");
    QVERIFY(seen->shown);
    QCOMPARE(fixture.variableOf("TextColorError")->variableName(), QString("errorText"));
    QCOMPARE(fixture.model()->colors()->colorRole(0)->colorVariable(), firstRole);
}

void tst_ThemeEditorWidget::filterIgnoresCase()
{
    Fixture fixture(darkTheme);
    QAbstractItemModel *proxy = fixture.proxy();
    // Row count of the unfiltered table; it has to be adjusted when the theme gains or loses a
    // row.
    QCOMPARE(proxy->rowCount(), 127);
    auto filter = fixture.editor.findChild<QLineEdit *>("filter");
    filter->setText("text");
    QStringList shown;
    for (int row = 0; row < proxy->rowCount(); ++row)
        shown.append(proxy->index(row, 0).data().toString());
    QVERIFY(shown.contains("TextColorNormal"));
    QVERIFY(shown.contains("ComboBoxDrawTextShadow"));
    QVERIFY(!shown.contains("Colors"));
    for (const QString &name : qAsConst(shown))
        QVERIFY2(name.contains("text", Qt::CaseInsensitive), qPrintable(name));
    filter->clear();
    QCOMPARE(proxy->rowCount(), 127);
}

void tst_ThemeEditorWidget::widgetStyle()
{
    Fixture fixture(darkTheme);
    const QModelIndex index = fixture.indexOf("WidgetStyle");
    QCOMPARE(fixture.model()->widgetStyle(), int(Theme::StyleFlat));
    // Picking the value that is already set must not count as a change.
    QCOMPARE(fixture.edit(index, "StyleFlat"), QStringList({"StyleDefault", "StyleFlat"}));
    QVERIFY(!fixture.model()->hasChanges());
    fixture.edit(index, "StyleDefault");
    QCOMPARE(fixture.model()->widgetStyle(), int(Theme::StyleDefault));
    // Uses the index taken before the edit, which relies on the model not being reset by it.
    QCOMPARE(index.data().toString(), QString("StyleDefault"));
    QVERIFY(fixture.model()->hasChanges());
}

// The combo boxes start on the current choice, show colour swatches and
// store the pick as soon as one is activated.
void tst_ThemeEditorWidget::cellEditorOpensOnCurrent()
{
    Fixture fixture(m_twoColorTheme);
    QAbstractItemDelegate *delegate = fixture.view->itemDelegate();
    // Both signals carry the editor widget as first argument, which is compared further down.
    QSignalSpy commits(delegate, &QAbstractItemDelegate::commitData);
    QSignalSpy closes(delegate, &QAbstractItemDelegate::closeEditor);

    // The enum value doubles as the combo box index, so the order of the items must follow the
    // enum. Trying both styles rules out a box that just starts on its first item.
    for (int style : {int(Theme::StyleDefault), int(Theme::StyleFlat)}) {
        fixture.model()->setWidgetStyle(style);
        std::unique_ptr<QWidget> editor(delegate->createEditor(
            fixture.view->viewport(), QStyleOptionViewItem(), fixture.indexOf("WidgetStyle")));
        auto comboBox = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(comboBox);
        QCOMPARE(comboBox->currentIndex(), style);
    }

    std::unique_ptr<QWidget> editor(delegate->createEditor(
        fixture.view->viewport(), QStyleOptionViewItem(), fixture.indexOf("TextColorNormal")));
    auto comboBox = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(comboBox);
    // Item 0 is the role's current variable, here the red "a". Pixel 12, 12 is the middle of the
    // 24 by 24 swatch, away from its edges.
    const QImage swatch = comboBox->itemIcon(0).pixmap(24, 24).toImage();
    QCOMPARE(swatch.pixelColor(12, 12), QColor(Qt::red));
    // Building the editor and selecting its current item must not commit anything yet.
    QCOMPARE(commits.count(), 0);
    // Qt sends activated() for user action and not for setCurrentIndex(), so the test emits it by
    // hand. One signal must both store and close.
    emit comboBox->activated(0);
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.at(0).at(0).value<QWidget *>(), comboBox);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.at(0).at(0).value<QWidget *>(), comboBox);
}

void tst_ThemeEditorWidget::readOnlyAndReload()
{
    Fixture fixture(darkTheme);
    auto filter = fixture.editor.findChild<QLineEdit *>("filter");
    fixture.editor.setReadOnly(true);
    QCOMPARE(fixture.view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!filter->isEnabled());
    fixture.editor.setReadOnly(false);
    QCOMPARE(fixture.view->editTriggers(),
             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QVERIFY(filter->isEnabled());

    // Loading another theme replaces the model; the old one goes away.
    QPointer<ThemeSettingsTableModel> old = fixture.model();
    // A width that differs from the expected 400, so the check below shows that initFrom() sets
    // the columns again.
    fixture.view->setColumnWidth(0, 10);
    fixture.editor.initFrom(fixture.theme.get());
    // No event loop runs in between, so the old model has to be deleted within initFrom() itself.
    QVERIFY(old.isNull());
    QVERIFY(fixture.model());
    // The cast depends on the view showing a proxy; after the reload, that proxy has to point at
    // the new model.
    QCOMPARE(static_cast<QAbstractProxyModel *>(fixture.proxy())->sourceModel(),
             fixture.model());
    QCOMPARE(fixture.view->columnWidth(0), 400);
    QCOMPARE(fixture.view->columnWidth(1), 300);
}

void tst_ThemeEditorWidget::changeColor_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("opens");

    const QString role("TextColorNormal");
    // A double click on the name opens the colour dialog, while the value column is left to the
    // cell editor.
    QTest::newRow("editable-name") << false << role << 0 << true;
    QTest::newRow("editable-value") << false << role << 1 << false;
    QTest::newRow("read-only") << true << role << 0 << false;
    // Only colour roles have a colour to change.
    QTest::newRow("flag-name") << false << QString(QMetaEnum::fromType<Theme::Flag>().key(0))
                               << 0 << false;
    QTest::newRow("widget-style") << false << "WidgetStyle" << 0 << false;
}

// The roles sharing "a" change together; the custom slots show the theme's
// two colours, then transparent ones.
void tst_ThemeEditorWidget::changeColor()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, row);
    QFETCH(int, column);
    QFETCH(bool, opens);
    Fixture fixture(m_twoColorTheme);
    fixture.editor.setReadOnly(readOnly);
    const QModelIndex index = fixture.indexOf(row, column);
    // A misspelt row name would otherwise pass for the rows that expect no dialog.
    QVERIFY(index.isValid());

    bool shown = false;
    QColor initial;
    QList<QColor> custom;
    // Armed before the double click. The lambda writes to locals by reference, so it must not run
    // after this function has returned.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        shown = true;
        auto colorDialog = qobject_cast<QColorDialog *>(dialog);
        if (colorDialog) {
            initial = colorDialog->currentColor();
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                custom.append(QColorDialog::customColor(i));
            // The alpha of 0x78 is part of the check: it has to arrive in the variable together
            // with the three colour parts.
            colorDialog->setCurrentColor(QColor(0x12, 0x34, 0x56, 0x78));
        }
        // Also accepts a dialog of another type, so that an unexpected one does not block the run.
        dialog->accept();
    }, 300);
    emit fixture.view->doubleClicked(index);
    // Where nothing should open, the wait of 400 exceeds the 300 given above before shown is read.
    QTest::qWait(opens ? 0 : 400);

    QCOMPARE(shown, opens);
    const ColorVariablePtr a = fixture.variableOf("TextColorNormal");
    if (!opens) {
        // The refused rows must leave the shared variable red.
        QCOMPARE(a->color(), QColor(Qt::red));
        QVERIFY(!fixture.model()->hasChanges());
        return;
    }
    QCOMPARE(initial, QColor(Qt::red));
    QVERIFY(custom.size() > 2);
    // Compared as sets, because the order in which the two colours fill the first slots is not
    // fixed.
    QCOMPARE(QSet<QRgb>({custom.at(0).rgba(), custom.at(1).rgba()}),
             QSet<QRgb>({QColor(Qt::red).rgba(), QColor(Qt::blue).rgba()}));
    // customColor() reports no alpha; a transparent slot reads as 0 RGB.
    for (int i = 2; i < custom.size(); ++i)
        QCOMPARE(custom.at(i).rgb() & 0xffffff, QRgb(0));
    QCOMPARE(a->color(), QColor(0x12, 0x34, 0x56, 0x78));
    // Still the same variable, so this role has the new colour without having been edited. The
    // first role, on "b", stays blue.
    QCOMPARE(fixture.variableOf("InfoBarText"), a);
    QCOMPARE(fixture.variableOf("BackgroundColorAlternate")->color(), QColor(Qt::blue));
    QVERIFY(fixture.model()->hasChanges());
}

QTEST_MAIN(tst_ThemeEditorWidget)

#include "tst_themeeditorwidget.moc"
