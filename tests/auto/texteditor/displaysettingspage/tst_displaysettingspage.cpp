/*
 * Tests a settings page for text display and margin values, from the stored keys to the controls
 * and back. createPage() builds the page and logs its two change signals in m_signals; a test then
 * edits controls found by object name, calls apply() and compares the page's current values, the
 * logged signals and the keys in the store. Stored values have to be set before createPage(),
 * since the page takes them over when it is made. init() drops the page and empties store and log,
 * so every test function and data row starts from the defaults.
 */
#include <texteditor/displaysettings.h>
#include <texteditor/displaysettingspage.h>
#include <texteditor/marginsettings.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;
using Field = bool DisplaySettings::*;
// Lets a pointer to a bool member of DisplaySettings be a column of test data, so that one test
// body can check any switch.
Q_DECLARE_METATYPE(Field)

class tst_DisplaySettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readsStoredValues();
    void apply_data();
    void apply();
    void everyControlEditsItsField_data();
    void everyControlEditsItsField();
    void marginColumnStoredWhileDisabled();
    void secondApplyWritesNothing();
    void lifecycle();

private:
    std::unique_ptr<DisplaySettingsPage> createPage();
    // Goes through widget(), which builds the page's widget if there is none at the moment.
    // Calling this therefore counts as showing the page. A name that does not exist gives null.
    QCheckBox *checkBox(const char *name) const
    {
        return m_page->widget()->findChild<QCheckBox *>(QLatin1String(name));
    }
    QSpinBox *wrapColumn() const
    {
        return m_page->widget()->findChild<QSpinBox *>(QLatin1String("wrapColumn"));
    }
    // What the store holds below the page's two groups.
    QStringList storedKeys() const
    {
        QStringList keys;
        for (const QString &key : Core::ICore::settings()->allKeys()) {
            // "text" is the prefix createPage() passes in. Keys of other prefixes are left out.
            if (key.startsWith("textDisplaySettings/") || key.startsWith("textMarginSettings/"))
                keys.append(key);
        }
        return keys;
    }

    // Declared first so that the folder with the settings file outlives the plugin manager and the
    // page.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DisplaySettingsPage> m_page;
    QStringList m_signals;
};

void tst_DisplaySettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_DisplaySettingsPage::init()
{
    // The page goes before the store is cleared, so nothing it might write on its way out reaches
    // the next test.
    m_page.reset();
    Core::ICore::settings()->clear();
    m_signals.clear();
}

std::unique_ptr<DisplaySettingsPage> tst_DisplaySettingsPage::createPage()
{
    // The third value is the prefix of the settings groups: "text" leads to "textDisplaySettings/"
    // and "textMarginSettings/".
    auto page = std::make_unique<DisplaySettingsPage>(
        DisplayPageParameters{"D.DisplaySettings", "Display", "text"});
    // Both signals go into one list, which keeps their order for the tests to compare.
    connect(page.get(), &DisplaySettingsPage::displaySettingsChanged,
            this, [this](const DisplaySettings &) { m_signals << "display"; });
    connect(page.get(), &DisplaySettingsPage::marginSettingsChanged,
            this, [this](const MarginSettings &) { m_signals << "margin"; });
    return page;
}

void tst_DisplaySettingsPage::readsStoredValues()
{
    QSettings *settings = Core::ICore::settings();
    settings->setValue("textDisplaySettings/DisplayLineNumbers", false);
    // The key has to be spelled exactly as the settings class reads it, or the value would be
    // passed over.
    settings->setValue("textDisplaySettings/HightlightMatchingParenthesesKey", false);
    settings->setValue("textMarginSettings/ShowMargin", true);
    settings->setValue("textMarginSettings/MarginColumn", 100);
    // Another prefix's groups are none of this page's business.
    settings->setValue("DisplaySettings/TextWrapping", true);
    m_page = createPage();

    QCOMPARE(m_page->id(), Core::Id("D.DisplaySettings"));
    QCOMPARE(m_page->displayName(), QString("Display"));
    QCOMPARE(m_page->category(), Core::Id("C.TextEditor"));
    QVERIFY(!m_page->currentDisplaySettings().m_displayLineNumbers);
    QVERIFY(!m_page->currentDisplaySettings().m_highlightMatchingParentheses);
    // Stays false although "DisplaySettings/TextWrapping" is true, because that key lacks the
    // prefix.
    QVERIFY(!m_page->currentDisplaySettings().m_textWrapping);
    QCOMPARE(m_page->currentMarginSettings().marginColumn, 100);

    QVERIFY(!checkBox("displayLineNumbers")->isChecked());
    QVERIFY(!checkBox("highlightMatchingParentheses")->isChecked());
    // Nothing was stored for this switch, so the box shows the default.
    QVERIFY(checkBox("markTextChanges")->isChecked());
    QVERIFY(checkBox("showWrapColumn")->isChecked());
    QVERIFY(wrapColumn()->isEnabled());
    QCOMPARE(wrapColumn()->value(), 100);
}

