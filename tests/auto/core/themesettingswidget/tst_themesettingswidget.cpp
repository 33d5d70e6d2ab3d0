/*
 * Drives the theme settings page as a user would: picks themes in the combo box, clicks the copy,
 * rename and delete buttons, answers the dialogs and calls apply(). Results are read back from the
 * theme files, the global theme, the settings and the application palette and style. init()
 * rebuilds the user's theme folder, clears the settings and installs the default theme before each
 * row, so changes there do not leak between cases. Dialog answers are set up before the action
 * that opens the dialog, because some dialogs do not return control until they are closed.
 */
#include <core/roridareredada.h>
#include <core/themeeditor/themeeditorwidget.h>
#include <core/themeeditor/themesettingstablemodel.h>
#include <core/themesettingswidget.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/dialoganswerer.h>
#include <testlib/modalbox.h>
#include <utils/theme.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using Core::Internal::ThemeEditor::ThemeEditorWidget;
using Core::Internal::ThemeEditor::ThemeSettingsTableModel;

// The slots share one plugin manager, one settings object and one user theme folder.
// initTestCase() creates them once, and init() resets them before every test row.
class tst_ThemeSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void selectsCurrentTheme_data();
    void selectsCurrentTheme();
    void apply_data();
    void apply();
    void applyChoosesBaseStyle_data();
    void applyChoosesBaseStyle();
    void applyWritesEditorModel();
    void applyReadOnlyIgnoresEditorModel();
    void copy_data();
    void copy();
    void copyKeepsPercentSigns();
    void copyOfUnreadableTheme();
    void rename_data();
    void rename();
    void deleteTheme_data();
    void deleteTheme();
    void deleteFails();
    void switchAsksToSave_data();
    void switchAsksToSave();
    void changePromptDefaultsToSave();
    void refreshAsksNothing();

private:
    // These helpers are not slots, so Qt Test does not run them as tests.
    static void installTheme(const QString &id, const QString &filePath);
    static int rowOf(const QComboBox *box, const QString &text);
    static QComboBox *comboBox(const ThemeSettingsWidget &widget);
    static ThemeSettingsTableModel *editorModel(const ThemeSettingsWidget &widget);
    static void click(const ThemeSettingsWidget &widget, const char *button);
    static std::unique_ptr<Utils::Theme> readTheme(const QString &filePath);

    // The user's theme folder. It is emptied before each row, so nothing kept for longer may be
    // stored in it.
    QString m_userThemes;

    QTemporaryDir m_dir;
    // Declared after the temporary folder and therefore destroyed before it, so the folder
    // outlives the plugin manager.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    // Borrowed from the plugin manager and not deleted here.
    QSettings *m_settings = nullptr;
    QString m_userThemeFile;
    // The exact bytes of the user theme. Tests compare the file with them to show that it was not
    // written.
    QByteArray m_userThemeContents;
};

