/*
 * Checks that the behavior settings page moves values correctly between the store, its own copies
 * and its controls. A test fills the store through settings(), builds a page with makePage(),
 * edits controls found by object name, then calls apply() or finish() and compares page values,
 * signal counts and stored keys. The store must be filled before makePage(), because the page is
 * expected to hold the stored values once built. The last tests leave the page aside and drive a
 * bare BehaviorSettingsWidget or the function that builds the list of encodings.
 */
#include <texteditor/behaviorsettings.h>
#include <texteditor/behaviorsettingspage.h>
#include <texteditor/behaviorsettingswidget.h>
#include <texteditor/codestylepool.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/icodestylepreferences.h>
#include <texteditor/storagesettings.h>
#include <texteditor/typingsettings.h>

#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

using Change = std::function<void(QWidget *page)>;
// Test data columns and signal arguments travel as QVariant, which needs these declarations:
// Change for the "change" column, the codec pointer for the argument of textCodecChanged.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(QTextCodec *)

template <typename W>
static W *control(QWidget *widget, const char *name)
{
    // The search covers the whole tree below the widget and matches object name and type together,
    // so renaming a control or changing its class makes it fail. The warning names the control, as
    // callers use the result without checking it.
    auto child = widget->findChild<W *>(QLatin1String(name));
    if (!child)
        qWarning("no control %s", name);
    return child;
}

// Toggles as a user would. click() has no effect on a disabled button, while setChecked() would
// still change it, and loadSignals() relies on that difference.
static void click(QWidget *widget, const char *name)
{
    control<QCheckBox>(widget, name)->click();
}

// A codec only this test knows, registered on construction.
class NamedCodec : public QTextCodec
{
public:
    // The base constructor does the registering, so an instance made with plain new can be found
    // afterwards by the name and number given here.
    NamedCodec(const QByteArray &name, int mib) : m_name(name), m_mib(mib) {}
    QByteArray name() const override { return m_name; }
    int mibEnum() const override { return m_mib; }

protected:
    // Both conversions exist because the base declares them pure virtual. One byte maps to one
    // character, so no state has to be carried between calls and the state argument is ignored.
    QString convertToUnicode(const char *in, int length, ConverterState *) const override
    {
        return QString::fromLatin1(in, length);
    }
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *) const override
    {
        return QString(in, length).toLatin1();
    }

private:
    QByteArray m_name;
    int m_mib;
};

// Qt Test runs the private slots in the order declared and calls init() and cleanup() around each
// data row, so a row starts with an empty store. The plugin manager lives for the whole run, the
// directory for one row.
class tst_BehaviorSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsStoredValues();
    void applyWithoutWidgetDoesNothing();
    void unchangedApplyWritesOnlyEncoding_data();
    void unchangedApplyWritesOnlyEncoding();
    void bomOnlyChange();
    void applyWritesWhatChanged_data();
    void applyWritesWhatChanged();
    void sameWidgetUntilFinish();
    void defaultEncodingShownAndSaved_data();
    void defaultEncodingShownAndSaved();
    void delegateCopiedBothWays();

    void loadSignals();
    void cleanWhitespaceKeepsDependents();
    void encodingEntries_data();
    void encodingEntries();
    void encodingBox();

private:
    std::unique_ptr<BehaviorSettingsPage> makePage();
    // init() installs a new settings object for each row, so fetch the pointer through this method
    // instead of keeping it.
    QSettings *settings() const { return PluginManager::settings(); }

    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_BehaviorSettingsPage::initTestCase()
{
    // Redirects the standard locations to test directories before the plugin manager exists, so
    // that a run does not touch the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy can record an argument only if its type is registered at run time. Without these
    // calls the spies could not hand back the settings structures that the tests compare.
    qRegisterMetaType<TypingSettings>();
    qRegisterMetaType<StorageSettings>();
    qRegisterMetaType<BehaviorSettings>();
    qRegisterMetaType<ExtraEncodingSettings>();
    qRegisterMetaType<QTextCodec *>();
    m_pluginManager.reset(new PluginManager);
    // Registered with and owned by Qt, found by number but not listed as
    // available: the platform's list may lack negative numbers and "System".
    new NamedCodec("Test-Minus5", -5);
    new NamedCodec("Test-Minus77", -77);
    // The name equals the label of the entry for the locale's codec. The "system-codec-listed" row
    // uses this to see that a listed codec of that name takes the place of the separate entry.
    new NamedCodec("System", -4242);
}

