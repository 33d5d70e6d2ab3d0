#include <cpptools/commentssettings.h>
#include <cpptools/completionsettingspage.h>
#include <cpptools/cpptoolssettings.h>

#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CppTools::Internal::CompletionSettingsPage;
using ExtensionSystem::PluginManager;
using TextEditor::CompletionSettings;
using TextEditor::TextEditorSettings;

class tst_CompletionSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void caseSensitivity_data();
    void caseSensitivity();
    void completionTrigger_data();
    void completionTrigger();
    void timeoutClamped();
    void dependantCheckBoxes();
    void noChangeWritesNothing();
    void commentsSettings();
    void finishForgetsForm();

private:
    template <typename W>
    W *control(const char *name) const
    {
        W *w = m_page->widget()->findChild<W *>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    void setStored(const CompletionSettings &s)
    {
        TextEditorSettings::setCompletionSettings(s);
        QCOMPARE(TextEditorSettings::completionSettings(), s);
    }
    QStringList storedKeys() const { return Core::ICore::settings()->allKeys(); }

    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppToolsSettings> m_tools;
    std::unique_ptr<CompletionSettingsPage> m_page;
};

void tst_CompletionSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<CompletionSettings>();
    m_pluginManager.reset(new PluginManager);
}

void tst_CompletionSettingsPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    m_textEditorSettings.reset(new TextEditorSettings);
    m_tools.reset(new CppToolsSettings);
    m_page.reset(new CompletionSettingsPage);
}

void tst_CompletionSettingsPage::cleanup()
{
    if (m_page)
        m_page->finish();
    m_page.reset();
    m_tools.reset();
    m_textEditorSettings.reset();
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_CompletionSettingsPage::caseSensitivity_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("storedBack");
    QTest::newRow("none") << 0 << "None" << 0;
    QTest::newRow("full") << 1 << "Full" << 1;
    QTest::newRow("first letter") << 2 << "First Letter" << 2;
    QTest::newRow("unknown") << 7 << "Full" << 1;
}

void tst_CompletionSettingsPage::caseSensitivity()
{
    QFETCH(int, stored);
    CompletionSettings s;
    s.caseSensitivity = CompletionSettings::CaseSensitivity(stored);
    setStored(s);

    auto combo = control<QComboBox>("caseSensitivity");
    QVERIFY(combo);
    QTEST(combo->currentText(), "shown");
    QCOMPARE(control<QLabel>("caseSensitivityLabel")->buddy(), combo);
    m_page->apply();
    QTEST(int(TextEditorSettings::completionSettings().caseSensitivity), "storedBack");
}

void tst_CompletionSettingsPage::completionTrigger_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("timeoutEnabled");
    QTest::newRow("manually") << 0 << "Manually" << false;
    QTest::newRow("when triggered") << 1 << "When Triggered" << false;
    QTest::newRow("always") << 2 << "Always" << true;
    QTest::newRow("unknown") << 5 << "Manually" << false;
}

void tst_CompletionSettingsPage::completionTrigger()
{
    QFETCH(int, stored);
    QFETCH(bool, timeoutEnabled);
    CompletionSettings s;
    s.completionTrigger = CompletionSettings::CompletionTrigger(stored);
    setStored(s);

    auto trigger = control<QComboBox>("completionTrigger");
    auto label = control<QLabel>("automaticProposalTimeoutLabel");
    auto spinBox = control<QSpinBox>("automaticProposalTimeoutSpinBox");
    QVERIFY(trigger && label && spinBox);
    QTEST(trigger->currentText(), "shown");
    QCOMPARE(label->isEnabled(), timeoutEnabled);
    QCOMPARE(spinBox->isEnabled(), timeoutEnabled);

    // Each choice sets both at once, whichever it leaves.
    for (int row : {2, 1, 0, 2}) {
        trigger->setCurrentIndex(row);
        QCOMPARE(label->isEnabled(), row == 2);
        QCOMPARE(spinBox->isEnabled(), row == 2);
    }
    trigger->setCurrentIndex(1);
    m_page->apply();
    QCOMPARE(TextEditorSettings::completionSettings().completionTrigger,
             CompletionSettings::TriggeredCompletion);
}