void tst_ThemeSettingsWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(themes);
    QVERIFY(m_dir.isValid());
    // Captured before any theme touches the application palette.
    Utils::Theme::initialPalette();
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // The settings file lies in the temporary folder, so the test leaves the user's real settings
    // alone.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath(QLatin1String("user.ini")), QSettings::IniFormat));
    m_settings = ExtensionSystem::PluginManager::settings();

    // The user's theme folder lies beside the user settings file.
    m_userThemes = m_dir.filePath(QLatin1String("vortane/themes"));
    const QString &userThemes = m_userThemes;
    QVERIFY(QDir().mkpath(userThemes));
    QFile builtIn(QLatin1String(":/themes/dark.orbelintheme"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    // The user theme is the dark theme with two changes. Its own name tells it apart in the combo
    // box, and its preferred style exists nowhere, which applyChoosesBaseStyle() relies on. Its
    // colours and gradients stay those of the dark theme.
    m_userThemeContents = builtIn.readAll()
                              .replace("ThemeName=dark", "ThemeName=My Dark")
                              .replace("PreferredStyles=Fusion", "PreferredStyles=NoSuchStyle");
    // The extra dot makes the id "my.theme", which shows whether the last extension alone is
    // removed.
    m_userThemeFile = userThemes + QLatin1String("/my.theme.orbelintheme");
}

void tst_ThemeSettingsWidget::init()
{
    m_settings->clear();
    // Every case starts with the one user theme, as written by hand.
    QVERIFY(QDir(m_userThemes).removeRecursively());
    QVERIFY(QDir().mkpath(m_userThemes));
    QFile user(m_userThemeFile);
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write(m_userThemeContents);
    // Closed explicitly so that the contents are on disk before a page reads them.
    user.close();
    // Last, so that every case starts with the default theme installed whatever the case before
    // applied.
    installTheme(QLatin1String("default"), QLatin1String(":/themes/default.orbelintheme"));
}

// Sets the global theme without storing it in the settings. Tests can therefore tell an apply() by
// the setting that appears.
void tst_ThemeSettingsWidget::installTheme(const QString &id, const QString &filePath)
{
    auto theme = new Utils::Theme(id);
    QSettings themeSettings(filePath, QSettings::IniFormat);
    theme->readSettings(themeSettings);
    Utils::setGlobalTheme(theme);
}

// Gives the first row with this text, or -1 if there is none. Passing -1 on to setCurrentIndex()
// would clear the choice.
int tst_ThemeSettingsWidget::rowOf(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchExactly);
}

QComboBox *tst_ThemeSettingsWidget::comboBox(const ThemeSettingsWidget &widget)
{
    return widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
}

// Ask again after choosing another theme instead of keeping the pointer, since the editor may then
// hold another model. The result can be null when no theme is chosen.
ThemeSettingsTableModel *tst_ThemeSettingsWidget::editorModel(const ThemeSettingsWidget &widget)
{
    return widget.findChild<ThemeEditorWidget *>(QLatin1String("editor"))->model();
}

// The buttons are hidden on the page, but wired.
void tst_ThemeSettingsWidget::click(const ThemeSettingsWidget &widget, const char *button)
{
    widget.findChild<QPushButton *>(QLatin1String(button))->click();
}

std::unique_ptr<Utils::Theme> tst_ThemeSettingsWidget::readTheme(const QString &filePath)
{
    auto theme = std::make_unique<Utils::Theme>(QLatin1String("read"));
    QSettings settings(filePath, QSettings::IniFormat);
    theme->readSettings(settings);
    return theme;
}

void tst_ThemeSettingsWidget::selectsCurrentTheme_data()
{
    QTest::addColumn<QString>("globalId");
    QTest::addColumn<QString>("globalFile");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("default") << "default" << ":/themes/default.orbelintheme" << "default";
    QTest::newRow("dark") << "dark" << ":/themes/dark.orbelintheme" << "dark";
    // The empty file name stands for the user's theme file, which selectsCurrentTheme() fills in.
    QTest::newRow("user-theme") << "my.theme" << QString() << "My Dark";
    // The file is that of a listed theme but the id is not, so nothing is selected: the page looks
    // for the id.
    QTest::newRow("unknown-id") << "gone" << ":/themes/dark.orbelintheme" << QString();
}