void tst_BehaviorSettingsPage::init()
{
    // A new directory means a new, empty INI file. Tests such as applyWithoutWidgetDoesNothing()
    // compare the complete key list, so one key left over from an earlier test would fail them.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_BehaviorSettingsPage::cleanup()
{
    m_dir.reset();
}

// The prefix "text" is what the tests see at the start of the group names, as in
// "textTypingSettings/AutoIndent". The byte order mark and default encoding keys carry no prefix
// and stay under "EditorManager" and "General".
std::unique_ptr<BehaviorSettingsPage> tst_BehaviorSettingsPage::makePage()
{
    BehaviorPageParameters parameters;
    parameters.id = "B.BehaviourSettings";
    parameters.displayName = "Behavior";
    parameters.settingsPrefix = "text";
    return std::make_unique<BehaviorSettingsPage>(parameters);
}

// Follows stored values to two places, the page's own copies and then the controls of its widget.
// The tab size 3, for example, must show up in codeStyle() and in the spin box, and differs from
// the 8 that sameWidgetUntilFinish() sees with an empty store.
void tst_BehaviorSettingsPage::loadsStoredValues()
{
    settings()->setValue("textTypingSettings/AutoIndent", false);
    settings()->setValue("textStorageSettings/addFinalNewLine", false);
    settings()->setValue("textBehaviorSettings/MouseHiding", false);
    settings()->setValue("EditorManager/Utf8BomBehavior", 2);
    settings()->setValue("textTabPreferences/TabSize", 3);
    settings()->setValue("General/DefaultFileEncoding", QByteArray("ISO-8859-1"));

    auto page = makePage();
    QCOMPARE(page->id(), Core::Id("B.BehaviourSettings"));
    QCOMPARE(page->displayName(), "Behavior");
    QCOMPARE(page->category(), Core::Id("C.TextEditor"));
    QVERIFY(!page->typingSettings().autoIndent);
    QVERIFY(!page->storageSettings().addFinalNewLine);
    QVERIFY(!page->behaviorSettings().mouseHiding);
    QCOMPARE(page->extraEncodingSettings().utf8BomBehavior, ExtraEncodingSettings::AlwaysDelete);
    QCOMPARE(page->codeStyle()->tabSettings().tabSize, 3);
    QCOMPARE(page->codeStyle()->id(), QByteArray("Global"));
    QCOMPARE(page->codeStyle()->displayName(), "Global");
    // The pool of a new page holds exactly the global style, which is also the one that
    // codeStyle() returns.
    QCOMPARE(page->codeStylePool()->codeStyles(), {page->codeStyle()});

    QWidget *widget = page->widget();
    QVERIFY(!control<QCheckBox>(widget, "autoIndent")->isChecked());
    QVERIFY(!control<QCheckBox>(widget, "addFinalNewLine")->isChecked());
    QVERIFY(!control<QCheckBox>(widget, "mouseHiding")->isChecked());
    QCOMPARE(control<QComboBox>(widget, "utf8BomBox")->currentIndex(), 2);
    QCOMPARE(control<QSpinBox>(widget, "tabSize")->value(), 3);
    auto behaviorWidget = control<BehaviorSettingsWidget>(widget, "behaviorWidget");
    QCOMPARE(behaviorWidget->selectedCodec()->name(), QByteArray("ISO-8859-1"));
    // The widget is never shown, so isVisible() would be false for the label in either case.
    // isHidden() tells whether the label itself was hidden.
    QVERIFY(!control<QLabel>(widget, "codingStyleWarning")->isHidden());
    page->finish();
}

// Covers apply() when there are no controls to read. Even the default encoding, which an apply
// with a widget writes without a change, must stay out of the store.
void tst_BehaviorSettingsPage::applyWithoutWidgetDoesNothing()
{
    auto page = makePage();
    QSignalSpy typing(page.get(), &BehaviorSettingsPage::typingSettingsChanged);
    QSignalSpy encoding(page.get(), &BehaviorSettingsPage::extraEncodingSettingsChanged);
    page->apply();
    QCOMPARE(settings()->allKeys(), QStringList());
    QCOMPARE(typing.count() + encoding.count(), 0);

    // Nor after the dialog dropped the widget behind the page's back.
    delete page->widget();
    // The page made that widget but did not delete it, so it has to notice that it is gone. A
    // plain pointer kept from the first call would dangle here.
    page->apply();
    QCOMPARE(settings()->allKeys(), QStringList());
}

// The keys and values of a row go into the store before the page is made. Both rows must lead to
// the same three combo box positions, since out-of-range numbers count as the defaults.
void tst_BehaviorSettingsPage::unchangedApplyWritesOnlyEncoding_data()
{
    QTest::addColumn<QVariantMap>("store");

    QTest::newRow("empty-store") << QVariantMap();
    // Read as the defaults, they leave no combo box empty and nothing to apply.
    QTest::newRow("out-of-range-choices")
        << QVariantMap{{"textTypingSettings/SmartBackspaceBehavior", 7},
                       {"textTypingSettings/TabKeyBehavior", -1},
                       {"EditorManager/Utf8BomBehavior", 9}};
}

void tst_BehaviorSettingsPage::unchangedApplyWritesOnlyEncoding()
{
    QFETCH(QVariantMap, store);
    for (auto it = store.constBegin(); it != store.constEnd(); ++it)
        settings()->setValue(it.key(), it.value());

    auto page = makePage();
    // The spies are connected before widget() is called, so a signal sent by the page while it
    // builds and fills its controls would be counted as well.
    QSignalSpy typing(page.get(), &BehaviorSettingsPage::typingSettingsChanged);
    QSignalSpy storage(page.get(), &BehaviorSettingsPage::storageSettingsChanged);
    QSignalSpy behavior(page.get(), &BehaviorSettingsPage::behaviorSettingsChanged);
    QSignalSpy encoding(page.get(), &BehaviorSettingsPage::extraEncodingSettingsChanged);
    QWidget *widget = page->widget();
    // The index is compared with the enum value itself, so the items of these boxes must stay in
    // the order of their enums.
    QCOMPARE(control<QComboBox>(widget, "smartBackspaceBehavior")->currentIndex(),
             int(TypingSettings::BackspaceNone));
    QCOMPARE(control<QComboBox>(widget, "tabKeyBehavior")->currentIndex(),
             int(TypingSettings::TabNeverIndents));
    QCOMPARE(control<QComboBox>(widget, "utf8BomBox")->currentIndex(),
             int(ExtraEncodingSettings::KeepIfPresent));
    page->apply();

    // Both lists are sorted so that the comparison is about which keys exist. The appended
    // encoding key would otherwise sit at the end of the expected list.
    QStringList keys = settings()->allKeys();
    keys.sort();
    QStringList expectedKeys = store.keys();
    expectedKeys.append("General/DefaultFileEncoding");
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);
    // The odd numbers stay in the store as they were: 7, -1 and 9 are read as defaults but not
    // overwritten, because the page sees no difference to apply.
    for (auto it = store.constBegin(); it != store.constEnd(); ++it)
        QCOMPARE(settings()->value(it.key()).toInt(), it.value().toInt());
    // With nothing stored, UTF-8 is the encoding selected, and apply() writes it although the user
    // changed nothing.
    QCOMPARE(settings()->value("General/DefaultFileEncoding").toByteArray(), QByteArray("UTF-8"));
    QCOMPARE(typing.count() + storage.count() + behavior.count() + encoding.count(), 0);
    page->finish();
}

