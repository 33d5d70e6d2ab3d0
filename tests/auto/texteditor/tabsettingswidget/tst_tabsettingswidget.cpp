/*
 * Drives the tab settings form through its named child controls and checks both directions:
 * settings put in appear in the controls, and changes of the controls come out as signals. The
 * earlier tests use a form on its own, while the last three reach it through a
 * SimpleCodeStylePreferencesWidget and follow edits along a chain of delegates. control() finds a
 * child by object name, and shown() reads the controls back into one TabSettings that can be
 * compared whole. The plugin manager is made once, but the settings file and its directory are new
 * for each test function and data row.
 */
#include <texteditor/codestylepool.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/simplecodestylepreferenceswidget.h>
#include <texteditor/tabsettingswidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QStyle>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

// Lets a CodingStyleLink travel in a QVariant, which is how QSignalSpy stores the arguments that
// codingStyleLinks() reads back with value().
Q_DECLARE_METATYPE(TextEditor::TabSettingsWidget::CodingStyleLink)

static TabSettings gnuTabSettings()
{
    TabSettings s;
    // The two sizes differ on purpose-relevant ground: with 3 and 2, a form that swapped tab and
    // indent size would fail the comparison.
    s.tabPolicy = TabSettings::TabsOnly;
    s.tabSize = 3;
    s.indentSize = 2;
    s.continuationAlignBehavior = TabSettings::AlignWithRegularIndent;
    return s;
}

template <typename W>
static W *control(QWidget *widget, const char *name)
{
    // The lookup goes by object name and type, so renaming a control in the form breaks the tests.
    // Callers use the result without a null check; the warning names the missing control before
    // that happens.
    auto child = widget->findChild<W *>(QLatin1String(name));
    if (!child)
        qWarning("no control %s", name);
    return child;
}

// The value the controls show.
static TabSettings shown(TabSettingsWidget *widget)
{
    TabSettings s;
    // The index is cast straight to the enum, so this holds only while the items stand in the
    // order of the enum values. choicesMapToValues() checks that order by item text.
    s.tabPolicy = TabSettings::TabPolicy(control<QComboBox>(widget, "tabPolicy")->currentIndex());
    s.tabSize = control<QSpinBox>(widget, "tabSize")->value();
    s.indentSize = control<QSpinBox>(widget, "indentSize")->value();
    s.continuationAlignBehavior = TabSettings::ContinuationAlignBehavior(
        control<QComboBox>(widget, "continuationAlignBehavior")->currentIndex());
    return s;
}

// Qt Test calls the private slots in the order they are declared, apart from the reserved names:
// initTestCase() runs once at the start, init() and cleanup() run around each test, and around
// each row where a _data() slot supplies several.
class tst_TabSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setTabSettingsEmitsNothing();
    void userChangeEmits();
    void choicesMapToValues_data();
    void choicesMapToValues();
    void flatDropsSideMargins();
    void sizesStayInRange_data();
    void sizesStayInRange();
    void codingStyleLinks_data();
    void codingStyleLinks();

    void preferencesWidgetEnabling();
    void editsGoToEndOfChain();
    void rebindingStopsUpdates();

private:
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TabSettingsWidget::initTestCase()
{
    // Redirects QStandardPaths to test locations, so a run does not touch the settings of the user
    // who starts it.
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<TabSettings>();
    qRegisterMetaType<TabSettingsWidget::CodingStyleLink>();
    // Has to exist before the first init(), which hands the settings to it.
    m_pluginManager.reset(new PluginManager);
}