void tst_ThemeSettingsWidget::selectsCurrentTheme()
{
    QFETCH(QString, globalId);
    QFETCH(QString, globalFile);
    QFETCH(QString, expectedText);
    // Installed before the page is built, because the page picks its initial row from the global
    // theme.
    installTheme(globalId, globalFile.isEmpty() ? m_userThemeFile : globalFile);

    ThemeSettingsWidget widget;
    const auto box = widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
    QVERIFY(box);
    // The built-in themes lead the list and the user's theme ends it. The last row is counted from
    // the end, so installed themes in between do no harm.
    QCOMPARE(box->itemText(0), QLatin1String("default"));
    QCOMPARE(box->itemText(1), QLatin1String("dark"));
    QCOMPARE(box->itemText(box->count() - 1), QLatin1String("My Dark"));
    QCOMPARE(box->currentText(), expectedText);
    QCOMPARE(box->currentIndex() == -1, expectedText.isEmpty());
    // The page shows the combo box alone; the editor holds the chosen theme.
    for (const char *name : {"editor", "copyButton", "renameButton", "deleteButton"})
        QVERIFY(widget.findChild<QWidget *>(QLatin1String(name))->isHidden());
    if (!expectedText.isEmpty())
        QCOMPARE(editorModel(widget)->displayName(), expectedText);
    // Filling the editor does not count as a change. Without a selection there may be no model to
    // ask.
    QVERIFY(!editorModel(widget) || !editorModel(widget)->hasChanges());
    // Deleting is offered for the writable theme alone, copying for any selected theme.
    QCOMPARE(widget.findChild<QPushButton *>("deleteButton")->isEnabled(),
             globalId == "my.theme");
    QCOMPARE(widget.findChild<QPushButton *>("copyButton")->isEnabled(), !expectedText.isEmpty());
    if (expectedText.isEmpty()) {
        // Nothing listed is chosen: apply installs the installed theme again.
        widget.apply();
        // Id and file are both kept as they were, and apply() still stores the id, although the
        // list does not know it.
        QCOMPARE(Utils::globalTheme()->id(), globalId);
        QCOMPARE(Utils::globalTheme()->filePath(), globalFile);
        QCOMPARE(m_settings->value("Core/OrbelinTheme").toString(), globalId);
    }
}

void tst_ThemeSettingsWidget::apply_data()
{
    QTest::addColumn<QString>("chosenText");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<bool>("themePalette");

    QTest::newRow("built-in-dark") << "dark" << "dark" << true;
    // The default theme leaves the application with its initial palette, so applying it after the
    // dark theme has to undo the dark palette.
    QTest::newRow("built-in-default") << "default" << "default" << false;
    QTest::newRow("writable-user-theme") << "My Dark" << "my.theme" << true;
}

void tst_ThemeSettingsWidget::apply()
{
    QFETCH(QString, chosenText);
    QFETCH(QString, expectedId);
    QFETCH(bool, themePalette);
    // Starts from the dark theme, so that the default row has a palette to switch back from.
    installTheme(QLatin1String("dark"), QLatin1String(":/themes/dark.orbelintheme"));

    ThemeSettingsWidget widget;
    const auto box = widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
    QVERIFY(box);
    box->setCurrentIndex(rowOf(box, chosenText));
    // Choosing a row stores nothing by itself; the setting appears with apply().
    QVERIFY(!m_settings->contains(QLatin1String("Core/OrbelinTheme")));

    widget.apply();

    const Utils::Theme *theme = Utils::globalTheme();
    QVERIFY(theme);
    QCOMPARE(theme->id(), expectedId);
    QCOMPARE(m_settings->value(QLatin1String("Core/OrbelinTheme")).toString(), expectedId);
    QCOMPARE(QApplication::palette(),
             themePalette ? theme->palette() : Utils::Theme::initialPalette());
    // The installed theme has its gradients, even for the user theme, which goes through the
    // editor model that does not carry them.
    QVERIFY(!theme->gradient(Utils::Theme::DetailsWidgetHeaderGradient).isEmpty());
    // A read-only theme's file is never written.
    if (expectedId != "my.theme") {
        QFile user(m_userThemeFile);
        QVERIFY(user.open(QIODevice::ReadOnly));
        QCOMPARE(user.readAll(), m_userThemeContents);
    }
}

void tst_ThemeSettingsWidget::applyChoosesBaseStyle_data()
{
    QTest::addColumn<QString>("chosenText");
    QTest::addColumn<QString>("expectedBaseStyle");

    QTest::newRow("preferred-style") << "dark" << "fusion";
    // An empty expectation means that no style of the theme could be used and the base style is
    // reset.
    QTest::newRow("no-preferred-style") << "default" << QString();
    QTest::newRow("preferred-style-missing") << "My Dark" << QString();
    // The styles are tried in order: NoSuchStyle is passed over, Fusion exists and is taken, and
    // Windows is not reached.
    QTest::newRow("first-available-style") << "Styles" << "fusion";
}