// The byte order mark choice shares its controls with the other settings but has its own signal
// and key. A change to it must leave the three other groups unannounced and unwritten.
void tst_BehaviorSettingsPage::bomOnlyChange()
{
    auto page = makePage();
    QSignalSpy typing(page.get(), &BehaviorSettingsPage::typingSettingsChanged);
    QSignalSpy storage(page.get(), &BehaviorSettingsPage::storageSettingsChanged);
    QSignalSpy behavior(page.get(), &BehaviorSettingsPage::behaviorSettingsChanged);
    QSignalSpy encoding(page.get(), &BehaviorSettingsPage::extraEncodingSettingsChanged);
    control<QComboBox>(page->widget(), "utf8BomBox")->setCurrentIndex(ExtraEncodingSettings::AddIfUtf8);
    page->apply();

    QCOMPARE(typing.count() + storage.count() + behavior.count(), 0);
    QCOMPARE(encoding.count(), 1);
    // The first at(0) picks the emission, the second its first argument. The signal must carry the
    // new value, not the one it replaces.
    QCOMPARE(encoding.at(0).at(0).value<ExtraEncodingSettings>().utf8BomBehavior,
             ExtraEncodingSettings::AddIfUtf8);
    QCOMPARE(page->extraEncodingSettings().utf8BomBehavior, ExtraEncodingSettings::AddIfUtf8);
    QStringList keys = settings()->allKeys();
    keys.sort();
    QCOMPARE(keys, QStringList({"EditorManager/Utf8BomBehavior", "General/DefaultFileEncoding"}));
    // AddIfUtf8 is stored as its number, 0, which is also its index in the box.
    QCOMPARE(settings()->value("EditorManager/Utf8BomBehavior").toInt(), 0);

    // Applied once, it is not announced again.
    page->apply();
    QCOMPARE(encoding.count(), 1);
    page->finish();
}