void tst_TabSettingsWidget::init()
{
    // A pool may write code style files; keep them in here.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The ini file lies in the directory made just above, so a test starts without the settings an
    // earlier one stored.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_TabSettingsWidget::cleanup()
{
    m_dir.reset();
}

void tst_TabSettingsWidget::setTabSettingsEmitsNothing()
{
    TabSettingsWidget widget;
    QSignalSpy spy(&widget, &TabSettingsWidget::settingsChanged);
    widget.setTabSettings(gnuTabSettings());
    QCOMPARE(shown(&widget), gnuTabSettings());
    QCOMPARE(spy.count(), 0);

    // The widget's own blocking is restored, not simply lifted.
    widget.blockSignals(true);
    widget.setTabSettings(TabSettings());
    QVERIFY(widget.signalsBlocked());
    widget.blockSignals(false);
    // The spin box signals only real changes, so 5 must differ from the default tab size shown at
    // this point. The single signal counted below also proves that the blocked setTabSettings()
    // call sent none.
    control<QSpinBox>(&widget, "tabSize")->setValue(5);
    QCOMPARE(spy.count(), 1);
}

void tst_TabSettingsWidget::userChangeEmits()
{
    TabSettingsWidget widget;
    widget.setTabSettings(gnuTabSettings());
    // The spy is created after the settings are put in, so it counts nothing but the change made
    // below.
    QSignalSpy spy(&widget, &TabSettingsWidget::settingsChanged);
    control<QComboBox>(&widget, "tabPolicy")->setCurrentIndex(2);
    QCOMPARE(spy.count(), 1);
    TabSettings expected = gnuTabSettings();
    expected.tabPolicy = TabSettings::Mixed;
    QCOMPARE(spy.at(0).at(0).value<TabSettings>(), expected);
}

void tst_TabSettingsWidget::choicesMapToValues_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QStringList>("items"); // in the order of the values

    QTest::newRow("tab-policy") << QByteArray("tabPolicy")
                                << QStringList({"Spaces Only", "Tabs Only", "Mixed"});
    QTest::newRow("continuation") << QByteArray("continuationAlignBehavior")
                                  << QStringList({"Not At All", "With Spaces",
                                                  "With Regular Indent"});
}

// What the user reads is what the value gets.
void tst_TabSettingsWidget::choicesMapToValues()
{
    QFETCH(QByteArray, box);
    QFETCH(QStringList, items);

    TabSettingsWidget widget;
    auto combo = control<QComboBox>(&widget, box.constData());
    QSignalSpy spy(&widget, &TabSettingsWidget::settingsChanged);
    // Goes from the last item to the first so that each choice is a change, since choosing the
    // item already shown would send no signal. takeLast() uses up the signal of a step, and the
    // next isEmpty() check then needs a new one.
    for (int value = items.size() - 1; value >= 0; --value) {
        // A text that is missing gives index -1, which clears the box and cannot match the
        // expected value.
        combo->setCurrentIndex(combo->findText(items.at(value)));
        QVERIFY(!spy.isEmpty());
        const TabSettings s = spy.takeLast().at(0).value<TabSettings>();
        QCOMPARE(box == "tabPolicy" ? int(s.tabPolicy) : int(s.continuationAlignBehavior), value);
    }
}

void tst_TabSettingsWidget::flatDropsSideMargins()
{
    TabSettingsWidget widget;
    QLayout *layout = control<QGroupBox>(&widget, "tabsAndIndentationGroupBox")->layout();
    QStyle *style = widget.style();
    const int top = style->pixelMetric(QStyle::PM_LayoutTopMargin);
    widget.setFlat(true);
    // Flat takes away the left, right and bottom margins but keeps the style's top one. Going back
    // must bring the style's own values, not whatever was set last.
    QCOMPARE(layout->contentsMargins(), QMargins(0, top, 0, 0));
    widget.setFlat(false);
    QCOMPARE(layout->contentsMargins(),
             QMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin), top,
                      style->pixelMetric(QStyle::PM_LayoutRightMargin),
                      style->pixelMetric(QStyle::PM_LayoutBottomMargin)));
}

