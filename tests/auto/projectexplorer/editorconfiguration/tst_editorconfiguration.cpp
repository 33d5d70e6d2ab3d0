/*
 * Checks how a project's editor configuration reaches open editors, how it is stored in a map and
 * read back, and how two settings panels show and change it. initTestCase sets up what lasts for
 * the whole run: the editor environment, the global settings, a text editor factory and one test
 * language with a global style. init then gives each test a new session with a project, and
 * cleanup takes both down. Tests change that project's configuration or a free-standing one and
 * compare the outcome with TextEditorSettings. Global state that a test alters must be put back,
 * as later tests share it.
 */
#include <projectexplorer/codestylesettingspropertiespage.h>
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/editorsettingspropertiespage.h>
#include <projectexplorer/project.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/texteditorfactory.h>

#include <core/editormanager/editormanager.h>

#include <texteditor/codestylepool.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/behaviorsettings.h>
#include <texteditor/behaviorsettingswidget.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/storagesettings.h>
#include <texteditor/typingsettings.h>
#include <texteditor/normalindenter.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/tabsettings.h>
#include <texteditor/texteditorsettings.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextCodec>
#include <QtTest>

#include <limits>
#include <memory>

using namespace ProjectExplorer;
using namespace TextEditor;
using TestLib::FakeProject;

namespace {

// Ties the factory, the pool, the global style and the "language" entries of stored maps together;
// they must all use the same id.
const char kLanguage[] = "Test.Language";

// Counts the slots a settings source has for its margin signal.
class ReceiverCount : public QObject
{
public:
    static int margin(const QObject *source)
    {
        // receivers() is protected in QObject, so it takes a subclass to call it. The signal is
        // looked up by its text, so the argument type has to be spelled with its namespace as
        // here; a signature that matches no signal counts 0.
        return static_cast<const ReceiverCount *>(source)->receivers(
                    SIGNAL(marginSettingsChanged(TextEditor::MarginSettings)));
    }
};

// The least a language needs here: a simple style, a normal indenter and a one-letter preview. It
// has no style editor and no snippets, so whoever uses the factory must accept null for both.
class TestCodeStyleFactory : public ICodeStylePreferencesFactory
{
public:
    Core::Id languageId() override { return kLanguage; }
    QString displayName() override { return QStringLiteral("Test"); }
    ICodeStylePreferences *createCodeStyle() const override
    {
        return new SimpleCodeStylePreferences;
    }
    QWidget *createEditor(ICodeStylePreferences *, QWidget *) const override { return nullptr; }
    Indenter *createIndenter() const override { return new NormalIndenter; }
    ISnippetProvider *snippetProvider() const override { return nullptr; }
    QString previewText() const override { return QStringLiteral("a"); }
};

// The names of the settings signals in the order the configuration emits them.
QStringList *recordSignals(EditorConfiguration *config)
{
    // Shared by the connections below and tied to the life of the configuration. Callers may read
    // and clear the list, but must not delete it or use it once the configuration is gone.
    auto names = new QStringList;
    QObject::connect(config, &EditorConfiguration::typingSettingsChanged,
                     [names] { *names << "typing"; });
    QObject::connect(config, &EditorConfiguration::storageSettingsChanged,
                     [names] { *names << "storage"; });
    QObject::connect(config, &EditorConfiguration::behaviorSettingsChanged,
                     [names] { *names << "behavior"; });
    QObject::connect(config, &EditorConfiguration::extraEncodingSettingsChanged,
                     [names] { *names << "encoding"; });
    QObject::connect(config, &EditorConfiguration::marginSettingsChanged,
                     [names] { *names << "margin"; });
    // destroyed comes from the base destructor, when the configuration can no longer emit its own
    // signals, so no recorder runs after the list is deleted.
    QObject::connect(config, &QObject::destroyed, [names] { delete names; });
    return names;
}

// A second language that has just a factory; neither a pool nor a global style is registered for
// it. Its own id keeps it from replacing the first language.
class OtherCodeStyleFactory : public TestCodeStyleFactory
{
public:
    Core::Id languageId() override { return "Test.Other"; }
    QString displayName() override { return QStringLiteral("Other"); }
};

} // namespace