// Each row names one edit, the key group that may appear in the store and the signal that must
// fire. The edit is stored as a function because the widget it works on does not exist until the
// test has made its page.
void tst_BehaviorSettingsPage::applyWritesWhatChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("signal"); // index into the spies, -1: none

    // The stream operator takes the column type from its argument, so the lambda has to be wrapped
    // in Change; a bare lambda has a type of its own that fits no column.
    QTest::newRow("typing") << Change([](QWidget *w) { click(w, "autoIndent"); })
                            << "textTypingSettings/" << 0;
    QTest::newRow("storage") << Change([](QWidget *w) { click(w, "addFinalNewLine"); })
                             << "textStorageSettings/" << 1;
    QTest::newRow("behavior") << Change([](QWidget *w) { click(w, "camelCaseNavigation"); })
                              << "textBehaviorSettings/" << 2;
    QTest::newRow("tooltips-box")
        << Change([](QWidget *w) {
               control<QComboBox>(w, "constrainTooltipsBox")->setCurrentIndex(1);
           })
        << "textBehaviorSettings/" << 2;
    // The tab size belongs to the code style, not to one of the four settings structures, so none
    // of the four spied signals may fire.
    QTest::newRow("tab-size") << Change([](QWidget *w) {
                                     control<QSpinBox>(w, "tabSize")->setValue(2);
                                 })
                              << "textTabPreferences/" << -1;
}