// Pairs each check box with the one field it must edit. The names do not always match:
// "centerOnScroll" belongs to m_centerCursorOnScroll.
void tst_DisplaySettingsPage::everyControlEditsItsField_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Field>("field");

    QTest::newRow("line numbers") << "displayLineNumbers" << &DisplaySettings::m_displayLineNumbers;
    QTest::newRow("wrapping") << "enableTextWrapping" << &DisplaySettings::m_textWrapping;
    QTest::newRow("whitespace") << "visualizeWhitespace" << &DisplaySettings::m_visualizeWhitespace;
    QTest::newRow("folding") << "displayFoldingMarkers" << &DisplaySettings::m_displayFoldingMarkers;
    QTest::newRow("current line") << "highlightCurrentLine"
                                  << &DisplaySettings::m_highlightCurrentLine;
    QTest::newRow("blocks") << "highlightBlocks" << &DisplaySettings::m_highlightBlocks;
    QTest::newRow("animate") << "animateMatchingParentheses"
                             << &DisplaySettings::m_animateMatchingParentheses;
    QTest::newRow("parentheses") << "highlightMatchingParentheses"
                                 << &DisplaySettings::m_highlightMatchingParentheses;
    QTest::newRow("changes") << "markTextChanges" << &DisplaySettings::m_markTextChanges;
    QTest::newRow("fold comment") << "autoFoldFirstComment"
                                  << &DisplaySettings::m_autoFoldFirstComment;
    QTest::newRow("center") << "centerOnScroll" << &DisplaySettings::m_centerCursorOnScroll;
    QTest::newRow("links") << "openLinksInNextSplit" << &DisplaySettings::m_openLinksInNextSplit;
    QTest::newRow("encoding") << "displayFileEncoding" << &DisplaySettings::m_displayFileEncoding;
    QTest::newRow("scrollbar") << "scrollBarHighlights" << &DisplaySettings::m_scrollBarHighlights;
}

void tst_DisplaySettingsPage::everyControlEditsItsField()
{
    QFETCH(QString, control);
    QFETCH(Field, field);

    m_page = createPage();
    checkBox(control.toLatin1().constData())->click();
    m_page->apply();
    // That field and no other.
    DisplaySettings expected;
    // The store is empty, so the page started from the same defaults as this object. Flipping one
    // field and comparing the whole struct also catches a control that is wired to a second field
    // or to the wrong one.
    expected.*field = !(expected.*field);
    QCOMPARE(m_page->currentDisplaySettings(), expected);
    QCOMPARE(m_signals, QStringList{"display"});
    m_page->finish();

    // Stored, read back and shown by a new page.
    m_page = createPage();
    // This page is new, so its values can only come from the store.
    QCOMPARE(m_page->currentDisplaySettings(), expected);
    QCOMPARE(checkBox(control.toLatin1().constData())->isChecked(), expected.*field);
}

void tst_DisplaySettingsPage::apply_data()
{
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expectedSignals");
    QTest::addColumn<QStringList>("expectedKeys"); // a sample of what was written

    const QStringList none;
    // 80 is the default margin column. Setting it again is no change, so there is no signal and no
    // key.
    QTest::newRow("nothing-changed") << none << 80 << none << none;
    QTest::newRow("display-switch") << QStringList{"displayLineNumbers"} << 80
                                    << QStringList{"display"}
                                    << QStringList{"textDisplaySettings/DisplayLineNumbers"};
    QTest::newRow("last-display-switch") << QStringList{"scrollBarHighlights"} << 80
                                         << QStringList{"display"}
                                         << QStringList{"textDisplaySettings/ScrollBarHighlights"};
    QTest::newRow("wrapping") << QStringList{"enableTextWrapping"} << 80
                              << QStringList{"display"}
                              << QStringList{"textDisplaySettings/TextWrapping"};
    QTest::newRow("margin-switch") << QStringList{"showWrapColumn"} << 80
                                   << QStringList{"margin"}
                                   << QStringList{"textMarginSettings/ShowMargin"};
    // A new column alone is enough to have the margin group written, without touching its switch.
    QTest::newRow("margin-column") << none << 120 << QStringList{"margin"}
                                   << QStringList{"textMarginSettings/MarginColumn"};
    // The margin box is toggled first, yet the display signal is expected first: the order is set
    // by apply() and not by the edits.
    QTest::newRow("both-display-first") << QStringList{"showWrapColumn", "visualizeWhitespace"}
                                        << 80 << QStringList{"display", "margin"}
                                        << QStringList{"textDisplaySettings/VisualizeWhitespace",
                                                       "textMarginSettings/ShowMargin"};
}