class tst_EditorConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void freshConfigurationMap();
    void codeStyleListWithGap_data();
    void codeStyleListWithGap();
    void panelSwitchesOpenEditors();
    void editorsOpenedLaterTakeProjectSettings();
    void openEditorsJoinAddedProject();
    void restoreGlobal();
    void reconfiguredEditorIsReleasedOnce();
    void tabSettingsOfFilesNotOpen();
    void codeStylePanelListsLanguages();
    void switchingAgainKeepsOneConnection();
    void settersAnnounce_data();
    void settersAnnounce();
    void restoreGlobalAnnounces();
    void roundTripThroughMap_data();
    void roundTripThroughMap();
    void entriesPastTheCountAreIgnored();
    void otherProjectsLeaveEditorsAlone();
    void removingProjectReleasesEditors();
    void tabSettingsOfFilesNotOpenAreTheProjectsOwn_data();
    void tabSettingsOfFilesNotOpenAreTheProjectsOwn();
    void editorPanelShowsAndEdits_data();
    void editorPanelShowsAndEdits();
    void codeStylePanelShowsProjectStyles();

private:
    TextEditorWidget *openWidget(const QString &name);

    // Members are destroyed in reverse order, so the environment outlasts the settings, the
    // factory and the session below it.
    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<TextEditorSettings> m_settings;
    // Also known to the plugin manager by plain pointer, so cleanupTestCase withdraws it there
    // before this pointer deletes it.
    std::unique_ptr<TestLib::TextEditorFactory> m_textFactory;
    // The global style of the test language, shared by all tests. A test that changes its tab
    // settings restores them at the end.
    ICodeStylePreferences *m_languageStyle = nullptr;
    std::unique_ptr<SessionManager> m_session;
    // Replaced by init before each test, so a test may take the project out of the session.
    FakeProject *m_project = nullptr;
};

void tst_EditorConfiguration::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Registers the compiled-in resource by hand, which Qt requires when a resource is linked from
    // a static library.
    Q_INIT_RESOURCE(styles);
    QVERIFY(m_env.setUp("text/x-vortane-fake", "*.fake"));
    m_settings.reset(new TextEditorSettings);
    // Takes text/plain, so the .txt files that the tests write open in a text editor.
    m_textFactory.reset(new TestLib::TextEditorFactory("Test.TextEditor", {"text/plain"}));
    ExtensionSystem::PluginManager::addObject(m_textFactory.get());

    auto factory = new TestCodeStyleFactory;
    // The settings object is handed to the pool, so it has to exist by now.
    auto pool = new CodeStylePool(factory, m_settings.get());
    m_languageStyle = new SimpleCodeStylePreferences;
    // Stored maps refer to a style by its id, so freshConfigurationMap finds this one as the
    // current preferences.
    m_languageStyle->setId("TestGlobal");
    pool->addCodeStyle(m_languageStyle);
    TextEditorSettings::registerCodeStyleFactory(factory);
    TextEditorSettings::registerCodeStylePool(kLanguage, pool);
    // From here on a new configuration's style for the language follows this one. The projects are
    // created later, in init, and so pick it up.
    TextEditorSettings::registerCodeStyle(kLanguage, m_languageStyle);
}

void tst_EditorConfiguration::init()
{
    // Comes before addProject, which works on the current session. cleanup has reset the previous
    // one, so two sessions never exist side by side.
    m_session.reset(new SessionManager);
    // Membership goes by path: q.txt and outside.txt, which some tests open, are not listed and so
    // count as foreign files. openWidget writes a file when a test opens it.
    m_project = new FakeProject("P", {m_env.dir.filePath("in.txt"),
                                      m_env.dir.filePath("later.txt")});
    SessionManager::addProject(m_project);
}

void tst_EditorConfiguration::cleanup()
{
    // Editors go first, while the project whose settings they may use still exists; the projects
    // then go while there is still a session to close them in.
    Core::EditorManager::closeAllEditors(false);
    SessionManager::closeAllProjects();
    m_session.reset();
}

void tst_EditorConfiguration::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(m_textFactory.get());
    m_env.tearDown();
}

TextEditorWidget *tst_EditorConfiguration::openWidget(const QString &name)
{
    // qobject_cast passes null on, so a failed opening and an editor of another kind both end in a
    // null result. Callers check for it before they use the widget.
    auto editor = qobject_cast<BaseTextEditor *>(
                Core::EditorManager::openEditor(m_env.writeFile(name)));
    return editor ? editor->editorWidget() : nullptr;
}