void tst_BehaviorSettingsPage::applyWritesWhatChanged()
{
    QFETCH(Change, change);
    QFETCH(QString, group);
    QFETCH(int, signal);

    auto page = makePage();
    // QSignalSpy is a QObject and cannot be copied or moved, hence the pointers. The order of
    // insertion defines the numbers in the "signal" column: 0 typing, 1 storage, 2 behavior, 3
    // extra encoding.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    spies.emplace_back(new QSignalSpy(page.get(), &BehaviorSettingsPage::typingSettingsChanged));
    spies.emplace_back(new QSignalSpy(page.get(), &BehaviorSettingsPage::storageSettingsChanged));
    spies.emplace_back(new QSignalSpy(page.get(), &BehaviorSettingsPage::behaviorSettingsChanged));
    spies.emplace_back(new QSignalSpy(page.get(),
                                      &BehaviorSettingsPage::extraEncodingSettingsChanged));
    change(page->widget());
    page->apply();

    // With signal 2 the expected counts are 0, 0, 1, 0. With -1 no index matches, so all four must
    // be 0.
    for (int i = 0; i < int(spies.size()); ++i)
        QCOMPARE(spies[i]->count(), i == signal ? 1 : 0);
    const QStringList keys = settings()->allKeys();
    for (const QString &key : keys)
        QVERIFY2(key == "General/DefaultFileEncoding" || key.startsWith(group), qPrintable(key));
    // The encoding key alone makes one, so a second key proves that something from the expected
    // group was written.
    QVERIFY(keys.size() > 1);
    // The tab size row is the one without a signal, and 2 is the value it entered.
    if (signal < 0)
        QCOMPARE(page->codeStyle()->tabSettings().tabSize, 2);
    page->finish();

    // Read back, a new page has the change.
    auto reloaded = makePage();
    QCOMPARE(reloaded->typingSettings(), page->typingSettings());
    QCOMPARE(reloaded->storageSettings(), page->storageSettings());
    QCOMPARE(reloaded->behaviorSettings(), page->behaviorSettings());
    QCOMPARE(reloaded->codeStyle()->tabSettings(), page->codeStyle()->tabSettings());
}

// Shows that the widget is kept between calls to widget(), and that finish() without apply()
// throws away what was entered in it.
void tst_BehaviorSettingsPage::sameWidgetUntilFinish()
{
    auto page = makePage();
    // QPointer turns null when its object is destroyed. This lets the test see below that finish()
    // deletes the widget at once, not on a later pass of the event loop.
    QPointer<QWidget> widget = page->widget();
    QCOMPARE(page->widget(), widget.data());
    control<QComboBox>(widget, "utf8BomBox")->setCurrentIndex(0);
    control<QSpinBox>(widget, "tabSize")->setValue(5);

    // Cancel: the edits are dropped, the stored values come back.
    page->finish();
    QVERIFY(!widget);
    QWidget *again = page->widget();
    QCOMPARE(control<QComboBox>(again, "utf8BomBox")->currentIndex(),
             int(ExtraEncodingSettings::KeepIfPresent));
    QCOMPARE(control<QSpinBox>(again, "tabSize")->value(), 8);
    // Applying the reopened widget must not bring the dropped edits back: the tab size stays 8
    // instead of 5, and no byte order mark key appears.
    page->apply();
    QCOMPARE(page->codeStyle()->tabSettings().tabSize, 8);
    QVERIFY(!settings()->contains("EditorManager/Utf8BomBehavior"));
    page->finish();
}

void tst_BehaviorSettingsPage::defaultEncodingShownAndSaved_data()
{
    QTest::addColumn<QByteArray>("stored");

    // Neither is the first item nor the fallback, so only a selection shows them.
    QTest::newRow("utf-16") << QByteArray("UTF-16");
    QTest::newRow("utf-32be") << QByteArray("UTF-32BE");
}