void tst_ThemeSettingsWidget::applyChoosesBaseStyle()
{
    QFETCH(QString, chosenText);
    QFETCH(QString, expectedBaseStyle);
    // The application takes ownership of the style. It starts on "windows", which no row expects,
    // so both a new base style and a reset can be seen.
    auto style = new RoridarerEdada(QLatin1String("windows"));
    QApplication::setStyle(style);
    QCOMPARE(style->baseStyle()->objectName(), QLatin1String("windows"));
    // Written before the page is built, so that the combo box lists it.
    QFile styles(m_userThemes + QLatin1String("/styles.orbelintheme"));
    QVERIFY(styles.open(QIODevice::WriteOnly));
    styles.write(QByteArray(m_userThemeContents)
                     .replace("ThemeName=My Dark", "ThemeName=Styles")
                     .replace("PreferredStyles=NoSuchStyle", "PreferredStyles=NoSuchStyle, Fusion, Windows"));
    styles.close();

    ThemeSettingsWidget widget;
    const auto box = widget.findChild<QComboBox *>(QLatin1String("themeComboBox"));
    QVERIFY(box);
    box->setCurrentIndex(rowOf(box, chosenText));
    widget.apply();

    // The base style is exchanged inside the application's style object, which itself stays in
    // place.
    QCOMPARE(QApplication::style(), style);
    // A cleared base style falls back to the platform's default.
    const QString baseStyle = style->baseStyle()->objectName();
    if (expectedBaseStyle.isEmpty())
        QVERIFY2(baseStyle != QLatin1String("windows"), qPrintable(baseStyle));
    else
        QCOMPARE(baseStyle, expectedBaseStyle);
}

// A writable theme is written from the editor, its gradients kept.
void tst_ThemeSettingsWidget::applyWritesEditorModel()
{
    ThemeSettingsWidget widget;
    comboBox(widget)->setCurrentIndex(rowOf(comboBox(widget), "My Dark"));
    ThemeSettingsTableModel *model = editorModel(widget);
    // Row 120 is the first flag, DrawTargetSelectorBottom, and column 1 holds its check box. A
    // flag has no text there, so the text is empty.
    const QModelIndex flag = model->index(120, 1);
    QCOMPARE(flag.data().toString(), QString());
    // The flag must be off in the file at first, or finding it on after apply() would prove
    // nothing.
    QVERIFY(!readTheme(m_userThemeFile)->flag(Utils::Theme::DrawTargetSelectorBottom));
    model->setData(flag, int(Qt::Checked), Qt::CheckStateRole);

    widget.apply();

    const auto written = readTheme(m_userThemeFile);
    QVERIFY(written->flag(Utils::Theme::DrawTargetSelectorBottom));
    const QGradientStops stops = readTheme(":/themes/dark.orbelintheme")
                                     ->gradient(Utils::Theme::DetailsWidgetHeaderGradient);
    QVERIFY(!stops.isEmpty());
    // The editor model has no gradients, so they must be taken from the theme that was there
    // before. The file and the installed theme are checked apart, since each could lose them.
    QCOMPARE(written->gradient(Utils::Theme::DetailsWidgetHeaderGradient), stops);
    QCOMPARE(Utils::globalTheme()->gradient(Utils::Theme::DetailsWidgetHeaderGradient), stops);
    QVERIFY(Utils::globalTheme()->flag(Utils::Theme::DrawTargetSelectorBottom));
    QCOMPARE(Utils::globalTheme()->filePath(), m_userThemeFile);
}