void tst_EditorConfiguration::freshConfigurationMap()
{
    EditorConfiguration config;
    const QVariantMap map = config.toMap();
    QCOMPARE(map.value("EditorConfiguration.UseGlobal"), QVariant(true));
    QCOMPARE(map.value("EditorConfiguration.Codec").toByteArray(),
             Core::EditorManager::defaultTextCodec()->name());
    // One language is registered, so the list has one entry.
    QCOMPARE(map.value("EditorConfiguration.CodeStyle.Count"), QVariant(1));
    // While the language style follows another one, its entry holds just the id of that style and
    // no tab settings of its own.
    QCOMPARE(map.value("EditorConfiguration.CodeStyle.0").toMap(),
             QVariantMap({{"language", QByteArray(kLanguage)},
                          {"value", QVariantMap({{"CurrentPreferences", "TestGlobal"}})}}));
    // The general style follows a global one too, yet has no such key; its tab size stands
    // directly in the map.
    QVERIFY(!map.contains("EditorConfiguration.CurrentPreferences"));
    QVERIFY(map.contains("EditorConfiguration.TabSize"));
    QVERIFY(map.contains("EditorConfiguration.MarginColumn"));
    QCOMPARE(config.codeStyle(kLanguage)->currentDelegate(), m_languageStyle);
    QCOMPARE(config.codeStyle(kLanguage)->displayName(), QString("Project Test"));
    QCOMPARE(config.codeStyle()->currentDelegate(), TextEditorSettings::codeStyle());
}

void tst_EditorConfiguration::codeStyleListWithGap_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("gap") << 2;
    // The count comes from a stored file and may be damaged. A loop that trusted it would go
    // through 2147483647 indexes, so reading has to get by with the entries that exist.
    QTest::newRow("damaged-count") << std::numeric_limits<int>::max();
}

void tst_EditorConfiguration::codeStyleListWithGap()
{
    QFETCH(int, count);
    TabSettings tabs;
    tabs.tabSize = 3;
    QVariantMap value;
    tabs.toMap(QString(), &value);
    // Entry 0 is missing and entry 1 holds a tab size of 3. Reading must warn about the gap and
    // carry on, not stop at the first missing entry.
    const QVariantMap map = {
        {"EditorConfiguration.CodeStyle.Count", count},
        {"EditorConfiguration.CodeStyle.1", QVariantMap({{"language", QByteArray(kLanguage)},
                                                         {"value", value}})}};

    EditorConfiguration config;
    // Must be set up before fromMap(). The test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "No data for code style settings list 0 found!");
    config.fromMap(map);
    QCOMPARE(config.codeStyle(kLanguage)->tabSettings().tabSize, 3);
    // Keys the map lacks keep what the configuration had.
    QVERIFY(config.useGlobalSettings());
    QCOMPARE(config.textCodec(), Core::EditorManager::defaultTextCodec());
}

void tst_EditorConfiguration::panelSwitchesOpenEditors()
{
    TextEditorWidget *widget = openWidget("in.txt");
    QVERIFY(widget);
    const MarginSettings global = TextEditorSettings::marginSettings();
    // The project starts with the global settings, so the editor shows them although its file
    // belongs to the project.
    QCOMPARE(widget->marginSettings(), global);

    ProjectExplorer::Internal::EditorSettingsWidget panel(m_project);
    // Children are found by object name, so renaming one in the form makes this null and the check
    // below fails.
    auto selector = panel.findChild<QComboBox *>("globalSelector");
    auto showMargin = panel.findChild<QCheckBox *>("showWrapColumn");
    auto column = panel.findChild<QSpinBox *>("wrapColumn");
    auto restore = panel.findChild<QPushButton *>("restoreButton");
    QVERIFY(selector && showMargin && column && restore);
    QCOMPARE(selector->currentText(), QString("Global"));
    QVERIFY(!restore->isEnabled());

    // A key press counts as a user's choice and makes the combo box emit activated(), which
    // setCurrentIndex() would not do.
    QTest::keyClick(selector, Qt::Key_Down);
    QCOMPARE(selector->currentText(), QString("Custom"));
    QVERIFY(restore->isEnabled());
    QVERIFY(!m_project->editorConfiguration()->useGlobalSettings());
    showMargin->setChecked(true);
    column->setValue(100);
    QCOMPARE(widget->marginSettings().showMargin, true);
    QCOMPARE(widget->marginSettings().marginColumn, 100);

    // With the margin hidden its column cannot be edited, and the editor hears of the change at
    // once.
    showMargin->setChecked(false);
    QVERIFY(!column->isEnabled());
    QCOMPARE(widget->marginSettings().showMargin, false);

    QTest::keyClick(selector, Qt::Key_Up);
    QCOMPARE(widget->marginSettings(), global);
    // Back on its own values, the editor no longer hears the project.
    m_project->editorConfiguration()->setWrapColumn(120);
    QCOMPARE(widget->marginSettings(), global);
}