void tst_BehaviorSettingsPage::defaultEncodingShownAndSaved()
{
    QFETCH(QByteArray, stored);
    settings()->setValue("General/DefaultFileEncoding", stored);

    auto page = makePage();
    auto behaviorWidget = control<BehaviorSettingsWidget>(page->widget(), "behaviorWidget");
    QCOMPARE(behaviorWidget->selectedCodec()->name(), stored);
    // Removing the key first proves that the value found afterwards was written by apply() from
    // the selection, and is not the one stored at the start.
    settings()->remove("General/DefaultFileEncoding");
    page->apply();
    QCOMPARE(settings()->value("General/DefaultFileEncoding").toByteArray(), stored);
    page->finish();
}

// Walks a code style delegate through the page in both directions: global style to the page's
// copy, the copy back to null, and the copy to the global style and the store.
void tst_BehaviorSettingsPage::delegateCopiedBothWays()
{
    auto page = makePage();
    // The page is the parent, so this style is destroyed with it and needs no cleanup. Its id is
    // what the store holds in the end, so it is set before the style is used.
    auto other = new SimpleCodeStylePreferences(page.get());
    other->setId("Other");
    page->codeStylePool()->addCodeStyle(other);
    page->codeStyle()->setCurrentDelegate(other);

    // The page's working copy starts from the global delegate...
    QWidget *widget = page->widget();
    // Looks by type alone and takes the first match, which is the working copy that belongs to the
    // widget.
    auto pageStyle = widget->findChild<ICodeStylePreferences *>();
    QVERIFY(pageStyle);
    QCOMPARE(pageStyle->currentDelegate(), other);
    page->apply();
    QCOMPARE(page->codeStyle()->currentDelegate(), other);

    // ...and a delegate chosen on the page reaches the global style and the store.
    pageStyle->setCurrentDelegate(nullptr);
    page->apply();
    QCOMPARE(page->codeStyle()->currentDelegate(), nullptr);
    page->finish();
    page->codeStyle()->setCurrentDelegate(nullptr);
    // finish() destroyed the earlier widget and the working copy with it, so both have to be
    // fetched again before the delegate is set.
    widget = page->widget();
    pageStyle = widget->findChild<ICodeStylePreferences *>();
    pageStyle->setCurrentDelegate(other);
    page->apply();
    QCOMPARE(page->codeStyle()->currentDelegate(), other);
    QCOMPARE(settings()->value("textTabPreferences/CurrentPreferences").toByteArray(),
             QByteArray("Other"));
    page->finish();
}

