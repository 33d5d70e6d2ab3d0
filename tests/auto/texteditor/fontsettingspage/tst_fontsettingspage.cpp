/*
 * Drives the font settings page through its real form: the tests find widgets by object name,
 * operate them, answer the dialogs, and then look at the page's current value, the settings store
 * and the scheme files on disk. init gives each test an empty store in a new folder, and cleanup
 * takes both away. The page reads the store while it is being built, so a test writes its keys and
 * user schemes first and calls makePage afterwards. Some controls change the current value at
 * once, others not until apply, and the changed signal arrives through the event loop, so tests
 * must let events run before counting it.
 */
#include <texteditor/colorscheme.h>
#include <texteditor/fontsettings.h>
#include <texteditor/fontsettingspage.h>
#include <texteditor/texteditorsettings.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

// The tests hold their page in a local unique_ptr, so it is destroyed before cleanup takes the
// store and the folder away.
class tst_FontSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void legacyFormatsKeptInSchemeFile();
    void noSettingsUsesDescriptions();
    void schemeList();
    void sizeList_data();
    void sizeList();
    void copyScheme();
    void copyKeepsPercentSigns();
    void builtInSchemesLocked();
    void deleteUserScheme();
    void failedRemovalKeepsEntry();
    void noDeleteQuestionForBuiltIn();
    void finishRestoresStoredValue();
    void unchangedApplyWritesNothing();
    void changedArrivesNextTurn();
    void zoomStoredWithoutForm();
    void readValueCountsAsStored();
    void askToSaveOnSwitch_data();
    void askToSaveOnSwitch();
    void oneQuestionWhileCopying();
    void schemeNameShownAsPlainText();
    void editedSchemeSavedOnApply();

private:
    std::unique_ptr<FontSettingsPage> makePage() const
    {
        // Building the page already loads the value and may even write a scheme file, as
        // legacyFormatsKeptInSchemeFile shows. Keys set after this call are not part of what was
        // loaded.
        return std::make_unique<FontSettingsPage>(m_descriptions, "A.FontSettings");
    }
    // Asked for anew on every call, because init installs another store for each test.
    QSettings *settings() const { return PluginManager::settings(); }
    // Ends in a slash, so callers append the bare file name.
    QString stylesPath() const { return Core::ICore::userResourcePath() + "/styles/"; }
    // A user scheme of that name, with the formats of the dark scheme.
    QString writeUserScheme(const QString &file, const QString &name) const;
    template <typename T>
    static T *child(QWidget *widget, const char *name)
    {
        // The search covers nested children and gives null when no widget has that type and object
        // name. Callers use the result directly, so the names must match those in the form.
        return widget->findChild<T *>(QLatin1String(name));
    }
    static QStringList schemeNames(QComboBox *combo);

    // Created once in initTestCase and kept for the whole run; the stores are exchanged beneath
    // it.
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<QTemporaryDir> m_dir;
    FormatDescriptions m_descriptions;
};

void tst_FontSettingsPage::initTestCase()
{
    // Keeps the run away from the user's own folders and has to come before the first path is
    // asked for.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(styles);
    // Comes before init, which runs ahead of each test and installs its store through this
    // manager.
    m_manager.reset(new PluginManager);
    m_descriptions = TextEditorSettings::initialFormats();
    QVERIFY(QFileInfo::exists(Core::ICore::resourcePath() + "/styles/default.xml"));
    QVERIFY(QFileInfo::exists(Core::ICore::resourcePath() + "/styles/dark.xml"));
}