// The editor of a read-only theme may hold changes; apply installs the file.
void tst_ThemeSettingsWidget::applyReadOnlyIgnoresEditorModel()
{
    ThemeSettingsWidget widget;
    comboBox(widget)->setCurrentIndex(rowOf(comboBox(widget), "dark"));
    ThemeSettingsTableModel *model = editorModel(widget);
    QCOMPARE(model->index(120, 0).data().toString(), QString("DrawTargetSelectorBottom"));
    model->setData(model->index(120, 1), int(Qt::Checked), Qt::CheckStateRole);

    widget.apply();

    QCOMPARE(Utils::globalTheme()->id(), QString("dark"));
    // The shipped dark theme has this flag off. If the edits had been used, it would be on.
    QVERIFY(!Utils::globalTheme()->flag(Utils::Theme::DrawTargetSelectorBottom));
}

void tst_ThemeSettingsWidget::copy_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("sourceFile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("copies");

    QTest::newRow("built-in-twice") << "default" << ":/themes/default.orbelintheme" << "Mine"
                                    << QStringList({"default_copy", "default_copy2"});
    // The id keeps its inner dot: my.theme.orbelintheme is copied to my.theme_copy.
    QTest::newRow("last-extension-only") << "My Dark" << QString() << "Mine"
                                         << QStringList({"my.theme_copy"});
    // An empty name is accepted for a copy, whereas renaming to an empty name changes nothing.
    QTest::newRow("empty-name") << "dark" << ":/themes/dark.orbelintheme" << ""
                                << QStringList({"dark_copy"});
}

void tst_ThemeSettingsWidget::copy()
{
    QFETCH(QString, source);
    QFETCH(QString, sourceFile);
    QFETCH(QString, name);
    QFETCH(QStringList, copies);
    if (sourceFile.isEmpty())
        sourceFile = m_userThemeFile;

    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    for (const QString &id : qAsConst(copies)) {
        // The source is chosen anew on each pass, because the page selects the new copy
        // afterwards. Otherwise the second pass would copy the copy.
        box->setCurrentIndex(rowOf(box, source));
        // Set up before the click. The dialog need not be answered by the time click() returns, so
        // the checks below wait for it.
        const auto seen = TestLib::answerNextInputDialog(name);
        click(widget, "copyButton");
        QTRY_VERIFY(seen->shown);
        QCOMPARE(seen->windowTitle, QString("Copy Theme"));
        QCOMPARE(seen->labelText, QString("Theme name:"));
        QCOMPARE(seen->textValue, QString());

        const QString copyFile = m_userThemes + '/' + id + ".orbelintheme";
        // The first copy gets "_copy" after the id, and the next gets "_copy2" because the first
        // name is taken.
        QTRY_VERIFY(QFileInfo::exists(copyFile));
        QCOMPARE(box->currentText(), name);
        // A copy of a read-only theme is writable and can be deleted.
        QVERIFY(widget.findChild<QPushButton *>("deleteButton")->isEnabled());
        QCOMPARE(QSettings(copyFile, QSettings::IniFormat).value("ThemeName").toString(), name);
        const auto copied = readTheme(copyFile);
        const auto original = readTheme(sourceFile);
        // Compared with the original file, because the copy must keep the gradients as well as the
        // colours.
        QCOMPARE(copied->gradient(Utils::Theme::DetailsWidgetHeaderGradient),
                 original->gradient(Utils::Theme::DetailsWidgetHeaderGradient));
        QCOMPARE(copied->color(Utils::Theme::TextColorNormal),
                 original->color(Utils::Theme::TextColorNormal));

        widget.apply();
        // The setting holds the id of the copy, not the name the user typed.
        QCOMPARE(m_settings->value("Core/OrbelinTheme").toString(), id);
    }
}

