/*
 * Exercises CppToolsSettings from its start to its destruction: which code styles it builds, what
 * it registers with the text editor settings, what it reads from and writes to the settings, and
 * what is gone afterwards. init() gives every test its own user.ini in a temporary folder and a
 * new TextEditorSettings. A test that needs the tool settings object creates it itself through
 * startSettings(), so it can plant values in the ini first. Destroying m_tools and starting again
 * over the same ini plays a restart of the program. cleanup() takes the objects down in the
 * reverse order of their creation.
 */
#include <cpptools/commentssettings.h>
#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylepreferencesfactory.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cppqtstyleindenter.h>
#include <cpptools/cpptoolssettings.h>

#include <texteditor/codestylepool.h>
#include <texteditor/tabsettings.h>
#include <texteditor/texteditorsettings.h>

#include <cplusplus/overview.h>
#include <core/dialogs/ioptionspage.h>
#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/messagelog.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace CppTools;
using ExtensionSystem::PluginManager;
using TextEditor::TabSettings;
using TextEditor::TextEditorSettings;

// Sets all four fields explicitly, so an expected value built here does not lean on the defaults
// that TabSettings gives them.
static TabSettings tabSettings(TabSettings::TabPolicy policy, int tabSize, int indentSize,
                               TabSettings::ContinuationAlignBehavior align)
{
    TabSettings s;
    s.tabPolicy = policy;
    s.tabSize = tabSize;
    s.indentSize = indentSize;
    s.continuationAlignBehavior = align;
    return s;
}

class tst_CppToolsSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshSettings();
    void builtInStyles();
    void registrations();
    void legacyMigration_data();
    void legacyMigration();
    void secondInstanceRefused();
    void outlineSorting();
    void commentsSettingsWrittenOnChange();
    void overviewFollowsGlobalStyle();
    void factory();

private:
    // Asks ICore on each call instead of keeping a pointer, because init() and cleanup() exchange
    // the settings object between tests.
    QSettings *settings() const { return Core::ICore::settings(); }
    // reset() receives an object that is already constructed, so the old one would still be alive
    // during the new constructor. A test that restarts must call m_tools.reset() first, or it ends
    // up in the case that secondInstanceRefused() checks.
    void startSettings() { m_tools.reset(new CppToolsSettings); }

    // Created once for the whole run, unlike the members below. Members are destroyed in reverse
    // order of declaration, so the plugin manager outlives the tool settings and the text editor
    // settings even if cleanup() did not run.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppToolsSettings> m_tools;
};