void tst_EditorConfiguration::editorsOpenedLaterTakeProjectSettings()
{
    EditorConfiguration *config = m_project->editorConfiguration();
    // Everything is set before the file is opened, so the values can reach the editor only through
    // the configuring done on opening.
    config->setUseGlobalSettings(false);
    config->setMarginSettings({true, 60});
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    config->setTextCodec(latin1);

    TextEditorWidget *widget = openWidget("later.txt");
    QVERIFY(widget);
    QCOMPARE(widget->marginSettings().marginColumn, 60);
    // Comparing pointers works because Qt keeps one codec object for each encoding.
    QCOMPARE(widget->textDocument()->codec(), latin1);

    // Files outside the project keep the global settings.
    TextEditorWidget *outside = openWidget("outside.txt");
    QVERIFY(outside);
    QCOMPARE(outside->marginSettings(), TextEditorSettings::marginSettings());
}

void tst_EditorConfiguration::openEditorsJoinAddedProject()
{
    // Opened while no project in the session lists the file, so the editor starts out with the
    // global settings.
    TextEditorWidget *widget = openWidget("q.txt");
    QVERIFY(widget);
    auto q = new FakeProject("Q", {m_env.dir.filePath("q.txt")});
    // Q is set up before it joins the session. The column 72 can then reach the editor only
    // through addProject, which has to go over the editors already open.
    q->editorConfiguration()->setUseGlobalSettings(false);
    q->editorConfiguration()->setMarginSettings({true, 72});

    SessionManager::addProject(q);
    QCOMPARE(widget->marginSettings().marginColumn, 72);
}

void tst_EditorConfiguration::restoreGlobal()
{
    EditorConfiguration *config = m_project->editorConfiguration();
    config->setUseGlobalSettings(false);
    config->setMarginSettings({true, 60});
    config->setTextCodec(QTextCodec::codecForName("ISO-8859-1"));

    // Opening the panel must show the stored values without changing them, hence the checks on
    // both the spin box and the configuration.
    ProjectExplorer::Internal::EditorSettingsWidget panel(m_project);
    auto selector = panel.findChild<QComboBox *>("globalSelector");
    auto column = panel.findChild<QSpinBox *>("wrapColumn");
    QCOMPARE(selector->currentText(), QString("Custom"));
    QCOMPARE(column->value(), 60);
    QCOMPARE(config->marginSettings().marginColumn, 60);

    QTest::mouseClick(panel.findChild<QPushButton *>("restoreButton"), Qt::LeftButton);
    QCOMPARE(config->marginSettings(), TextEditorSettings::marginSettings());
    QCOMPARE(config->textCodec(), Core::EditorManager::defaultTextCodec());
    QCOMPARE(column->value(), TextEditorSettings::marginSettings().marginColumn);
    // Restoring copies the global values into the project; it does not switch the project back to
    // following them.
    QVERIFY(!config->useGlobalSettings());
}

void tst_EditorConfiguration::reconfiguredEditorIsReleasedOnce()
{
    TabSettings own;
    own.tabSize = 5;
    EditorConfiguration *config = m_project->editorConfiguration();
    config->setUseGlobalSettings(false);
    config->codeStyle()->setTabSettings(own);
    // A guarded pointer, which becomes null when the widget is deleted and so shows when the
    // editor is really gone.
    QPointer<TextEditorWidget> widget = openWidget("in.txt");
    QVERIFY(widget);
    QCOMPARE(widget->textDocument()->tabSettings().tabSize, 5);
    // Each change of the file list configures the open editors again.
    m_project->setFiles(m_project->files(Project::AllFiles));
    m_project->setFiles(m_project->files(Project::AllFiles));

    Core::EditorManager::closeAllEditors(false);
    // Waits in the event loop, as the widget may be deleted some time after the editor is closed.
    QTRY_VERIFY(!widget);
    // Releasing the editors must not touch the closed one.
    SessionManager::removeProject(m_project);
    QVERIFY(SessionManager::projects().isEmpty());
}