// A file name is outside text: a "%1" of its own is kept, not numbered.
void tst_ThemeSettingsWidget::copyKeepsPercentSigns()
{
    QFile user(m_userThemes + QLatin1String("/50%1 grey.orbelintheme"));
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write(QByteArray(m_userThemeContents).replace("ThemeName=My Dark", "ThemeName=Grey"));
    user.close();

    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    for (const QString &id : {QString("50%1 grey_copy"), QString("50%1 grey_copy2")}) {
        // Both copies are named Grey as well. The original is listed before them and is found
        // first; otherwise the second pass would give a file ending in "_copy_copy".
        box->setCurrentIndex(rowOf(box, "Grey"));
        QCOMPARE(box->currentText(), QString("Grey"));
        const auto seen = TestLib::answerNextInputDialog("Grey");
        click(widget, "copyButton");
        QTRY_VERIFY(seen->shown);
        QTRY_VERIFY(QFileInfo::exists(m_userThemes + '/' + id + ".orbelintheme"));
    }
    // Lists the whole folder, so that a file under an unexpected name would show up too.
    QCOMPARE(QDir(m_userThemes).entryList(QDir::Files, QDir::Name),
             QStringList({"50%1 grey.orbelintheme", "50%1 grey_copy.orbelintheme",
                          "50%1 grey_copy2.orbelintheme", "my.theme.orbelintheme"}));
}

// A theme file too large to read is not copied, and apply then has nothing
// new to install or store.
void tst_ThemeSettingsWidget::copyOfUnreadableTheme()
{
    QFile big(m_userThemes + QLatin1String("/big.orbelintheme"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(m_userThemeContents);
    // The padding alone is as long as the limit, so the file is larger than allowed. It is an INI
    // comment, which leaves the size as the one thing wrong with the file.
    big.write("; " + QByteArray(Utils::Theme::maxFileSize, 'x') + '\n');
    big.close();

    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    // The name in the file cannot be read, so the theme is listed as "unnamed".
    box->setCurrentIndex(rowOf(box, "unnamed"));
    QCOMPARE(box->currentText(), QString("unnamed"));
    const auto seen = TestLib::answerNextInputDialog("Mine");
    click(widget, "copyButton");
    QTRY_VERIFY(seen->shown);
    QCOMPARE(QDir(m_userThemes).entryList(QDir::Files, QDir::Name),
             QStringList({"big.orbelintheme", "my.theme.orbelintheme"}));

    widget.apply();
    // Still the theme from init(): the unreadable theme replaces neither the installed one nor the
    // setting.
    QCOMPARE(Utils::globalTheme()->id(), QString("default"));
    QVERIFY(!m_settings->contains(QLatin1String("Core/OrbelinTheme")));
}

void tst_ThemeSettingsWidget::rename_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("accept");

    QTest::newRow("renamed") << "Renamed" << true;
    // Accepting an empty name has the same result as cancelling.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("cancelled") << "Renamed" << false;
}

void tst_ThemeSettingsWidget::rename()
{
    QFETCH(QString, newName);
    QFETCH(bool, accept);
    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    box->setCurrentIndex(rowOf(box, "My Dark"));

    const auto seen = TestLib::answerNextInputDialog(newName, accept);
    click(widget, "renameButton");
    // Checked without waiting: the rename dialog blocks, so it has been answered by the time
    // click() returns.
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Rename Theme"));
    QCOMPARE(seen->labelText, QString("Theme name:"));
    // The dialog starts with the current name, whereas the one for copying starts empty.
    QCOMPARE(seen->textValue, QString("My Dark"));

    if (!accept || newName.isEmpty()) {
        QFile user(m_userThemeFile);
        QVERIFY(user.open(QIODevice::ReadOnly));
        // A byte comparison shows that the file was not even rewritten with equal values.
        QCOMPARE(user.readAll(), m_userThemeContents);
        QCOMPARE(box->currentText(), QString("My Dark"));
        return;
    }
    QCOMPARE(box->currentText(), newName);
    QCOMPARE(editorModel(widget)->displayName(), newName);
    // The new name is saved at once and leaves no unsaved change in the editor.
    QVERIFY(!editorModel(widget)->hasChanges());
    const auto renamed = readTheme(m_userThemeFile);
    // Renaming rewrites the theme file, so the gradients have to survive it.
    QCOMPARE(renamed->gradient(Utils::Theme::DetailsWidgetHeaderGradient),
             readTheme(":/themes/dark.orbelintheme")
                 ->gradient(Utils::Theme::DetailsWidgetHeaderGradient));
}

void tst_ThemeSettingsWidget::deleteTheme_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("read-only") << "dark" << QString() << false;
    QTest::newRow("writable-deleted") << "My Dark" << "Delete" << true;
    QTest::newRow("writable-cancelled") << "My Dark" << "Cancel" << false;
}