void tst_CppToolsSettings::initTestCase()
{
    // Sends QStandardPaths to test locations, so nothing that looks up a standard folder touches
    // the user's own configuration. It comes before the plugin manager, so the switch is in place
    // when that is constructed.
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_CppToolsSettings::init()
{
    // The folder has to exist before the settings, since the ini file lies inside it. A failing
    // check here leaves init(), and QtTest then does not run the test function.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The settings are exchanged before TextEditorSettings is constructed, so that object never
    // starts on the settings of the preceding test.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    m_textEditorSettings.reset(new TextEditorSettings);
}

void tst_CppToolsSettings::cleanup()
{
    // The tool settings go first, while the text editor settings that they registered with still
    // exist. The ini settings are detached before the folder that holds their file is deleted.
    m_tools.reset();
    m_textEditorSettings.reset();
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

// The first start on an empty ini: the global style delegates to "qt", and its current values are
// those of that delegate.
void tst_CppToolsSettings::freshSettings()
{
    startSettings();
    CppCodeStylePreferences *global = m_tools->cppCodeStyle();
    QVERIFY(global);
    QCOMPARE(global->id(), QByteArray("CppGlobal"));
    QCOMPARE(global->displayName(), QString("Global"));
    QVERIFY(global->currentDelegate());
    QCOMPARE(global->currentDelegate()->id(), QByteArray("qt"));
    QCOMPARE(global->currentTabSettings(),
             tabSettings(TabSettings::SpacesOnly, 4, 4, TabSettings::AlignWithRegularIndent));
    QCOMPARE(global->currentCodeStyleSettings(), CppCodeStyleSettings());
    // The flag is written even though there was nothing to migrate, and no "legacy" style appears
    // in the pool.
    QCOMPARE(settings()->value("CppCodeStyleSettings/LegacyTransformed"), QVariant(true));
    TextEditor::CodeStylePool *pool = TextEditorSettings::codeStylePool("Cpp");
    QVERIFY(pool);
    QVERIFY(!pool->codeStyle("legacy"));
    // A start without migration gives three styles; legacyMigration() expects four, the extra one
    // being "legacy".
    QCOMPARE(pool->codeStyles().size(), 3);
}

void tst_CppToolsSettings::builtInStyles()
{
    startSettings();
    TextEditor::CodeStylePool *pool = TextEditorSettings::codeStylePool("Cpp");
    QVERIFY(pool);
    auto qt = qobject_cast<CppCodeStylePreferences *>(pool->codeStyle("qt"));
    auto gnu = qobject_cast<CppCodeStylePreferences *>(pool->codeStyle("gnu"));
    QVERIFY(qt && gnu);
    QCOMPARE(qt->displayName(), QString("Qt"));
    QCOMPARE(gnu->displayName(), QString("GNU"));
    QVERIFY(qt->isReadOnly());
    QVERIFY(gnu->isReadOnly());
    QCOMPARE(gnu->tabSettings(),
             tabSettings(TabSettings::Mixed, 8, 2, TabSettings::AlignWithRegularIndent));
    QCOMPARE(qt->codeStyleSettings(), CppCodeStyleSettings());
    // Starts from the defaults and changes four flags. As the whole struct is compared, the test
    // also fails if the GNU style differs from the defaults in some further field.
    CppCodeStyleSettings expectedGnu;
    expectedGnu.indentBlockBraces = true;
    expectedGnu.indentNamespaceBody = true;
    expectedGnu.indentSwitchLabels = true;
    expectedGnu.indentBlocksRelativeToSwitchLabels = true;
    QCOMPARE(gnu->codeStyleSettings(), expectedGnu);

    // A stored choice of "gnu" wins over the default delegate.
    m_tools.reset();
    // Written between the two lives of the tool settings: after the old object is gone, and before
    // the new one reads its choice of delegate at the start.
    settings()->setValue("CppCodeStyleSettings/CurrentPreferences", "gnu");
    startSettings();
    QCOMPARE(m_tools->cppCodeStyle()->currentDelegateId(), QByteArray("gnu"));
    QCOMPARE(m_tools->cppCodeStyle()->currentCodeStyleSettings(), expectedGnu);
}

void tst_CppToolsSettings::registrations()
{
    startSettings();
    QCOMPARE(TextEditorSettings::codeStyle("Cpp"), m_tools->cppCodeStyle());
    QVERIFY(qobject_cast<CppCodeStylePreferencesFactory *>(
                TextEditorSettings::codeStyleFactory("Cpp")));
    for (const char *mimeType : {"text/x-csrc", "text/x-chdr", "text/x-c++src", "text/x-c++hdr"})
        QCOMPARE(TextEditorSettings::languageId(QLatin1String(mimeType)), Core::Id("Cpp"));

    // Counts matches instead of looking for one, so a page registered twice shows up as 2. The
    // comparison is a bool and adds 0 or 1 for each page.
    const auto completionPages = [] {
        int count = 0;
        for (Core::IOptionsPage *page : PluginManager::objectsOfType<Core::IOptionsPage>())
            count += page->id() == Core::Id("P.Completion");
        return count;
    };
    QCOMPARE(completionPages(), 1);

    // Destruction has to undo each registration checked above. The asserts that follow would fail
    // on a pointer left behind in the text editor settings or on an options page left in the
    // plugin manager.
    m_tools.reset();
    QVERIFY(!CppToolsSettings::instance());
    // For a language without a registration the code style falls back to the editor's general one,
    // while the pool and the factory come back as null.
    QCOMPARE(TextEditorSettings::codeStyle("Cpp"), TextEditorSettings::codeStyle());
    QVERIFY(!TextEditorSettings::codeStylePool("Cpp"));
    QVERIFY(!TextEditorSettings::codeStyleFactory("Cpp"));
    QCOMPARE(completionPages(), 0);
}

// Both rows store the same old C++ tab values. They differ in whether CurrentFallback points to
// those values, which decides where the migrated style takes its tabs from.
void tst_CppToolsSettings::legacyMigration_data()
{
    QTest::addColumn<bool>("cppFallback");
    QTest::newRow("old C++ tab settings") << true;
    QTest::newRow("editor's global tab settings") << false;
}

void tst_CppToolsSettings::legacyMigration()
{
    QFETCH(bool, cppFallback);
    // Taken before startSettings(), so the second row compares with the editor's general tab
    // settings as they were before the migration.
    const TabSettings expectedTabs
            = cppFallback ? tabSettings(TabSettings::TabsOnly, 3, 3, TabSettings::AlignNotAtAll)
                          : TextEditorSettings::codeStyle()->currentTabSettings();
    // If the general settings happened to equal the old C++ values, the second row would pass
    // whichever source the migration used. This check rules that out.
    if (!cppFallback) {
        QVERIFY(expectedTabs != tabSettings(TabSettings::TabsOnly, 3, 3,
                                            TabSettings::AlignNotAtAll));
    }

    QSettings *s = settings();
    // In the first row these keys must turn into TabsOnly, 3, 3 and AlignNotAtAll: SpacesForTabs
    // false selects tabs, and PaddingMode 0 selects no alignment. The second row must ignore them
    // but still take over IndentSwitchLabels.
    s->setValue("CppTabPreferences/SpacesForTabs", false);
    s->setValue("CppTabPreferences/TabSize", 3);
    s->setValue("CppTabPreferences/IndentSize", 3);
    s->setValue("CppTabPreferences/PaddingMode", 0);
    s->setValue("CppCodeStyleSettings/IndentSwitchLabels", true);
    if (cppFallback)
        s->setValue("CppTabPreferences/CurrentFallback", "CppGlobal");

    startSettings();
    TextEditor::CodeStylePool *pool = TextEditorSettings::codeStylePool("Cpp");
    auto legacy = qobject_cast<CppCodeStylePreferences *>(pool->codeStyle("legacy"));
    QVERIFY(legacy);
    QCOMPARE(legacy->displayName(), QString("Old Orbelin"));
    QVERIFY(!legacy->isReadOnly());
    QCOMPARE(legacy->tabSettings(), expectedTabs);
    CppCodeStyleSettings expectedCodeStyle;
    expectedCodeStyle.indentSwitchLabels = true;
    QCOMPARE(legacy->codeStyleSettings(), expectedCodeStyle);
    // The migrated style is not merely added to the pool: it becomes the current delegate, and
    // that choice is stored at once, so the next start finds it.
    QCOMPARE(m_tools->cppCodeStyle()->currentDelegate(), legacy);
    QCOMPARE(s->value("CppCodeStyleSettings/CurrentPreferences").toByteArray(),
             QByteArray("legacy"));
    QCOMPARE(s->value("CppCodeStyleSettings/LegacyTransformed"), QVariant(true));

    // The next start finds the saved style and migrates nothing again.
    m_tools.reset();
    startSettings();
    pool = TextEditorSettings::codeStylePool("Cpp");
    // The three styles of a fresh start plus "legacy". The old keys are still in the ini here, so
    // LegacyTransformed has to keep them from being migrated again.
    QCOMPARE(pool->codeStyles().size(), 4);
    QCOMPARE(m_tools->cppCodeStyle()->currentDelegateId(), QByteArray("legacy"));
}

void tst_CppToolsSettings::secondInstanceRefused()
{
    startSettings();
    TestLib::MessageLog log;
    {
        // The inner scope ends the second object's life before the last checks. Its destructor
        // must leave the first object's instance pointer and registrations alone.
        CppToolsSettings second;
        QCOMPARE(CppToolsSettings::instance(), m_tools.get());
    }
    // One entry for the construction and the destruction together.
    QCOMPARE(log.softAssertions(), QStringList{"!m_instance"});
    QCOMPARE(CppToolsSettings::instance(), m_tools.get());
    QCOMPARE(TextEditorSettings::codeStyle("Cpp"), m_tools->cppCodeStyle());
}

void tst_CppToolsSettings::outlineSorting()
{
    startSettings();
    QVERIFY(m_tools->sortedEditorDocumentOutline());
    QSignalSpy spy(m_tools.get(), &CppToolsSettings::editorDocumentOutlineSortingChanged);
    m_tools->setSortedEditorDocumentOutline(false);
    QVERIFY(!m_tools->sortedEditorDocumentOutline());
    QCOMPARE(settings()->value("CppTools/SortedMethodOverview"), QVariant(false));
    m_tools->setSortedEditorDocumentOutline(true);
    m_tools->setSortedEditorDocumentOutline(true);
    // Three calls give three signals: the second call with true repeats the value and is announced
    // all the same. Code that reacts to the signal must cope with an unchanged value.
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.last().first(), QVariant(true));
}

void tst_CppToolsSettings::commentsSettingsWrittenOnChange()
{
    settings()->setValue("CppToolsDocumentationComments/AddLeadingAsterisks", false);
    startSettings();
    QVERIFY(!m_tools->commentsSettings().leadingAsterisks);

    // Empties the group so that a write becomes visible. If setting equal values wrote anything,
    // the group would be back in the ini.
    settings()->remove("CppToolsDocumentationComments");
    CommentsSettings same = m_tools->commentsSettings();
    m_tools->setCommentsSettings(same);
    QVERIFY(!settings()->childGroups().contains("CppToolsDocumentationComments"));

    same.enableDoxygen = false;
    same.generateBrief = false;
    m_tools->setCommentsSettings(same);
    QCOMPARE(m_tools->commentsSettings(), same);
    QCOMPARE(settings()->value("CppToolsDocumentationComments/EnableDoxygenBlocks"),
             QVariant(false));
    // This field was not touched by the change; it still holds the false loaded at the start. Its
    // key was removed above, so finding it again shows that a change writes unchanged fields too.
    QCOMPARE(settings()->value("CppToolsDocumentationComments/AddLeadingAsterisks"),
             QVariant(false));
}

void tst_CppToolsSettings::overviewFollowsGlobalStyle()
{
    {
        // Has to run before startSettings(): with no global style to ask, the call logs one soft
        // assertion and returns an overview with the default star binding.
        TestLib::MessageLog log;
        QCOMPARE(CppCodeStyleSettings::overviewForGlobalCodeStyle().starBinding,
                 CPlusPlus::Overview().starBinding);
        QCOMPARE(log.softAssertions(), QStringList{"cppCodeStylePreferences"});
    }

    startSettings();
    TextEditor::CodeStylePool *pool = TextEditorSettings::codeStylePool("Cpp");
    CppCodeStyleSettings typeName;
    typeName.bindStarToIdentifier = false;
    typeName.bindStarToTypeName = true;
    TextEditor::ICodeStylePreferences *custom
            = pool->createCodeStyle("custom", TabSettings(), QVariant::fromValue(typeName),
                                    "Custom");
    QVERIFY(custom);
    // The overview follows the delegate of the global style, so choosing another delegate is
    // enough to change the star binding.
    m_tools->cppCodeStyle()->setCurrentDelegate(custom);

    TestLib::MessageLog log;
    QCOMPARE(CppCodeStyleSettings::overviewForGlobalCodeStyle().starBinding,
             int(CPlusPlus::Overview::StarBindsToTypeName));
    // Without a project the project's style is the global one.
    QCOMPARE(CppCodeStyleSettings::overviewForProjectCodeStyle().starBinding,
             int(CPlusPlus::Overview::StarBindsToTypeName));
    QVERIFY(log.softAssertions().isEmpty());
}

void tst_CppToolsSettings::factory()
{
    CppCodeStylePreferencesFactory factory;
    QCOMPARE(factory.languageId(), Core::Id("Cpp"));
    QCOMPARE(factory.displayName(), QString("C++"));

    // The created styles have no parent, as checked below, so the test owns them and deletes them
    // through the unique pointers.
    std::unique_ptr<TextEditor::ICodeStylePreferences> a(factory.createCodeStyle());
    std::unique_ptr<TextEditor::ICodeStylePreferences> b(factory.createCodeStyle());
    auto cppA = qobject_cast<CppCodeStylePreferences *>(a.get());
    auto cppB = qobject_cast<CppCodeStylePreferences *>(b.get());
    QVERIFY(cppA && cppB && cppA != cppB);
    QVERIFY(!a->parent());
    cppA->setCodeStyleSettings(CppCodeStyleSettings());
    CppCodeStyleSettings changed;
    changed.alignAssignments = true;
    // Changes one object after both exist. If the factory handed out shared data, the change would
    // also appear in cppB.
    cppA->setCodeStyleSettings(changed);
    QCOMPARE(cppB->codeStyleSettings(), CppCodeStyleSettings());

    std::unique_ptr<TextEditor::Indenter> indenter(factory.createIndenter());
    QVERIFY(dynamic_cast<CppQtStyleIndenter *>(indenter.get()));
    QWidget host;
    QVERIFY(factory.createEditor(a.get(), &host));
    QVERIFY(!factory.snippetProvider());

    const QString preview = factory.previewText();
    // Compares just the beginning and the end of the preview, including their indentation; the
    // text between them can change without failing here.
    QVERIFY(preview.startsWith("#include <math.h>\n\nclass Complex\n    {\npublic:\n"));
    QVERIFY(preview.endsWith("        } // namespace Bar\n    } // namespace Foo\n"));
}

QTEST_MAIN(tst_CppToolsSettings)

#include "tst_cpptoolssettings.moc"