void tst_EditorConfiguration::tabSettingsOfFilesNotOpen()
{
    TabSettings own;
    own.tabSize = 5;
    EditorConfiguration *config = m_project->editorConfiguration();
    config->setUseGlobalSettings(false);
    config->codeStyle()->setTabSettings(own);

    // With no document given, the settings are looked up by path: a file of the project gets the
    // project's 5, a foreign one the global value.
    QCOMPARE(actualTabSettings(m_env.dir.filePath("in.txt"), nullptr).tabSize, 5);
    QCOMPARE(actualTabSettings("/elsewhere/x.txt", nullptr),
             TextEditorSettings::codeStyle()->tabSettings());
}

void tst_EditorConfiguration::codeStylePanelListsLanguages()
{
    ProjectExplorer::Internal::CodeStyleSettingsWidget panel(m_project);
    auto languages = panel.findChild<QComboBox *>("languageComboBox");
    auto stack = panel.findChild<QStackedWidget *>("stackedWidget");
    QVERIFY(languages && stack);
    // Only languages with a registered factory are listed, one page for each; the general style
    // has no entry.
    QCOMPARE(languages->count(), 1);
    QCOMPARE(languages->itemText(0), QString("Test"));
    QCOMPARE(stack->count(), 1);
}

// Each restore and each opening of the Editor panel sets the switch again; an
// open editor must still hear each source at most once.
void tst_EditorConfiguration::switchingAgainKeepsOneConnection()
{
    QVERIFY(openWidget("in.txt"));
    EditorConfiguration *config = m_project->editorConfiguration();
    // Taken with the editor connected. Other listeners may be in the number too, so the checks
    // below compare against it and not against a fixed count.
    const int global = ReceiverCount::margin(TextEditorSettings::instance());
    config->setUseGlobalSettings(true);
    // Reading a map sets the switch as well, so this is one more way to connect the editor a
    // second time.
    config->fromMap(config->toMap());
    ProjectExplorer::Internal::EditorSettingsWidget panel(m_project);
    QCOMPARE(ReceiverCount::margin(TextEditorSettings::instance()), global);
    // The project still follows the global settings, so neither the editor nor the panel listens
    // to its margin.
    QCOMPARE(ReceiverCount::margin(config), 0);

    config->setUseGlobalSettings(false);
    config->setUseGlobalSettings(false);
    m_project->setFiles(m_project->files(Project::AllFiles));
    // The editor has moved from one source to the other: one receiver here and one fewer at the
    // global settings. A connection left behind would apply global margins to an editor with
    // custom ones.
    QCOMPARE(ReceiverCount::margin(config), 1);
    QCOMPARE(ReceiverCount::margin(TextEditorSettings::instance()), global - 1);
}

void tst_EditorConfiguration::settersAnnounce_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("emitted");
    // The rows assume a margin that starts hidden at column 80. Margin setters stay silent when
    // the value is the same, while the other four setters announce every call.
    QTest::newRow("same column") << "column=80" << QStringList();
    QTest::newRow("new column") << "column=81" << QStringList({"margin"});
    QTest::newRow("same show") << "show=false" << QStringList();
    QTest::newRow("new show") << "show=true" << QStringList({"margin"});
    QTest::newRow("same margin") << "margin=false,80" << QStringList();
    QTest::newRow("new margin") << "margin=true,80" << QStringList({"margin"});
    QTest::newRow("same typing") << "typing" << QStringList({"typing"});
    QTest::newRow("same storage") << "storage" << QStringList({"storage"});
    QTest::newRow("same behavior") << "behavior" << QStringList({"behavior"});
    QTest::newRow("same encoding") << "encoding" << QStringList({"encoding"});
}