// Uses the widget without a page to pin down when it emits. Loading a value that moves a combo box
// is announced, while loading one that only changes check boxes is not; a click on a check box is.
void tst_BehaviorSettingsPage::loadSignals()
{
    BehaviorSettingsWidget widget;
    QSignalSpy typing(&widget, &BehaviorSettingsWidget::typingSettingsChanged);
    QSignalSpy storage(&widget, &BehaviorSettingsWidget::storageSettingsChanged);
    QSignalSpy behavior(&widget, &BehaviorSettingsWidget::behaviorSettingsChanged);

    TypingSettings typingSettings;
    typingSettings.tabKeyBehavior = TypingSettings::TabAlwaysIndents;
    widget.loadTypingSettings(typingSettings);
    // Loading may move more than one control, so the number of signals is left open. What counts
    // is that the last one carries the complete loaded settings.
    QVERIFY(typing.count() >= 1);
    QCOMPARE(typing.last().at(0).value<TypingSettings>(), typingSettings);

    StorageSettings storageSettings;
    // Besides checking the silent load, this leaves the dependent boxes disabled, which the click
    // on "inEntireDocument" further down depends on.
    storageSettings.cleanWhitespace = false;
    storageSettings.addFinalNewLine = false;
    widget.loadStorageSettings(storageSettings);
    QCOMPARE(storage.count(), 0);

    BehaviorSettings behaviorSettings;
    behaviorSettings.mouseHiding = false;
    widget.loadBehaviorSettings(behaviorSettings);
    QCOMPARE(behavior.count(), 0);
    auto tooltipsBox = control<QComboBox>(&widget, "constrainTooltipsBox");
    QCOMPARE(tooltipsBox->toolTip(),
             "Displays context-sensitive help or type information on mouseover.");
    behaviorSettings.constrainTooltips = true;
    widget.loadBehaviorSettings(behaviorSettings);
    // The mouse setting was loaded before and is unchanged, so the one signal comes from the
    // tooltip box, and it carries the whole structure.
    QCOMPARE(behavior.count(), 1);
    QCOMPARE(behavior.at(0).at(0).value<BehaviorSettings>(), behaviorSettings);
    QCOMPARE(tooltipsBox->currentText(), "On Shift+Mouseover");
    QCOMPARE(tooltipsBox->toolTip(),
             "Displays context-sensitive help or type information on Shift+Mouseover.");

    click(&widget, "mouseNavigation");
    QCOMPARE(behavior.count(), 2);
    QVERIFY(!behavior.last().at(0).value<BehaviorSettings>().mouseNavigation);
    click(&widget, "inEntireDocument"); // disabled: the click does nothing
    QCOMPARE(storage.count(), 0);
    click(&widget, "cleanWhitespace");
    QCOMPARE(storage.count(), 1);
    QVERIFY(storage.last().at(0).value<StorageSettings>().cleanWhitespace);

    QSignalSpy encoding(&widget, &BehaviorSettingsWidget::extraEncodingSettingsChanged);
    ExtraEncodingSettings encodingSettings;
    encodingSettings.utf8BomBehavior = ExtraEncodingSettings::AlwaysDelete;
    widget.loadExtraEncodingSettings(encodingSettings);
    QCOMPARE(encoding.count(), 1);
    QCOMPARE(encoding.at(0).at(0).value<ExtraEncodingSettings>(), encodingSettings);
}

// Turning whitespace cleaning off disables the dependent boxes but must keep their check marks, on
// the page and in the store, so that turning it on again restores the choice.
void tst_BehaviorSettingsPage::cleanWhitespaceKeepsDependents()
{
    auto page = makePage();
    QWidget *widget = page->widget();
    auto inEntireDocument = control<QCheckBox>(widget, "inEntireDocument");
    auto cleanIndentation = control<QCheckBox>(widget, "cleanIndentation");
    QVERIFY(inEntireDocument->isEnabled());
    QVERIFY(cleanIndentation->isEnabled());
    // Both boxes are first moved away from their initial state. Resetting them to the defaults
    // could then not be mistaken for keeping them.
    inEntireDocument->click();
    QVERIFY(inEntireDocument->isChecked());
    cleanIndentation->click();
    QVERIFY(!cleanIndentation->isChecked());

    click(widget, "cleanWhitespace");
    QVERIFY(!inEntireDocument->isEnabled());
    QVERIFY(!cleanIndentation->isEnabled());
    QVERIFY(inEntireDocument->isChecked());
    QVERIFY(!cleanIndentation->isChecked());

    page->apply();
    QVERIFY(!page->storageSettings().cleanWhitespace);
    QVERIFY(page->storageSettings().inEntireDocument);
    QVERIFY(!page->storageSettings().cleanIndentation);
    QCOMPARE(settings()->value("textStorageSettings/inEntireDocument").toBool(), true);
    QCOMPARE(settings()->value("textStorageSettings/cleanIndentation").toBool(), false);
    page->finish();
}

// The item text of a platform codec: its name and aliases.
static QString codecText(QTextCodec *codec)
{
    // The name has to come first, as encodingEntries() gets it back by cutting the text at the
    // first " / ".
    QString text = QString::fromLatin1(codec->name());
    for (const QByteArray &alias : codec->aliases())
        text += " / " + QString::fromLatin1(alias);
    return text;
}