void tst_DisplaySettingsPage::apply()
{
    QFETCH(QStringList, toggled);
    QFETCH(int, column);
    QFETCH(QStringList, expectedSignals);
    QFETCH(QStringList, expectedKeys);

    m_page = createPage();
    for (const QString &name : qAsConst(toggled))
        checkBox(name.toLatin1())->toggle();
    wrapColumn()->setValue(column);
    m_page->apply();

    QCOMPARE(m_signals, expectedSignals);
    const QStringList keys = storedKeys();
    for (const QString &key : qAsConst(expectedKeys))
        QVERIFY2(keys.contains(key), qPrintable(key));
    // With nothing changed the sample of keys is empty, and then the store has to be empty as
    // well.
    if (expectedKeys.isEmpty())
        QCOMPARE(keys, QStringList());
    // Only a changed value's group is written.
    if (!expectedSignals.contains("display"))
        QVERIFY(!keys.join(' ').contains("textDisplaySettings/"));
    if (!expectedSignals.contains("margin"))
        QVERIFY(!keys.join(' ').contains("textMarginSettings/"));

    // What was written reads back as the page's stored values.
    DisplaySettings display;
    // Reads with the page's own prefix and without the page, so the stored form is checked
    // independently of the controls.
    display.fromSettings("text", Core::ICore::settings());
    MarginSettings margin;
    margin.fromSettings("text", Core::ICore::settings());
    QCOMPARE(display, m_page->currentDisplaySettings());
    QCOMPARE(margin, m_page->currentMarginSettings());
}

void tst_DisplaySettingsPage::marginColumnStoredWhileDisabled()
{
    m_page = createPage();
    checkBox("showWrapColumn")->setChecked(true);
    QVERIFY(wrapColumn()->isEnabled());
    wrapColumn()->setValue(132);
    // Switching the margin off disables the column field but keeps the 132 entered, and apply()
    // must store it all the same.
    checkBox("showWrapColumn")->setChecked(false);
    QVERIFY(!wrapColumn()->isEnabled());
    m_page->apply();

    QCOMPARE(m_signals, QStringList{"margin"});
    QVERIFY(!m_page->currentMarginSettings().showMargin);
    QCOMPARE(m_page->currentMarginSettings().marginColumn, 132);
    QCOMPARE(Core::ICore::settings()->value("textMarginSettings/MarginColumn").toInt(), 132);
}

void tst_DisplaySettingsPage::secondApplyWritesNothing()
{
    m_page = createPage();
    checkBox("highlightBlocks")->toggle();
    wrapColumn()->setValue(99);
    m_page->apply();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(m_signals, (QStringList{"display", "margin"}));

    m_signals.clear();
    // With the store empty, any second write would show up as a key. It also shows that apply()
    // compares with the values the page holds, not with what is in the store.
    Core::ICore::settings()->clear();
    m_page->apply();
    QCOMPARE(m_signals, QStringList());
    QCOMPARE(storedKeys(), QStringList());
}

void tst_DisplaySettingsPage::lifecycle()
{
    m_page = createPage();
    // Never shown: nothing to apply.
    m_page->apply();
    m_page->finish();
    QCOMPARE(m_signals, QStringList());

    // The QPointer turns null when the widget is destroyed, which shows below that finish()
    // deletes it at once and not later from the event loop.
    QPointer<QWidget> widget = m_page->widget();
    QCOMPARE(m_page->widget(), widget.data());
    checkBox("displayFoldingMarkers")->toggle();
    // Finishing without apply() drops the edit, and the apply() that follows has no widget left to
    // read from.
    m_page->finish();
    QVERIFY(!widget);
    m_page->apply();
    QCOMPARE(m_signals, QStringList());
    QCOMPARE(storedKeys(), QStringList());

    // A new widget shows the stored values, not the dropped edit.
    QVERIFY(m_page->widget() != nullptr);
    QVERIFY(checkBox("displayFoldingMarkers")->isChecked());

    // The settings dialog may destroy the widget itself.
    checkBox("displayFoldingMarkers")->toggle();
    // The page has to notice that its widget was deleted from outside: apply() must then do
    // nothing, and the next widget() call builds a new one from the stored values.
    delete m_page->widget();
    m_page->apply();
    QCOMPARE(m_signals, QStringList());
    QVERIFY(checkBox("displayFoldingMarkers")->isChecked());
}

// Widgets need a full QApplication, so the variant without a GUI would not do here.
QTEST_MAIN(tst_DisplaySettingsPage)

#include "tst_displaysettingspage.moc"