void tst_EditorConfiguration::settersAnnounce()
{
    QFETCH(QString, call);
    QFETCH(QStringList, emitted);
    EditorConfiguration config;
    // Guards the starting point of the "same" rows; with another default they would no longer test
    // an unchanged value.
    QCOMPARE(config.marginSettings(), MarginSettings());
    QStringList *names = recordSignals(&config);
    // Takes what follows the "=": "margin=true,80" gives "true,80", which is split at the comma
    // into true and 80. Calls without "=" make no use of it.
    const QString value = call.section('=', 1);
    if (call.startsWith("column="))
        config.setWrapColumn(value.toInt());
    else if (call.startsWith("show="))
        config.setShowWrapColumn(value == "true");
    else if (call.startsWith("margin="))
        config.setMarginSettings({value.section(',', 0, 0) == "true",
                                  value.section(',', 1).toInt()});
    else if (call == "typing")
        config.setTypingSettings(config.typingSettings());
    else if (call == "storage")
        config.setStorageSettings(config.storageSettings());
    else if (call == "behavior")
        config.setBehaviorSettings(config.behaviorSettings());
    else if (call == "encoding")
        config.setExtraEncodingSettings(config.extraEncodingSettings());
    QCOMPARE(*names, emitted);
    if (call.startsWith("column="))
        QCOMPARE(config.marginSettings().marginColumn, value.toInt());
    if (call.startsWith("show="))
        QCOMPARE(config.marginSettings().showMargin, value == "true");
}

void tst_EditorConfiguration::restoreGlobalAnnounces()
{
    EditorConfiguration config;
    config.setUseGlobalSettings(false);
    TabSettings own;
    own.tabSize = 5;
    config.codeStyle()->setTabSettings(own);
    TypingSettings typing = config.typingSettings();
    // Flipped and not set to a fixed value, so it differs from the global one whatever that is.
    typing.autoIndent = !typing.autoIndent;
    config.setTypingSettings(typing);
    StorageSettings storage = config.storageSettings();
    storage.cleanWhitespace = !storage.cleanWhitespace;
    config.setStorageSettings(storage);
    config.setTextCodec(QTextCodec::codecForName("ISO-8859-1"));
    // Attached after the changes above, so the list holds only what restoring emits.
    QStringList *names = recordSignals(&config);

    config.cloneGlobalSettings();
    // The margin is still the global one, so only it stays silent.
    QCOMPARE(*names, QStringList({"typing", "storage", "behavior", "encoding"}));
    QCOMPARE(config.codeStyle()->tabSettings(), TextEditorSettings::codeStyle()->tabSettings());
    QCOMPARE(config.typingSettings(), TextEditorSettings::typingSettings());
    QCOMPARE(config.storageSettings(), TextEditorSettings::storageSettings());
    QCOMPARE(config.textCodec(), Core::EditorManager::defaultTextCodec());

    names->clear();
    // Makes the margin differ from the global one. The signal this causes is cleared again, so a
    // "margin" found below comes from restoring.
    config.setWrapColumn(90);
    names->clear();
    config.cloneGlobalSettings();
    // Margin comes last, after the four groups that are announced on every restore.
    QCOMPARE(names->last(), QString("margin"));
    QCOMPARE(config.marginSettings(), TextEditorSettings::marginSettings());
}

void tst_EditorConfiguration::roundTripThroughMap_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("expectedCodec");
    QTest::newRow("latin1") << QByteArray("ISO-8859-1") << QByteArray("ISO-8859-1");
    // A codec name this Qt does not know has to end in the default codec, not in a null one.
    QTest::newRow("unknown") << QByteArray("no-such-codec")
                             << Core::EditorManager::defaultTextCodec()->name();
}

void tst_EditorConfiguration::roundTripThroughMap()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, expectedCodec);
    EditorConfiguration stored;
    stored.setUseGlobalSettings(false);
    TabSettings own;
    own.tabSize = 5;
    stored.codeStyle()->setTabSettings(own);
    TabSettings language;
    language.tabSize = 6;
    // A style that follows another one is stored by that style's id alone. Letting go of it first
    // gets the tab size 6 into the map.
    stored.codeStyle(kLanguage)->setCurrentDelegate(nullptr);
    stored.codeStyle(kLanguage)->setTabSettings(language);
    TypingSettings typing = stored.typingSettings();
    typing.autoIndent = !typing.autoIndent;
    stored.setTypingSettings(typing);
    stored.setMarginSettings({true, 66});
    QVariantMap map = stored.toMap();
    // Written into the map directly, because an unknown name has no codec object that could be
    // passed to setTextCodec().
    map.insert("EditorConfiguration.Codec", codec);

    EditorConfiguration restored;
    restored.fromMap(map);
    QVERIFY(!restored.useGlobalSettings());
    QCOMPARE(restored.textCodec()->name(), expectedCodec);
    QCOMPARE(restored.codeStyle()->tabSettings().tabSize, 5);
    // With custom settings the general style stands on its own; following the global style again
    // would hide the 5.
    QCOMPARE(restored.codeStyle()->currentDelegate(), nullptr);
    QCOMPARE(restored.codeStyle(kLanguage)->tabSettings().tabSize, 6);
    QCOMPARE(restored.typingSettings(), typing);
    QCOMPARE(restored.marginSettings(), MarginSettings({true, 66}));
}