void tst_CompletionSettingsPage::timeoutClamped()
{
    CompletionSettings s;
    s.automaticProposalTimeoutInMs = 600;
    setStored(s);
    auto spinBox = control<QSpinBox>("automaticProposalTimeoutSpinBox");
    QCOMPARE(spinBox->value(), 500);
    QCOMPARE(spinBox->minimum(), 0);
    QCOMPARE(spinBox->singleStep(), 50);
    m_page->apply();
    QCOMPARE(TextEditorSettings::completionSettings().automaticProposalTimeoutInMs, 500);
}

void tst_CompletionSettingsPage::dependantCheckBoxes()
{
    auto brackets = control<QCheckBox>("autoInsertBrackets");
    auto surround = control<QCheckBox>("surroundSelectedText");
    auto space = control<QCheckBox>("spaceAfterFunctionName");
    QVERIFY(brackets && surround && space);
    QVERIFY(brackets->isChecked());
    QVERIFY(surround->isEnabled() && space->isEnabled());

    space->setChecked(true);
    brackets->setChecked(false);
    QVERIFY(!surround->isEnabled());
    QVERIFY(!space->isEnabled());
    m_page->apply();
    const CompletionSettings stored = TextEditorSettings::completionSettings();
    QVERIFY(!stored.autoInsertBrackets);
    QVERIFY(stored.surroundingAutoBrackets);
    QVERIFY(stored.spaceAfterFunctionName);

    // A page opened on those settings starts with the dependants disabled.
    m_page->finish();
    QVERIFY(!control<QCheckBox>("surroundSelectedText")->isEnabled());
    QVERIFY(control<QCheckBox>("spaceAfterFunctionName")->isChecked());
}

void tst_CompletionSettingsPage::noChangeWritesNothing()
{
    m_page->widget();
    const QStringList before = storedKeys();
    QSignalSpy spy(TextEditorSettings::instance(), &TextEditorSettings::completionSettingsChanged);
    m_page->apply();
    QCOMPARE(spy.size(), 0);
    QCOMPARE(storedKeys(), before);

    control<QCheckBox>("partiallyComplete")->setChecked(false);
    m_page->apply();
    QCOMPARE(spy.size(), 1);
    QVERIFY(!TextEditorSettings::completionSettings().partiallyComplete);
    // The comment settings were not touched by either apply.
    QVERIFY(!Core::ICore::settings()->childGroups().contains("CppToolsDocumentationComments"));
}

void tst_CompletionSettingsPage::commentsSettings()
{
    auto doxygen = control<QCheckBox>("enableDoxygenCheckBox");
    auto brief = control<QCheckBox>("generateBriefCheckBox");
    auto asterisks = control<QCheckBox>("leadingAsterisksCheckBox");
    QVERIFY(doxygen && brief && asterisks);
    QVERIFY(doxygen->isChecked() && brief->isChecked() && asterisks->isChecked());
    QVERIFY(brief->isEnabled());

    doxygen->setChecked(false);
    QVERIFY(!brief->isEnabled());
    m_page->apply();
    QSettings *s = Core::ICore::settings();
    QCOMPARE(s->value("CppToolsDocumentationComments/EnableDoxygenBlocks"), QVariant(false));
    QCOMPARE(s->value("CppToolsDocumentationComments/GenerateBrief"), QVariant(true));
    QVERIFY(!m_tools->commentsSettings().enableDoxygen);

    // The next start reads the brief flag as off.
    m_page.reset();
    m_tools.reset();
    m_tools.reset(new CppToolsSettings);
    QVERIFY(!m_tools->commentsSettings().generateBrief);
    m_page.reset(new CompletionSettingsPage);
    QVERIFY(!control<QCheckBox>("generateBriefCheckBox")->isChecked());
    QVERIFY(!control<QCheckBox>("generateBriefCheckBox")->isEnabled());
}

void tst_CompletionSettingsPage::finishForgetsForm()
{
    QCOMPARE(m_page->id(), Core::Id("P.Completion"));
    QCOMPARE(m_page->displayName(), QString("Completion"));
    QPointer<QWidget> widget = m_page->widget();
    QCOMPARE(m_page->widget(), widget.data());
    control<QCheckBox>("autoSplitStrings")->setChecked(false);
    m_page->finish();
    QVERIFY(!widget);
    m_page->apply();
    QVERIFY(TextEditorSettings::completionSettings().autoSplitStrings);
    QVERIFY(control<QCheckBox>("autoSplitStrings")->isChecked());
}

QTEST_MAIN(tst_CompletionSettingsPage)

#include "tst_completionsettingspage.moc"