void tst_FontSettingsPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The ini file does not exist yet, so the store starts without keys. Tests that expect
    // allKeys() to be empty at the end rely on this.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_FontSettingsPage::cleanup()
{
    // Objects released with deleteLater are otherwise destroyed by a running event loop, and none
    // runs between here and the next test. Deleting them now lets them go while the store and
    // folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The store is taken away before the folder that holds its file.
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

// Returns the full path, or an empty string if the dark scheme cannot be loaded or the new file
// cannot be saved.
QString tst_FontSettingsPage::writeUserScheme(const QString &file, const QString &name) const
{
    ColorScheme scheme;
    if (!scheme.load(":/styles/dark.xml"))
        return QString();
    scheme.setDisplayName(name);
    // The styles folder does not exist at the start of a test. mkpath creates the missing parents
    // too and does no harm when the folder is there already.
    QDir().mkpath(stylesPath());
    const QString fileName = stylesPath() + file;
    return scheme.save(fileName, nullptr) ? fileName : QString();
}

QStringList tst_FontSettingsPage::schemeNames(QComboBox *combo)
{
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

void tst_FontSettingsPage::legacyFormatsKeptInSchemeFile()
{
    // An old-style key for a single format, with no scheme file named in the store.
    settings()->setValue("TextEditor/Keyword", "#ff0000;invalid;true;false");
    const QString first = stylesPath() + "customized.xml";
    {
        // Building the page is enough: it saves the formats as a scheme file and stores the path,
        // with no form and no apply. The inner block destroys this page before the second one is
        // built.
        auto page = makePage();
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(ColorScheme::readNameOfScheme(first), QString("Customized"));
        QCOMPARE(settings()->value("TextEditor/ColorScheme").toString(), first);
        QCOMPARE(page->currentFontSettings().colorSchemeFileName(), first);
        QCOMPARE(page->currentFontSettings().formatFor(C_KEYWORD).foreground(), QColor(Qt::red));
    }

    // The first file is taken: the next one gets a number.
    settings()->remove("TextEditor/ColorScheme");
    auto page = makePage();
    const QString second = stylesPath() + "customized2.xml";
    QVERIFY(QFileInfo::exists(second));
    QCOMPARE(settings()->value("TextEditor/ColorScheme").toString(), second);
    ColorScheme saved;
    // Reads the file itself, since the page's value would look right even if the bold flag had not
    // been written.
    QVERIFY(saved.load(second));
    QVERIFY(saved.formatFor(C_KEYWORD).bold());
}

void tst_FontSettingsPage::noSettingsUsesDescriptions()
{
    auto page = makePage();
    const FontSettings &value = page->currentFontSettings();
    // No scheme file stands behind the value; its formats come straight from the descriptions.
    QVERIFY(value.colorSchemeFileName().isEmpty());
    for (const FormatDescription &description : m_descriptions) {
        QCOMPARE(value.formatFor(description.id()).foreground(), description.foreground());
        QCOMPARE(value.formatFor(description.id()).background(), description.background());
        QCOMPARE(value.formatFor(description.id()).bold(), description.format().bold());
    }
    // Merely building the page must leave nothing behind, not even an empty folder.
    QVERIFY(!QFileInfo::exists(stylesPath()));
    QVERIFY(settings()->allKeys().isEmpty());
}

void tst_FontSettingsPage::schemeList()
{
    writeUserScheme("b.xml", "Beta");
    const QString alpha = writeUserScheme("A.xml", "Alpha");
    settings()->setValue("TextEditor/ColorScheme", alpha);

    auto page = makePage();
    QWidget *widget = page->widget();
    auto combo = child<QComboBox>(widget, "schemeComboBox");
    // The installation's default first although dark.xml sorts before it,
    // then the embedded schemes the installation has no copy of, in list
    // order, then the user's by name.
    QCOMPARE(schemeNames(combo),
             QStringList({"Default", "Dark", "Grayscale", "Inkpot", "IntelliJ IDEA", "Alpha",
                          "Beta"}));
    QCOMPARE(combo->currentText(), QString("Alpha"));
    QCOMPARE(page->currentFontSettings().colorSchemeFileName(), alpha);
    QCOMPARE(page->currentFontSettings().colorScheme().displayName(), QString("Alpha"));

    // Stored as the embedded scheme, that the installation's copy stands for.
    settings()->setValue("TextEditor/ColorScheme", ":/styles/dark.xml");
    // Destroys the first page, and its form with it, before the second reads the changed store.
    // The combo box pointer is dead from here on and has to be fetched again.
    page.reset();
    page = makePage();
    combo = child<QComboBox>(page->widget(), "schemeComboBox");
    // There is a single "Dark" entry, at row 1, and the value now names the installed file instead
    // of the embedded one.
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(page->currentFontSettings().colorSchemeFileName(),
             Core::ICore::resourcePath() + "/styles/dark.xml");
}

void tst_FontSettingsPage::sizeList_data()
{
    QTest::addColumn<int>("storedSize");

    QTest::newRow("listed-range") << 10;
    // Larger than any size the list is expected to offer, to reach the case in which no entry is
    // big enough.
    QTest::newRow("above-every-size") << 5000;
}

// The sizes come from the font database; only their properties are fixed.
void tst_FontSettingsPage::sizeList()
{
    QFETCH(int, storedSize);
    settings()->setValue("TextEditor/FontSize", storedSize);
    auto page = makePage();
    QWidget *widget = page->widget();
    auto sizes = child<QComboBox>(widget, "sizeComboBox");
    // The checks below use last() and at(), which need a list with entries.
    QVERIFY(sizes->count() > 0);
    QList<int> listed;
    for (int i = 0; i < sizes->count(); ++i)
        listed << sizes->itemText(i).toInt();
    QVERIFY(std::is_sorted(listed.cbegin(), listed.cend()));

    const int current = sizes->currentIndex();
    // The value takes on the size selected in the list, so a stored size that is not listed does
    // not survive opening the form.
    QCOMPARE(page->currentFontSettings().fontSize(), listed.value(current));
    // The selected row is the first one not below the stored size. With sizes 9, 10 and 12, a
    // stored 10 would select row 1 and a stored 11 row 2. If all are smaller, as with 5000, row 0
    // is selected.
    if (listed.last() < storedSize) {
        QCOMPARE(current, 0);
    } else {
        QVERIFY(listed.at(current) >= storedSize);
        // Row 0 has no predecessor to compare with. For other rows, the entry before must be too
        // small, which proves that this is the first fitting one.
        QVERIFY(current == 0 || listed.at(current - 1) < storedSize);
    }
    // Makes sure that the rows test what they are named for: 10 must lie within the listed sizes
    // and 5000 beyond them, whatever fonts the machine has.
    QCOMPARE(storedSize > listed.last(), storedSize == 5000);
}

void tst_FontSettingsPage::copyScheme()
{
    auto page = makePage();
    QWidget *widget = page->widget();
    auto combo = child<QComboBox>(widget, "schemeComboBox");
    const int dark = 1;
    QCOMPARE(combo->itemText(dark), QString("Dark"));

    // File names come from the copied scheme's file, not from the name typed in. Both rounds enter
    // "Night"; the second finds dark_copy.xml taken and gets the number 2.
    const QStringList expected = {"dark_copy.xml", "dark_copy2.xml"};
    for (const QString &file : expected) {
        // The first round leaves its copy selected, so the dark scheme has to be chosen again. Its
        // row stays 1 because user schemes are listed after the built-in ones.
        combo->setCurrentIndex(dark);
        // Set up before the click, so that the answer is ready when the dialog opens.
        auto seen = TestLib::answerNextInputDialog("Night");
        child<QPushButton>(widget, "copyButton")->click();
        QTRY_VERIFY(seen->shown);
        QCOMPARE(seen->windowTitle, QString("Copy Color Scheme"));
        QCOMPARE(seen->labelText, QString("Color scheme name:"));
        QCOMPARE(seen->textValue, QString("Dark (copy)"));

        const QString copy = stylesPath() + file;
        // The copy is made once the dialog has been accepted, which happens while events are
        // processed, so the file is waited for.
        QTRY_VERIFY(QFileInfo::exists(copy));
        QCOMPARE(ColorScheme::readNameOfScheme(copy), QString("Night"));
        QCOMPARE(page->currentFontSettings().colorSchemeFileName(), copy);
        QCOMPARE(combo->currentText(), QString("Night"));
        // The copy is selected below the built-in schemes and, unlike its source, can be edited
        // and deleted.
        QVERIFY(combo->currentIndex() > dark);
        QVERIFY(child<QPushButton>(widget, "deleteButton")->isEnabled());
        QVERIFY(child<QCheckBox>(widget, "boldCheckBox")->isEnabled());
    }
    // Five built-in schemes, as listed in schemeList, plus the two copies.
    QCOMPARE(combo->count(), 7);
    // Copying is no apply.
    QVERIFY(settings()->allKeys().isEmpty());
}

void tst_FontSettingsPage::builtInSchemesLocked()
{
    writeUserScheme("mine.xml", "Mine");
    auto page = makePage();
    QWidget *widget = page->widget();
    auto combo = child<QComboBox>(widget, "schemeComboBox");
    auto deleteButton = child<QPushButton>(widget, "deleteButton");
    auto bold = child<QCheckBox>(widget, "boldCheckBox");
    // User schemes come last in the list, and there is just one here.
    const int userRow = combo->count() - 1;
    for (int row = 0; row < combo->count(); ++row) {
        combo->setCurrentIndex(row);
        const QByteArray name = combo->currentText().toUtf8();
        // Deleting and editing are open for the user's scheme alone, while any scheme can be
        // copied.
        QCOMPARE(deleteButton->isEnabled(), row == userRow);
        QVERIFY2(bold->isEnabled() == (row == userRow), name.constData());
        QVERIFY(child<QPushButton>(widget, "copyButton")->isEnabled());
    }
}

void tst_FontSettingsPage::deleteUserScheme()
{
    // Two user schemes, so that one remains to move up when the other is deleted.
    const QString mine = writeUserScheme("mine.xml", "Mine");
    const QString yours = writeUserScheme("yours.xml", "Yours");
    settings()->setValue("TextEditor/ColorScheme", mine);
    auto page = makePage();
    QWidget *widget = page->widget();
    auto combo = child<QComboBox>(widget, "schemeComboBox");
    QCOMPARE(combo->currentText(), QString("Mine"));
    const int count = combo->count();

    // The refusal comes first: the file must still be there after Cancel, or the second half would
    // have nothing to delete.
    auto seen = TestLib::pressOnNextModalBox({"Cancel"});
    child<QPushButton>(widget, "deleteButton")->click();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Delete Color Scheme"));
    QCOMPARE(seen->text, QString("Are you sure you want to delete this color scheme permanently?"));
    QVERIFY(QFileInfo::exists(mine));

    // The helper answers one box, so it has to be set up again for the second question.
    seen = TestLib::pressOnNextModalBox({"Delete"});
    child<QPushButton>(widget, "deleteButton")->click();
    // Waits for the file to disappear, as the question is answered from the event loop. The
    // processEvents call below lets the page finish its list before it is checked.
    QTRY_VERIFY(!QFileInfo::exists(mine));
    QCoreApplication::processEvents();
    // Only the chosen scheme goes; the one moving into its row stays.
    QVERIFY(QFileInfo::exists(yours));
    QCOMPARE(combo->count(), count - 1);
    QCOMPARE(combo->currentText(), QString("Yours"));
    QCOMPARE(page->currentFontSettings().colorSchemeFileName(), yours);
}

void tst_FontSettingsPage::failedRemovalKeepsEntry()
{
    const QString mine = writeUserScheme("mine.xml", "Mine");
    writeUserScheme("yours.xml", "Yours");
    settings()->setValue("TextEditor/ColorScheme", mine);
    auto page = makePage();
    QWidget *widget = page->widget();
    auto combo = child<QComboBox>(widget, "schemeComboBox");
    const int count = combo->count();

    // Gone behind the page's back: the removal fails and the entry stays.
    QVERIFY(QFile::remove(mine));
    auto seen = TestLib::pressOnNextModalBox({"Delete"});
    child<QPushButton>(widget, "deleteButton")->click();
    QTRY_VERIFY(seen->shown);
    // Seeing the box does not mean that its answer has been handled, so pending events run before
    // the list is checked.
    QCoreApplication::processEvents();
    QCOMPARE(combo->count(), count);
    QCOMPARE(combo->currentText(), QString("Mine"));
}

void tst_FontSettingsPage::noDeleteQuestionForBuiltIn()
{
    auto page = makePage();
    QWidget *widget = page->widget();
    QVERIFY(!child<QPushButton>(widget, "deleteButton")->isEnabled());
    // A disabled button ignores clicks, so the slot is called by name to show that it refuses by
    // itself. The result of invokeMethod says just that the slot was found and called.
    QVERIFY(QMetaObject::invokeMethod(page.get(), "confirmDeleteColorScheme"));
    QVERIFY(widget->findChildren<QMessageBox *>().isEmpty());
}

void tst_FontSettingsPage::finishRestoresStoredValue()
{
    auto page = makePage();
    // Turns null when the widget is destroyed, which shows below that finish() deletes the form at
    // once and not on a later turn of the event loop.
    QPointer<QWidget> widget = page->widget();
    // Has to be a copy: currentFontSettings() gives access to the live value, which the edits
    // below change.
    const FontSettings stored = page->currentFontSettings();
    child<QSpinBox>(widget, "zoomSpinBox")->setValue(150);
    child<QCheckBox>(widget, "antialias")->click();
    // Row 4 is "IntelliJ IDEA". Zoom, antialiasing and the chosen scheme reach the current value
    // at once, before any apply, so finish() has something to take back.
    child<QComboBox>(widget, "schemeComboBox")->setCurrentIndex(4);
    QCOMPARE(page->currentFontSettings().fontZoom(), 150);
    QVERIFY(page->currentFontSettings().antialias() != stored.antialias());
    QVERIFY(page->currentFontSettings().colorSchemeFileName() != stored.colorSchemeFileName());

    page->finish();
    QVERIFY(!widget);
    QVERIFY(page->currentFontSettings() == stored);

    // A new form is built after finish() and must show the restored values, not the abandoned
    // ones.
    QWidget *again = page->widget();
    QCOMPARE(child<QSpinBox>(again, "zoomSpinBox")->value(), stored.fontZoom());
    QCOMPARE(child<QCheckBox>(again, "antialias")->isChecked(), stored.antialias());
    QCOMPARE(child<QComboBox>(again, "schemeComboBox")->currentIndex(), 0);
    QVERIFY(settings()->allKeys().isEmpty());
}

void tst_FontSettingsPage::unchangedApplyWritesNothing()
{
    auto page = makePage();
    int changes = 0;
    connect(page.get(), &FontSettingsPage::changed, [&changes] { ++changes; });
    // Called for its effect: apply does nothing without a form, so the test would prove nothing if
    // none were open.
    page->widget();
    page->apply();
    page->apply();
    // The signal is delivered through the event loop, so a count of zero means something only
    // after pending events have run.
    QCoreApplication::processEvents();
    QCOMPARE(changes, 0);
    QVERIFY(settings()->allKeys().isEmpty());
}

void tst_FontSettingsPage::changedArrivesNextTurn()
{
    auto page = makePage();
    QList<int> zooms;
    connect(page.get(), &FontSettingsPage::changed,
            [&zooms](const FontSettings &fs) { zooms << fs.fontZoom(); });
    QWidget *widget = page->widget();
    child<QSpinBox>(widget, "zoomSpinBox")->setValue(120);
    page->apply();
    QCOMPARE(settings()->value("TextEditor/FontZoom").toInt(), 120);
    // The store is written within apply, but the signal waits for the event loop, so listeners
    // have not been told at this point.
    QVERIFY(zooms.isEmpty());
    QTRY_COMPARE(zooms, QList<int>({120}));

    // The value now equals the stored one, so a second apply sends nothing and the list keeps its
    // single entry.
    page->apply();
    QCoreApplication::processEvents();
    QCOMPARE(zooms, QList<int>({120}));
}

void tst_FontSettingsPage::zoomStoredWithoutForm()
{
    auto page = makePage();
    int changes = 0;
    connect(page.get(), &FontSettingsPage::changed, [&changes] { ++changes; });
    // The accessor returns the page's own value, so this changes it directly, past any form.
    page->currentFontSettings().setFontZoom(110);
    // Without a form, apply leaves even a changed value alone.
    page->apply();
    QCoreApplication::processEvents();
    QVERIFY(settings()->allKeys().isEmpty());

    // This is the way to store such a change without a form. It writes the key at once, and the
    // signal follows on a later turn.
    page->storeIfChanged();
    QCOMPARE(settings()->value("TextEditor/FontZoom").toInt(), 110);
    QTRY_COMPARE(changes, 1);
}

void tst_FontSettingsPage::readValueCountsAsStored()
{
    settings()->setValue("TextEditor/FontSize", 17);
    settings()->setValue("TextEditor/ColorScheme",
                         Core::ICore::resourcePath() + "/styles/dark.xml");
    // Taken before the page is built, so that keys written while building it would be noticed as
    // well.
    const QStringList keys = settings()->allKeys();
    auto page = makePage();
    QCOMPARE(page->currentFontSettings().fontSize(), 17);
    int changes = 0;
    connect(page.get(), &FontSettingsPage::changed, [&changes] { ++changes; });

    // What was just read is what the store holds: nothing to write or announce.
    page->storeIfChanged();
    QCoreApplication::processEvents();
    QCOMPARE(settings()->allKeys(), keys);
    QCOMPARE(changes, 0);
}

void tst_FontSettingsPage::askToSaveOnSwitch_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");

    // The first column is the text of the button to press in the question.
    QTest::newRow("save") << "Save" << true;
    QTest::newRow("discard") << "Discard" << false;
}

void tst_FontSettingsPage::askToSaveOnSwitch()
{
    QFETCH(QString, answer);
    QFETCH(bool, saved);

    const QString mine = writeUserScheme("mine.xml", "Mine");
    settings()->setValue("TextEditor/ColorScheme", mine);
    auto page = makePage();
    QWidget *widget = page->widget();
    auto bold = child<QCheckBox>(widget, "boldCheckBox");
    // The starting state comes from the dark scheme, so the test remembers it and expects its
    // opposite after Save instead of a fixed value.
    const bool wasBold = bold->isChecked();
    bold->click();

    // Must exist before the switch: the question is asked inside setCurrentIndex, which returns
    // when it has been answered. That is why the recorded titles can be checked straight away.
    TestLib::DialogAnswerer answerer({answer});
    child<QComboBox>(widget, "schemeComboBox")->setCurrentIndex(0);
    QCOMPARE(answerer.titles, QStringList({"Color Scheme Changed"}));
    QCOMPARE(answerer.texts, QStringList({"The color scheme \"Mine\" was modified, "
                                          "do you want to save the changes?"}));
    // The page has moved on to another scheme, so whether the edit was kept can be seen only in
    // the file.
    ColorScheme onDisk;
    QVERIFY(onDisk.load(mine));
    QCOMPARE(onDisk.formatFor(C_TEXT).bold(), saved ? !wasBold : wasBold);
    // The switch goes ahead with either answer.
    QCOMPARE(page->currentFontSettings().colorSchemeFileName(),
             Core::ICore::resourcePath() + "/styles/default.xml");
}

// "%1" and "%0" in a scheme's file name are its own, not the copy's number.
void tst_FontSettingsPage::copyKeepsPercentSigns()
{
    // QString::arg would put the copy's number in place of a "%1" that belongs to the file name,
    // so such names must pass through unchanged.
    const QString mine = writeUserScheme("50%1 %0 grey.xml", "Grey");
    settings()->setValue("TextEditor/ColorScheme", mine);
    // Copying does not touch the stored key, so the second page starts from the same scheme, finds
    // the first copy on disk and has to add the number.
    for (const QString &file : {QString("50%1 %0 grey_copy.xml"), QString("50%1 %0 grey_copy2.xml")}) {
        auto page = makePage();
        page->widget();
        // Calls the slot directly with the new name and so skips the dialog that asks for it.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "copyColorScheme", Q_ARG(QString, "Copy")));
        QVERIFY2(QFileInfo::exists(stylesPath() + file), qPrintable(file));
        QCOMPARE(page->currentFontSettings().colorSchemeFileName(), stylesPath() + file);
    }
}

void tst_FontSettingsPage::oneQuestionWhileCopying()
{
    const QString mine = writeUserScheme("mine.xml", "Mine");
    settings()->setValue("TextEditor/ColorScheme", mine);
    auto page = makePage();
    QWidget *widget = page->widget();
    // Leaves an unsaved edit in the scheme that is about to be copied.
    child<QCheckBox>(widget, "italicCheckBox")->click();

    // One answer for one question. Selecting the new copy leaves the edited scheme, which is a
    // switch like any other, and the list of titles shows that it was asked about just once.
    TestLib::DialogAnswerer answerer({"Discard"});
    QVERIFY(QMetaObject::invokeMethod(page.get(), "copyColorScheme", Q_ARG(QString, "Other")));
    QCOMPARE(answerer.titles, QStringList({"Color Scheme Changed"}));
    // The copy carries the edit; the discarded original does not.
    ColorScheme copy;
    QVERIFY(copy.load(stylesPath() + "mine_copy.xml"));
    QVERIFY(copy.formatFor(C_TEXT).italic());
    ColorScheme original;
    QVERIFY(original.load(mine));
    QVERIFY(!original.formatFor(C_TEXT).italic());
    QCOMPARE(child<QComboBox>(widget, "schemeComboBox")->currentText(), QString("Other"));
}

// The name comes from a file in the user's folder: markup in it is shown, not run.
void tst_FontSettingsPage::schemeNameShownAsPlainText()
{
    // Tags, an entity and a letter outside ASCII: shown as rich text, the tags would vanish and
    // "&amp;" would turn into a bare ampersand.
    const QString name = QString::fromUtf8("<img src=\"x\"><b>Mein Schema \u00e4</b> &amp;");
    const QString mine = writeUserScheme("mine.xml", name);
    settings()->setValue("TextEditor/ColorScheme", mine);
    auto page = makePage();
    QWidget *widget = page->widget();
    auto combo = child<QComboBox>(widget, "schemeComboBox");
    // The name has come back unchanged from the scheme file, so any difference further down arises
    // in the message.
    QCOMPARE(combo->currentText(), name);
    // An edit is needed, as without one the switch below has nothing to ask about.
    child<QCheckBox>(widget, "boldCheckBox")->click();

    TestLib::DialogAnswerer answerer({"Discard"});
    combo->setCurrentIndex(0);
    QCOMPARE(answerer.texts, QStringList({"The color scheme \"" + name + "\" was modified, "
                                          "do you want to save the changes?"}));
    // The format has to be set explicitly. By default a message box guesses from the text, and
    // tags like these would make it choose rich text.
    QCOMPARE(answerer.textFormats, QList<Qt::TextFormat>({Qt::PlainText}));
}

void tst_FontSettingsPage::editedSchemeSavedOnApply()
{
    const QString mine = writeUserScheme("mine.xml", "Mine");
    settings()->setValue("TextEditor/ColorScheme", mine);
    auto page = makePage();
    int changes = 0;
    connect(page.get(), &FontSettingsPage::changed, [&changes] { ++changes; });
    QWidget *widget = page->widget();
    child<QCheckBox>(widget, "italicCheckBox")->click();
    // Unlike the zoom, an edit to a format stays in the form until apply, so the current value
    // does not have it yet.
    QVERIFY(!page->currentFontSettings().formatFor(C_TEXT).italic());

    // Takes the edit over into the value, saves it to the scheme file and stores the file's path,
    // all before returning and without a question.
    page->apply();
    QVERIFY(page->currentFontSettings().formatFor(C_TEXT).italic());
    ColorScheme onDisk;
    QVERIFY(onDisk.load(mine));
    QVERIFY(onDisk.formatFor(C_TEXT).italic());
    QCOMPARE(settings()->value("TextEditor/ColorScheme").toString(), mine);
    // Three things were written, but listeners hear of one change, on a later turn.
    QTRY_COMPARE(changes, 1);
}

// Starts the tests with a QApplication, which the page's widgets need, and the generated
// meta-object code follows the class it belongs to.
QTEST_MAIN(tst_FontSettingsPage)

#include "tst_fontsettingspage.moc"