void tst_EditorConfiguration::entriesPastTheCountAreIgnored()
{
    // Builds a stored entry for the test language. It names no style to follow, so its own tab
    // size counts.
    const auto entry = [](int tabSize) {
        TabSettings tabs;
        tabs.tabSize = tabSize;
        QVariantMap value;
        tabs.toMap(QString(), &value);
        return QVariantMap({{"language", QByteArray(kLanguage)}, {"value", value}});
    };
    EditorConfiguration config;
    // Both entries are for the same language, so reading one too many would replace the 3 with 7.
    config.fromMap({{"EditorConfiguration.CodeStyle.Count", 1},
                    {"EditorConfiguration.CodeStyle.0", entry(3)},
                    {"EditorConfiguration.CodeStyle.1", entry(7)}});
    QCOMPARE(config.codeStyle(kLanguage)->tabSettings().tabSize, 3);
}

// Switching or removing one project leaves the editors of another one alone.
void tst_EditorConfiguration::otherProjectsLeaveEditorsAlone()
{
    auto q = new FakeProject("Q", {m_env.dir.filePath("q.txt")});
    SessionManager::addProject(q);
    TabSettings own;
    own.tabSize = 5;
    EditorConfiguration *config = m_project->editorConfiguration();
    config->codeStyle()->setTabSettings(own);
    config->setUseGlobalSettings(false);
    TextEditorWidget *mine = openWidget("in.txt");
    TextEditorWidget *theirs = openWidget("q.txt");
    QVERIFY(mine && theirs);
    QCOMPARE(mine->textDocument()->tabSettings().tabSize, 5);

    config->setMarginSettings({true, 61});
    // Set a second time to run through the editors again; only those of this project may be
    // touched.
    config->setUseGlobalSettings(false);
    QCOMPARE(theirs->marginSettings(), TextEditorSettings::marginSettings());
    QCOMPARE(mine->marginSettings(), MarginSettings({true, 61}));

    // Removing Q must release Q's editors alone. If it also released the other project's, the new
    // tab size 6 below would not reach in.txt.
    SessionManager::removeProject(q);
    own.tabSize = 6;
    config->codeStyle()->setTabSettings(own);
    QCOMPARE(mine->textDocument()->tabSettings().tabSize, 6);
}

void tst_EditorConfiguration::removingProjectReleasesEditors()
{
    TabSettings own;
    own.tabSize = 5;
    EditorConfiguration *config = m_project->editorConfiguration();
    config->codeStyle()->setTabSettings(own);
    config->setUseGlobalSettings(false);
    TextEditorWidget *widget = openWidget("in.txt");
    QVERIFY(widget);
    QCOMPARE(widget->textDocument()->tabSettings().tabSize, 5);

    // The editor stays open, so it has to go back to the global style; otherwise it would keep
    // using a style owned by the removed project.
    SessionManager::removeProject(m_project);
    QCOMPARE(widget->textDocument()->tabSettings(),
             TextEditorSettings::codeStyle()->currentTabSettings());
}

// The project's own value, also while it follows the global style.
void tst_EditorConfiguration::tabSettingsOfFilesNotOpenAreTheProjectsOwn_data()
{
    QTest::addColumn<bool>("useGlobal");
    QTest::newRow("global") << true;
    QTest::newRow("custom") << false;
}

void tst_EditorConfiguration::tabSettingsOfFilesNotOpenAreTheProjectsOwn()
{
    QFETCH(bool, useGlobal);
    TabSettings own = TextEditorSettings::codeStyle()->tabSettings();
    // Set off from the global size, so the two cannot be mixed up: with a global size of 8 the
    // project's own is 11.
    own.tabSize = own.tabSize + 3;
    EditorConfiguration *config = m_project->editorConfiguration();
    config->codeStyle()->setTabSettings(own);
    config->setUseGlobalSettings(useGlobal);
    // Expects the style's own tab settings in both rows, not those of the style it follows. With a
    // document at hand the result may differ.
    QCOMPARE(actualTabSettings(m_env.dir.filePath("in.txt"), nullptr), own);
}