void tst_TabSettingsWidget::sizesStayInRange_data()
{
    QTest::addColumn<QByteArray>("spinBox");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    // The accepted range is 1 to 20: 0 and -4 end up as 1, and 21 and 99 as 20. The indent-max row
    // checks that the limit itself passes unchanged.
    QTest::newRow("tab-zero") << QByteArray("tabSize") << 0 << 1;
    QTest::newRow("tab-negative") << QByteArray("tabSize") << -4 << 1;
    QTest::newRow("tab-too-large") << QByteArray("tabSize") << 21 << 20;
    QTest::newRow("indent-zero") << QByteArray("indentSize") << 0 << 1;
    QTest::newRow("indent-too-large") << QByteArray("indentSize") << 99 << 20;
    QTest::newRow("indent-max") << QByteArray("indentSize") << 20 << 20;
}

void tst_TabSettingsWidget::sizesStayInRange()
{
    QFETCH(QByteArray, spinBox);
    QFETCH(int, value);
    QFETCH(int, expected);

    TabSettingsWidget widget;
    // Starts from tab size 3 and indent size 2, which no row expects as its result, so each row
    // changes the box exactly once. Indent size 0, for instance, is clamped to 1 and moves the box
    // from 2 to 1.
    widget.setTabSettings(gnuTabSettings());
    QSignalSpy spy(&widget, &TabSettingsWidget::settingsChanged);
    auto box = control<QSpinBox>(&widget, spinBox.constData());
    box->setValue(value);
    QCOMPARE(box->value(), expected);
    QCOMPARE(spy.count(), 1);
    const TabSettings sent = spy.at(0).at(0).value<TabSettings>();
    QCOMPARE(spinBox == "tabSize" ? sent.tabSize : sent.indentSize, expected);

    // A stored size below 1 is shown as 1, never as 0.
    TabSettings broken;
    broken.tabSize = 0;
    broken.indentSize = 0;
    widget.setTabSettings(broken);
    QCOMPARE(box->value(), 1);
}

void tst_TabSettingsWidget::codingStyleLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("expected"); // -1: no signal

    QTest::newRow("cpp") << "C++" << int(TabSettingsWidget::CppLink);
    QTest::newRow("qtquick") << "QtQuick" << int(TabSettingsWidget::QtQuickLink);
    QTest::newRow("other") << "https://example.org" << -1;
    QTest::newRow("case-differs") << "qtquick" << -1;
}

void tst_TabSettingsWidget::codingStyleLinks()
{
    QFETCH(QString, link);
    QFETCH(int, expected);

    TabSettingsWidget widget;
    auto warning = control<QLabel>(&widget, "codingStyleWarning");
    // The form is never shown, so isVisible() would be false throughout. isHidden() tells whether
    // the label itself was hidden.
    QVERIFY(warning->isHidden());
    widget.setCodingStyleWarningVisible(true);
    QVERIFY(!warning->isHidden());
    QVERIFY(warning->text().contains("<a href=\"" + (expected < 0 ? QString("C++") : link)));

    QSignalSpy spy(&widget, &TabSettingsWidget::codingStyleLinkClicked);
    // Emits the label's own signal in place of a real click. That also allows links the text does
    // not contain, such as the -1 rows, which must be ignored.
    emit warning->linkActivated(link);
    if (expected < 0) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(int(spy.at(0).at(0).value<TabSettingsWidget::CodingStyleLink>()), expected);
}