void tst_ThemeSettingsWidget::deleteTheme()
{
    QFETCH(QString, chosen);
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    // The theme to be deleted is also the installed one, which is the harder case for the last
    // check.
    installTheme("my.theme", m_userThemeFile);
    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    box->setCurrentIndex(rowOf(box, chosen));
    const int count = box->count();

    // The read-only row expects no box. Its Cancel answer is there in case one appears anyway, so
    // that it does not stay open.
    const auto seen = TestLib::pressOnNextModalBox({answer.isEmpty() ? "Cancel" : answer}, 300);
    click(widget, "deleteButton");
    if (answer.isEmpty()) {
        // The button is disabled; the prompt itself refuses a read-only theme too.
        QVERIFY(!widget.findChild<QPushButton *>("deleteButton")->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(&widget, "confirmDeleteTheme"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
    // The confirmation opens without blocking, so its absence can be judged only after the event
    // loop has run for a while.
    QTest::qWait(answer.isEmpty() ? 400 : 0);
    QTRY_COMPARE(seen->shown, !answer.isEmpty());
    if (seen->shown) {
        QCOMPARE(seen->windowTitle, QString("Delete Theme"));
        QCOMPARE(seen->text, QString("Are you sure you want to delete the theme \"My Dark\" "
                                     "permanently?"));
        // Plain text shows a theme name with markup in it literally.
        QCOMPARE(seen->textFormat, Qt::PlainText);
    }
    QTRY_COMPARE(QFileInfo::exists(m_userThemeFile), !deleted);
    QCOMPARE(box->count(), deleted ? count - 1 : count);
    QCOMPARE(rowOf(box, "My Dark") == -1, deleted);
    // After a deletion another theme is selected, so the page is not left without a choice.
    QVERIFY(box->currentIndex() != -1);
    // The applied theme and its setting stay.
    QCOMPARE(Utils::globalTheme()->id(), QString("my.theme"));
}

void tst_ThemeSettingsWidget::deleteFails()
{
    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    box->setCurrentIndex(rowOf(box, "My Dark"));
    // A folder in the file's place cannot be removed as a file, not even by root.
    QVERIFY(QFile::remove(m_userThemeFile));
    // The sub-folder also keeps the folder from being empty.
    QVERIFY(QDir().mkpath(m_userThemeFile + "/inside"));

    // The confirmation does not block; the warning does.
    click(widget, "deleteButton");
    // Reachable at once, since click() returns while the box is still open.
    auto confirm = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(confirm);
    // Set up after the confirmation has been found, so that the next modal box it can meet is the
    // warning.
    const auto warning = TestLib::pressOnNextModalBox({"OK"});
    const QList<QAbstractButton *> buttons = confirm->buttons();
    const auto deleteButton = std::find_if(buttons.cbegin(), buttons.cend(),
                                           [](QAbstractButton *b) { return b->text() == "Delete"; });
    QVERIFY(deleteButton != buttons.cend());
    // Clicked from an event, as in the program: a click outside any event
    // loop lets the warning's loop delete the closing box under its own
    // signal.
    QTimer::singleShot(0, *deleteButton, &QAbstractButton::click);
    QTRY_VERIFY(warning->shown);
    QCOMPARE(warning->windowTitle, QString("Delete Theme"));
    QVERIFY2(warning->text.startsWith("The theme file"), qPrintable(warning->text));
    QCOMPARE(warning->textFormat, Qt::PlainText);
    // After the failure the folder is still there, and the theme stays listed and selected.
    QVERIFY(QFileInfo(m_userThemeFile).isDir());
    QCOMPARE(box->currentText(), QString("My Dark"));
}

void tst_ThemeSettingsWidget::switchAsksToSave_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");

    QTest::newRow("save") << "Save" << true;
    QTest::newRow("discard") << "Discard" << false;
}

void tst_ThemeSettingsWidget::switchAsksToSave()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    box->setCurrentIndex(rowOf(box, "My Dark"));
    // Leaves an unsaved edit in a writable theme, which makes the page ask before it switches.
    editorModel(widget)->setData(editorModel(widget)->index(120, 1), int(Qt::Checked));

    const auto seen = TestLib::pressOnNextModalBox({answer});
    box->setCurrentIndex(rowOf(box, "dark"));
    // The question blocks inside setCurrentIndex(), so it has been answered by now.
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Theme Changed"));
    QCOMPARE(seen->text,
             QString("The theme \"My Dark\" was modified, do you want to save the changes?"));
    QCOMPARE(seen->textFormat, Qt::PlainText);
    // The switch goes ahead with either answer; they differ in what happens to the file.
    QCOMPARE(box->currentText(), QString("dark"));
    const auto saved = readTheme(m_userThemeFile);
    QCOMPARE(saved->flag(Utils::Theme::DrawTargetSelectorBottom), written);
    // Saving on a switch has to keep the gradients, just as apply() does.
    QCOMPARE(saved->gradient(Utils::Theme::DetailsWidgetHeaderGradient).isEmpty(), false);
}

void tst_ThemeSettingsWidget::changePromptDefaultsToSave()
{
    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    box->setCurrentIndex(rowOf(box, "My Dark"));
    editorModel(widget)->setData(editorModel(widget)->index(120, 1), int(Qt::Checked));

    QString defaultButton;
    QMessageBox::ButtonRole discardRole = QMessageBox::InvalidRole;
    bool shown = false;
    // The lambda may capture locals by reference because the dialog runs inside the
    // setCurrentIndex() call below, while they are still alive.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        shown = true;
        auto messageBox = qobject_cast<QMessageBox *>(dialog);
        QAbstractButton *discard = nullptr;
        for (QAbstractButton *button : messageBox ? messageBox->buttons() : QList<QAbstractButton *>()) {
            if (button->text() == "Discard")
                discard = button;
        }
        // Without a Discard button the dialog is rejected, so that a changed prompt makes the test
        // fail instead of blocking it.
        if (!discard) {
            dialog->reject();
            return;
        }
        // Text and role are copied out while the box exists, as it may be gone once it has been
        // answered.
        if (messageBox->defaultButton())
            defaultButton = messageBox->defaultButton()->text();
        discardRole = messageBox->buttonRole(discard);
        discard->click();
    });
    box->setCurrentIndex(rowOf(box, "dark"));
    QVERIFY(shown);
    // Button texts can contain an ampersand that marks the shortcut letter, so it is removed
    // before comparing.
    QCOMPARE(defaultButton.remove('&'), QString("Save"));
    QCOMPARE(discardRole, QMessageBox::DestructiveRole);
}

// Edits kept by Discard are not offered again when the list is rebuilt.
void tst_ThemeSettingsWidget::refreshAsksNothing()
{
    ThemeSettingsWidget widget;
    QComboBox *box = comboBox(widget);
    box->setCurrentIndex(rowOf(box, "My Dark"));
    editorModel(widget)->setData(editorModel(widget)->index(120, 1), int(Qt::Checked));

    // The third answer is a spare. If rebuilding the list asked again, that question would be
    // answered and its title recorded, so the test would fail on the titles instead of hanging.
    TestLib::DialogAnswerer answerer({"Discard", "OK", "Discard"});
    click(widget, "renameButton");
    // Exactly two dialogs: the question about the edits, then the rename dialog, accepted with its
    // name unchanged.
    QCOMPARE(answerer.titles, QStringList({"Theme Changed", "Rename Theme"}));
    QCOMPARE(box->currentText(), QString("My Dark"));
}

// Widgets need a full QApplication, which this macro creates before it runs the test object.
QTEST_MAIN(tst_ThemeSettingsWidget)

#include "tst_themesettingswidget.moc"