void tst_EditorConfiguration::editorPanelShowsAndEdits_data()
{
    QTest::addColumn<bool>("useGlobal");
    QTest::newRow("global") << true;
    QTest::newRow("custom") << false;
}

void tst_EditorConfiguration::editorPanelShowsAndEdits()
{
    QFETCH(bool, useGlobal);
    EditorConfiguration *config = m_project->editorConfiguration();
    TabSettings own = TextEditorSettings::codeStyle()->tabSettings();
    own.tabSize += 3;
    config->codeStyle()->setTabSettings(own);
    // Checked, which the unfilled form is not.
    TypingSettings typing = config->typingSettings();
    typing.autoIndent = true;
    config->setTypingSettings(typing);
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    config->setTextCodec(latin1);
    config->setMarginSettings({true, 60});
    config->setUseGlobalSettings(useGlobal);
    const QVariantMap before = config->toMap();

    ProjectExplorer::Internal::EditorSettingsWidget panel(m_project);
    // Filling the form must not write back. A widget that signals while the panel loads could
    // otherwise store half-filled values over the project's.
    QCOMPARE(config->toMap(), before);
    auto behavior = panel.findChild<BehaviorSettingsWidget *>("behaviorSettingsWidget");
    auto display = panel.findChild<QGroupBox *>("displaySettings");
    auto typingBox = panel.findChild<QGroupBox *>("groupBoxTyping");
    auto autoIndent = panel.findChild<QCheckBox *>("autoIndent");
    auto tabSize = panel.findChild<QSpinBox *>("tabSize");
    auto column = panel.findChild<QSpinBox *>("wrapColumn");
    QVERIFY(behavior && display && typingBox && autoIndent && tabSize && column);
    // The groups can be edited only with custom settings, yet they show their values in both
    // modes.
    QCOMPARE(display->isEnabled(), !useGlobal);
    QCOMPARE(typingBox->isEnabled(), !useGlobal);
    QCOMPARE(column->isEnabled(), !useGlobal);
    QVERIFY(autoIndent->isChecked());
    QCOMPARE(behavior->selectedCodec(), latin1);
    // With the global settings the project style shows the global one's values.
    QCOMPARE(tabSize->value(), useGlobal ? TextEditorSettings::codeStyle()->tabSettings().tabSize
                                         : own.tabSize);
    // Unlike the tab size, the margin shown is the project's own in both modes.
    QCOMPARE(column->value(), 60);

    // Edits reach the configuration at once.
    autoIndent->setChecked(false);
    QVERIFY(!config->typingSettings().autoIndent);
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    behavior->selectCodec(utf8);
    QCOMPARE(config->textCodec(), utf8);
}

void tst_EditorConfiguration::codeStylePanelShowsProjectStyles()
{
    // The global style of the language outlives this test, so its settings are kept to be put back
    // at the end.
    const TabSettings global = m_languageStyle->tabSettings();
    TabSettings language = TextEditorSettings::codeStyle()->tabSettings();
    // Differs by 4 from the general style, so a preview that used the general style by mistake
    // would show another tab size.
    language.tabSize += 4;
    m_languageStyle->setTabSettings(language);
    // Lives on the stack, so it must be unregistered before the function returns.
    OtherCodeStyleFactory other;
    TextEditorSettings::registerCodeStyleFactory(&other);
    {
        // The panel has a scope of its own, so it is gone before the second language is
        // unregistered and the shared style reset.
        ProjectExplorer::Internal::CodeStyleSettingsWidget panel(m_project);
        auto languages = panel.findChild<QComboBox *>("languageComboBox");
        auto stack = panel.findChild<QStackedWidget *>("stackedWidget");
        QVERIFY(languages && stack);
        QCOMPARE(languages->count(), 2);
        auto preview = stack->widget(0)->findChild<TextEditorWidget *>();
        QVERIFY(preview);
        // The language's project style, which follows the language's global one.
        QCOMPARE(preview->textDocument()->tabSettings().tabSize, language.tabSize);
        // The pages stand in the same order as the names in the combo box, so choosing an index
        // shows the page with that index.
        languages->setCurrentIndex(1);
        QCOMPARE(stack->currentIndex(), 1);
    }
    TextEditorSettings::unregisterCodeStyleFactory(other.languageId());
    m_languageStyle->setTabSettings(global);
}

QTEST_MAIN(tst_EditorConfiguration)

#include "tst_editorconfiguration.moc"