void tst_TabSettingsWidget::preferencesWidgetEnabling()
{
    CodeStylePool pool(nullptr);
    auto builtIn = new SimpleCodeStylePreferences;
    builtIn->setId("builtin");
    builtIn->setReadOnly(true);
    pool.addCodeStyle(builtIn);
    auto custom = new SimpleCodeStylePreferences;
    custom->setId("custom");
    pool.addCodeStyle(custom);

    // Declared after the pool and before the widget, so on leaving the function the widget goes
    // first, then the preferences, then the pool they refer to.
    SimpleCodeStylePreferences preferences;
    preferences.setId("edited");
    preferences.setPool(&pool);

    SimpleCodeStylePreferencesWidget widget;
    QVERIFY(!widget.tabSettingsWidget()->isEnabled());
    widget.setPreferences(&preferences);
    QVERIFY(widget.tabSettingsWidget()->isEnabled());

    preferences.setCurrentDelegate(custom);
    QCOMPARE(preferences.currentDelegate(), custom);
    // The custom style is not read-only, yet the form is disabled: delegating to any other style
    // is enough for that. It comes back once the delegate is null.
    QVERIFY(!widget.tabSettingsWidget()->isEnabled());

    preferences.setCurrentDelegate(nullptr);
    QVERIFY(widget.tabSettingsWidget()->isEnabled());
    preferences.setCurrentDelegate(builtIn);
    QVERIFY(!widget.tabSettingsWidget()->isEnabled());
    // Binding the same preferences again is no change.
    widget.setPreferences(&preferences);
    QVERIFY(!widget.tabSettingsWidget()->isEnabled());

    widget.setPreferences(nullptr);
    QVERIFY(!widget.tabSettingsWidget()->isEnabled());

    // A read-only style that stops delegating is shown, not edited.
    SimpleCodeStylePreferences readOnly;
    readOnly.setId("readonly");
    readOnly.setReadOnly(true);
    readOnly.setCurrentDelegate(custom);
    widget.setPreferences(&readOnly);
    // With the delegate gone, only the read-only flag is left to keep the form disabled.
    readOnly.setCurrentDelegate(nullptr);
    QVERIFY(!widget.tabSettingsWidget()->isEnabled());
    // Unbinds first, because readOnly is declared after the widget and is therefore destroyed
    // before it.
    widget.setPreferences(nullptr);
}

void tst_TabSettingsWidget::editsGoToEndOfChain()
{
    CodeStylePool pool(nullptr);
    auto target = new SimpleCodeStylePreferences;
    target->setId("target");
    pool.addCodeStyle(target);

    SimpleCodeStylePreferences preferences;
    preferences.setPool(&pool);
    preferences.setCurrentDelegate(target);

    SimpleCodeStylePreferencesWidget widget;
    widget.setPreferences(&preferences);
    TabSettingsWidget *form = widget.tabSettingsWidget();
    QSignalSpy spy(form, &TabSettingsWidget::settingsChanged);
    // The form is disabled here, since the preferences delegate. setValue() works on a disabled
    // spin box all the same, so the path of an edit can still be followed.
    control<QSpinBox>(form, "indentSize")->setValue(7);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(target->tabSettings().indentSize, 7);
    // The edit went to the target alone; the delegating preferences keep their own default values.
    QCOMPARE(preferences.tabSettings(), TabSettings());
    QCOMPARE(shown(form).indentSize, 7);

    // A change of the chain's end shows up without being sent back.
    target->setTabSettings(gnuTabSettings());
    QCOMPARE(shown(form), gnuTabSettings());
    QCOMPARE(spy.count(), 1);
}

void tst_TabSettingsWidget::rebindingStopsUpdates()
{
    SimpleCodeStylePreferences first;
    SimpleCodeStylePreferences second;
    second.setTabSettings(gnuTabSettings());

    SimpleCodeStylePreferencesWidget widget;
    widget.setPreferences(&first);
    widget.setPreferences(&second);
    QCOMPARE(shown(widget.tabSettingsWidget()), gnuTabSettings());

    TabSettings other;
    other.tabSize = 11;
    // The first preferences are no longer bound. Were the widget still listening, tab size 11
    // would replace the 3 that the second ones show.
    first.setTabSettings(other);
    QCOMPARE(shown(widget.tabSettingsWidget()), gnuTabSettings());
    SimpleCodeStylePreferences delegate;
    delegate.setId("delegate");
    delegate.setReadOnly(true);
    // The same question for delegates: a read-only delegate on the bound preferences would disable
    // the form, so staying enabled shows that this change is not heard either.
    first.setCurrentDelegate(&delegate);
    QVERIFY(widget.tabSettingsWidget()->isEnabled());

    control<QSpinBox>(widget.tabSettingsWidget(), "tabSize")->setValue(9);
    QCOMPARE(first.tabSettings(), other);
    QCOMPARE(second.tabSettings().tabSize, 9);
}

QTEST_MAIN(tst_TabSettingsWidget)

#include "tst_tabsettingswidget.moc"