// Non-negative numbers come first in ascending order, then the negative ones, also ascending. The
// numbers -5, 106, -77, 4 thus give 4, 106, -77, -5, with the "System" entry for the locale's
// codec in front of them.
void tst_BehaviorSettingsPage::encodingEntries_data()
{
    QTest::addColumn<QList<int>>("mibs");
    QTest::addColumn<QStringList>("expected");

    const QString latin1 = codecText(QTextCodec::codecForName("ISO-8859-1"));
    const QString utf8 = codecText(QTextCodec::codecForName("UTF-8"));
    // The expected texts exercise the joining of aliases only if the codec has some, so this is
    // checked before the rows are built.
    QVERIFY(latin1.contains(" / "));
    QTest::newRow("rotated") << QList<int>{-5, 106, -77, 4}
                             << QStringList{"System", latin1, utf8, "Test-Minus77", "Test-Minus5"};
    QTest::newRow("non-negative-only") << QList<int>{106, 4} << QStringList{"System", latin1, utf8};
    QTest::newRow("negative-only") << QList<int>{-5, -77}
                                   << QStringList{"System", "Test-Minus77", "Test-Minus5"};
    // Whether a codec with number 0 exists depends on the platform, and codecForMib() returns null
    // if not, so the row is added only where it can be tested. Zero must sort with the
    // non-negative numbers, ahead of -5.
    if (QTextCodec *zero = QTextCodec::codecForMib(0)) {
        QTest::newRow("zero-is-non-negative") << QList<int>{-5, 0}
                                              << QStringList{"System", codecText(zero),
                                                             "Test-Minus5"};
    }
    QTest::newRow("system-codec-listed") << QList<int>{-4242, 106} << QStringList{utf8, "System"};
    QTest::newRow("unknown-number-skipped") << QList<int>{999999, 4}
                                            << QStringList{"System", latin1};
}

void tst_BehaviorSettingsPage::encodingEntries()
{
    QFETCH(QList<int>, mibs);
    QFETCH(QStringList, expected);

    const QList<Internal::EncodingEntry> entries = Internal::encodingEntries(mibs);
    QStringList texts;
    for (const Internal::EncodingEntry &entry : entries) {
        texts << entry.text;
        // "System" means the locale's codec unless the row lists the test codec of that name. In
        // the other cases the codec is looked up by the name in front of the first " / ".
        QCOMPARE(entry.codec, entry.text == "System" && !mibs.contains(-4242)
                                  ? QTextCodec::codecForLocale()
                                  : QTextCodec::codecForName(entry.text.section(" / ", 0, 0)
                                                                 .toLatin1()));
    }
    QCOMPARE(texts, expected);
}

void tst_BehaviorSettingsPage::encodingBox()
{
    BehaviorSettingsWidget widget;
    auto box = control<QComboBox>(&widget, "encodingBox");
    // Built from the same numbers as the box is expected to use, so entry i and item i can be
    // compared directly, including their order.
    const QList<Internal::EncodingEntry> entries =
        Internal::encodingEntries(QTextCodec::availableMibs());
    QCOMPARE(box->count(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(box->itemText(i), entries.at(i).text);
        box->setCurrentIndex(i);
        QCOMPARE(widget.selectedCodec(), entries.at(i).codec);
    }

    // Created after the loop, whose selections would otherwise be counted. The loop left the last
    // entry selected, so choosing another one has to emit exactly once.
    QSignalSpy spy(&widget, &BehaviorSettingsWidget::textCodecChanged);
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    widget.selectCodec(latin1);
    QCOMPARE(widget.selectedCodec(), latin1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QTextCodec *>(), latin1);

    // A codec that is not listed leaves the selection alone.
    widget.selectCodec(QTextCodec::codecForMib(-77));
    QCOMPARE(widget.selectedCodec(), latin1);
}

// Creates the QApplication that the widgets need. The include after it is required because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_BehaviorSettingsPage)

#include "tst_behaviorsettingspage.moc"
