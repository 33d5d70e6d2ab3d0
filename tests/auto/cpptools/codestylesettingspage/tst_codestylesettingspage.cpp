/*
 * Tests the C++ code style form, the settings page around it, its factory and the project dialog
 * that embeds it, all in one process with real settings objects on a temporary ini file. A fake
 * snippet provider hands the form's preview editors an indenter that counts the blocks it handles,
 * so a test can tell how often a preview was re-indented as well as what it ended up showing.
 * Widget tests bind the form to one shared preferences object, drive it through child widgets
 * found by object name and read the result back from that object. Page tests instead edit the
 * page's own copy of the global style and check what apply() carries over. init() and cleanup()
 * rebuild the global state around each test, in opposite orders.
 */
#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylepreferencesfactory.h>
#include <cpptools/cppcodestylepreferenceswidget.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cppcodestylesettingspage.h>
#include <cpptools/cppqtstyleindenter.h>
#include <cpptools/cpptoolssettings.h>

#include <projectexplorer/codestylesettingspropertiespage.h>

#include <texteditor/codestyleeditor.h>
#include <texteditor/codestylepool.h>
#include <texteditor/fontsettings.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/snippets/isnippetprovider.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/tabsettings.h>
#include <texteditor/tabsettingswidget.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/fakeproject.h>
#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CppTools::Internal::CppCodeStylePreferencesWidget;
using CppTools::Internal::CppCodeStyleSettingsPage;
using ExtensionSystem::PluginManager;
using TextEditor::SnippetEditorWidget;
using TextEditor::TabSettings;
using TextEditor::TextEditorSettings;

// Counts the blocks it indents, per document.
class CountingIndenter : public CppQtStyleIndenter
{
public:
    // The map is borrowed and belongs to the provider that creates the indenter, so the provider
    // has to outlive the editors whose documents use it.
    explicit CountingIndenter(QHash<QTextDocument *, int> *counts) : m_counts(counts) {}
    void indentBlock(QTextDocument *document, const QTextBlock &block, const QChar &typedChar,
                     const TabSettings &tabSettings) override
    {
        // Counts calls, not distinct blocks: two passes over a document of 12 blocks leave 24
        // under its key.
        ++(*m_counts)[document];
        CppQtStyleIndenter::indentBlock(document, block, typedChar, tabSettings);
    }

private:
    QHash<QTextDocument *, int> *m_counts;
};

// Stands in for the C++ editor's provider: gives editors the C++ indenter.
class FakeCppSnippetProvider : public TextEditor::ISnippetProvider
{
public:
    // The group id can be chosen so that factorySnippetProvider() can register providers for other
    // languages next to C++ ones.
    explicit FakeCppSnippetProvider(const QString &groupId = QStringLiteral("C++"))
        : m_groupId(groupId) {}
    QString groupId() const override { return m_groupId; }
    QString displayName() const override { return m_groupId; }
    void decorateEditor(TextEditor::TextEditorWidget *editor) const override
    {
        ++decorations;
        // Each decoration installs a new indenter, but all of them count into the same map, so the
        // counts of a document continue across a redecoration until a test clears them.
        editor->textDocument()->setIndenter(new CountingIndenter(&indented));
    }

    // Both counters are mutable because decorateEditor() is const and still has to record its
    // calls.
    mutable int decorations = 0;
    mutable QHash<QTextDocument *, int> indented;

private:
    QString m_groupId;
};

// The order is that of the tabs, and tests pick previews by position: 0 is general, 1 content, 3
// switch and 5 pointers. Reordering the names would make those tests look at the wrong editor.
static const char *const previewNames[] = {
    "previewTextEditGeneral", "previewTextEditContent", "previewTextEditBraces",
    "previewTextEditSwitch", "previewTextEditPadding", "previewTextEditPointerReferences"};

// The result has one entry per name, in the order of previewNames. A preview that is not found is
// kept as a null pointer rather than skipped, so the positions stay valid.
static QList<SnippetEditorWidget *> previews(QWidget *widget)
{
    QList<SnippetEditorWidget *> result;
    for (const char *name : previewNames)
        result.append(widget->findChild<SnippetEditorWidget *>(QLatin1String(name)));
    return result;
}

// The leading white space of every line.
static QStringList indentation(const QString &text)
{
    QStringList result;
    // Empty lines are kept, so the result has one entry per line: "a\n  b\n" gives "", two spaces
    // and "". A line of nothing but blanks is returned whole.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        int i = 0;
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        result.append(line.left(i));
    }
    return result;
}

// The text re-indented on its own with the C++ indenter.
static QString indentedAlone(const QString &text, const TabSettings &tabSettings,
                             const CppCodeStyleSettings &settings)
{
    // The preferences are declared before the indenter that points to them, so they are destroyed
    // after it. They have no delegate, so the given settings are the ones in force.
    CppCodeStylePreferences preferences;
    preferences.setCodeStyleSettings(settings);
    preferences.setTabSettings(tabSettings);
    CppQtStyleIndenter indenter;
    indenter.setCodeStylePreferences(&preferences);
    QTextDocument document(text);
    // Goes from the first block to the last because the indentation of a line builds on the lines
    // above it, which must already be in their final place.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        indenter.indentBlock(&document, block, QChar::Null, tabSettings);
    return document.toPlainText();
}

static int blockCount(const QList<SnippetEditorWidget *> &editors)
{
    int count = 0;
    for (SnippetEditorWidget *editor : editors)
        count += editor->document()->blockCount();
    return count;
}

// The fixture: the slots run one after another on the same object, so whatever a test changes in a
// member has to be put back by init() or cleanup().
class tst_CodeStyleSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageIdentity();
    void tabs_data();
    void tabs();
    void options_data();
    void options();
    void externalSettingsShownWithoutWriteBack();
    void editable_data();
    void editable();
    void changeReindentsAllPreviews();
    void handEditedPreviewIsReindented();
    void withoutBoundPreferencesFollowsGlobal();
    void fontChangeRedecorates();
    void typeNameBindingRewritesPointers();

    void pageApplyWritesOnlyDifferences();
    void pageStartsFromStoredStyleEachTime();
    void pageApplyCarriesDelegateOnly();

    void factoryCreateEditor();
    void factorySnippetProvider_data();
    void factorySnippetProvider();
    void factoryPreviewTextIsGeneralSample();
    void projectCodeStyleDialogEmbedsCppEditor();

private:
    QSettings *settings() const { return Core::ICore::settings(); }
    QMap<QString, QVariant> storedValues() const
    {
        // A sorted map of all keys and values, so that two snapshots compare equal exactly when
        // the same keys hold the same values.
        QMap<QString, QVariant> values;
        for (const QString &key : settings()->allKeys())
            values.insert(key, settings()->value(key));
        return values;
    }
    std::unique_ptr<CppCodeStylePreferencesWidget> boundWidget()
    {
        auto widget = std::make_unique<CppCodeStylePreferencesWidget>();
        // Binding comes after construction, as the form does not take preferences in its
        // constructor here. The form refers to m_preferences, a member that outlives the widget
        // returned to the test.
        widget->setCodeStyle(&m_preferences);
        return widget;
    }

    // Declared first and therefore destroyed last, after the objects that are registered with it
    // or created on top of it.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppToolsSettings> m_tools;
    std::unique_ptr<FakeCppSnippetProvider> m_provider;
    // Shared by all tests that use boundWidget() and never recreated; init() sets it back to
    // defaults instead.
    CppCodeStylePreferences m_preferences;
};

void tst_CodeStyleSettingsPage::initTestCase()
{
    // Redirects the standard paths to test locations, so that a run does not touch the
    // configuration of the user who starts it.
    QStandardPaths::setTestModeEnabled(true);
    // Created once for all tests, before init() uses the static functions that register objects
    // and set the settings.
    m_pluginManager.reset(new PluginManager);
}

void tst_CodeStyleSettingsPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The settings must be in place before the two settings objects below are created, since those
    // are to work on this test's empty ini file.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    m_textEditorSettings.reset(new TextEditorSettings);
    m_tools.reset(new CppToolsSettings);
    m_provider.reset(new FakeCppSnippetProvider);
    // Registered before a test creates a form, because the form looks for its provider among the
    // registered objects.
    PluginManager::addObject(m_provider.get());
    // Resets each property a test may have changed. The delegate goes first, so that no style of
    // an earlier test is still in force while the own values are set.
    m_preferences.setCurrentDelegate(nullptr);
    m_preferences.setReadOnly(false);
    m_preferences.setCodeStyleSettings(CppCodeStyleSettings());
    m_preferences.setTabSettings(TabSettings());
}

void tst_CodeStyleSettingsPage::cleanup()
{
    // The provider is null when init() returned at its check of the directory. Otherwise it is
    // unregistered before it is deleted, so that the plugin manager is not left with a dangling
    // pointer.
    if (m_provider)
        PluginManager::removeObject(m_provider.get());
    m_provider.reset();
    m_tools.reset();
    m_textEditorSettings.reset();
    // Detaches the settings only after the objects created on them are gone, and before the
    // directory that holds the ini file is removed.
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_CodeStyleSettingsPage::pageIdentity()
{
    CppCodeStyleSettingsPage page;
    QCOMPARE(page.id(), Core::Id("A.Cpp.Code Style"));
    QCOMPARE(page.displayName(), QString("Code Style"));
    QCOMPARE(page.category(), Core::Id("I.C++"));
    QCOMPARE(page.displayCategory(), QString("C++"));
    QVERIFY(qobject_cast<TextEditor::CodeStyleEditor *>(page.widget()));
    // Asking twice must give the same widget: the page keeps it until finish(), and edits made in
    // it would be lost if a second call built another.
    QCOMPARE(page.widget(), page.widget());
    page.finish();
}

void tst_CodeStyleSettingsPage::tabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("groupBox");
    QTest::addColumn<QString>("groupTitle");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("general") << 0 << "generalTab" << "General" << "tabSettingsWidget" << ""
                             << "#include <math.h>";
    QTest::newRow("content") << 1 << "contentTab" << "Content" << "contentGroupBox" << "Indent"
                             << "#include <math.h>";
    QTest::newRow("braces") << 2 << "bracesTab" << "Braces" << "bracesGroupBox"
                            << "Indent Braces" << "namespace Foo";
    QTest::newRow("switch") << 3 << "switchTab" << "\"switch\"" << "switchGroupBox"
                            << "Indent within \"switch\"" << "#include \"bar.h\"";
    QTest::newRow("alignment") << 4 << "alignmentTab" << "Alignment" << "alignmentGroupBox"
                               << "Align" << "void foo() {";
    QTest::newRow("types") << 5 << "typesTab" << "Pointers and References"
                           << "pointerReferencesGroupBox"
                           << "Bind '*' and '&&' in types/declarations to"
                           << "int *foo(const Bar &b1, Bar &&b2, int*, int *&rpi)";
}

void tst_CodeStyleSettingsPage::tabs()
{
    QFETCH(int, index);
    QFETCH(QString, groupBox);
    QFETCH(QString, groupTitle);
    CppCodeStylePreferencesWidget widget;
    auto tabWidget = widget.findChild<QTabWidget *>("categoryTab");
    QVERIFY(tabWidget);
    QCOMPARE(tabWidget->count(), 6);
    QCOMPARE(tabWidget->currentIndex(), 0);
    QCOMPARE(tabWidget->property("_q_custom_style_disabled"), QVariant(true));
    QWidget *page = tabWidget->widget(index);
    // QTEST compares with the named column of the current row, which is why tab, title and
    // firstLine are not fetched above.
    QTEST(page->objectName(), "tab");
    QTEST(tabWidget->tabText(index), "title");

    QWidget *controls = page->findChild<QWidget *>(groupBox);
    QVERIFY(controls);
    // The title is compared only if the controls are a group box; the row of the general tab names
    // the tab settings form and gives an empty title.
    if (auto box = qobject_cast<QGroupBox *>(controls))
        QCOMPARE(box->title(), groupTitle);
    // Tab and preview share one index, and the parent check below confirms that the preview really
    // sits on that tab's page.
    SnippetEditorWidget *preview = previews(&widget).at(index);
    QVERIFY(preview);
    QCOMPARE(preview->parentWidget(), page);
    QTEST(preview->document()->firstBlock().text(), "firstLine");
    QVERIFY(preview->displaySettings().m_visualizeWhitespace);
}

void tst_CodeStyleSettingsPage::options_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("groupBox");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("member"); // index into the member list below

    // Rows must stay in the order of the members array, since the running number stored with each
    // row is its index there. For example "indentCaseBlocks" is row 12, and members[12] is
    // indentBlocksRelativeToSwitchLabels.
    const struct { const char *name, *box, *text; } rows[] = {
        {"indentAccessSpecifiers", "contentGroupBox",
         "\"public\", \"protected\" and\n\"private\" within class body"},
        {"indentDeclarationsRelativeToAccessSpecifiers", "contentGroupBox",
         "Declarations relative to \"public\",\n\"protected\" and \"private\""},
        {"indentFunctionBody", "contentGroupBox", "Statements within function body"},
        {"indentBlockBody", "contentGroupBox", "Statements within blocks"},
        {"indentNamespaceBody", "contentGroupBox", "Declarations within\n\"namespace\" definition"},
        {"indentClassBraces", "bracesGroupBox", "Class declarations"},
        {"indentNamespaceBraces", "bracesGroupBox", "Namespace declarations"},
        {"indentEnumBraces", "bracesGroupBox", "Enum declarations"},
        {"indentFunctionBraces", "bracesGroupBox", "Function declarations"},
        {"indentBlockBraces", "bracesGroupBox", "Blocks"},
        {"indentSwitchLabels", "switchGroupBox", "\"case\" or \"default\""},
        {"indentCaseStatements", "switchGroupBox", "Statements relative to\n\"case\" or \"default\""},
        {"indentCaseBlocks", "switchGroupBox", "Blocks relative to\n\"case\" or \"default\""},
        {"indentCaseBreak", "switchGroupBox",
         "\"break\" statement relative to\n\"case\" or \"default\""},
        {"alignAssignments", "alignmentGroupBox", "Align after assignments"},
        {"extraPaddingConditions", "alignmentGroupBox",
         "Add extra padding to conditions\nif they would align to the next line"},
        {"bindStarToIdentifier", "pointerReferencesGroupBox", "Identifier"},
        {"bindStarToTypeName", "pointerReferencesGroupBox", "Type name"},
        {"bindStarToLeftSpecifier", "pointerReferencesGroupBox", "Left const/volatile"},
        {"bindStarToRightSpecifier", "pointerReferencesGroupBox", "Right const/volatile"},
    };
    int member = 0;
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.name << row.box << row.text << member++;
}

// Pointers to members let one test body read and write whichever option a row names. The table is
// needed because some check boxes are named differently from the member they edit, such as
// indentCaseBreak.
static bool CppCodeStyleSettings::*const members[] = {
    &CppCodeStyleSettings::indentAccessSpecifiers,
    &CppCodeStyleSettings::indentDeclarationsRelativeToAccessSpecifiers,
    &CppCodeStyleSettings::indentFunctionBody,
    &CppCodeStyleSettings::indentBlockBody,
    &CppCodeStyleSettings::indentNamespaceBody,
    &CppCodeStyleSettings::indentClassBraces,
    &CppCodeStyleSettings::indentNamespaceBraces,
    &CppCodeStyleSettings::indentEnumBraces,
    &CppCodeStyleSettings::indentFunctionBraces,
    &CppCodeStyleSettings::indentBlockBraces,
    &CppCodeStyleSettings::indentSwitchLabels,
    &CppCodeStyleSettings::indentStatementsRelativeToSwitchLabels,
    &CppCodeStyleSettings::indentBlocksRelativeToSwitchLabels,
    &CppCodeStyleSettings::indentControlFlowRelativeToSwitchLabels,
    &CppCodeStyleSettings::alignAssignments,
    &CppCodeStyleSettings::extraPaddingForConditionsIfConfusingAlign,
    &CppCodeStyleSettings::bindStarToIdentifier,
    &CppCodeStyleSettings::bindStarToTypeName,
    &CppCodeStyleSettings::bindStarToLeftSpecifier,
    &CppCodeStyleSettings::bindStarToRightSpecifier,
};

// Each box shows one member and a click writes exactly that member.
void tst_CodeStyleSettingsPage::options()
{
    QFETCH(QString, name);
    QFETCH(QString, groupBox);
    QFETCH(int, member);
    bool CppCodeStyleSettings::*field = members[member];

    CppCodeStyleSettings shown;
    // Flips one member against its default, so the box must show a state that a form left at the
    // defaults would not. A member that defaults to true is thus tested with an unchecked box.
    shown.*field = !(shown.*field);
    m_preferences.setCodeStyleSettings(shown);
    auto widget = boundWidget();

    auto box = widget->findChild<QGroupBox *>(groupBox);
    QVERIFY(box);
    auto check = box->findChild<QCheckBox *>(name);
    QVERIFY(check);
    QTEST(check->text(), "text");
    QCOMPARE(check->isChecked(), shown.*field);

    // The first click undoes the flip, so the whole struct must equal the defaults; the second
    // must restore shown. Comparing whole structs also catches a click that changes a neighbouring
    // option.
    check->click();
    QCOMPARE(m_preferences.codeStyleSettings(), CppCodeStyleSettings());
    check->click();
    QCOMPARE(m_preferences.codeStyleSettings(), shown);
}

// A value from outside moves the boxes, writes nothing back and re-indents
// each preview once at the end.
void tst_CodeStyleSettingsPage::externalSettingsShownWithoutWriteBack()
{
    auto widget = boundWidget();
    const QList<SnippetEditorWidget *> editors = previews(widget.get());
    // The spy and the cleared counts come after the form is bound, so the work of filling it for
    // the first time is not counted.
    QSignalSpy valueChanged(&m_preferences, &CppCodeStylePreferences::valueChanged);
    m_provider->indented.clear();

    CppCodeStyleSettings changed;
    changed.indentNamespaceBody = true;
    changed.indentBlockBraces = true;
    changed.bindStarToTypeName = true;
    m_preferences.setCodeStyleSettings(changed);

    // The one signal is that of the call above. Moving three boxes must not send the settings back
    // to the preferences, which would show up as further changes.
    QCOMPARE(valueChanged.count(), 1);
    QCOMPARE(m_preferences.codeStyleSettings(), changed);
    QVERIFY(widget->findChild<QCheckBox *>("indentNamespaceBody")->isChecked());
    QVERIFY(widget->findChild<QCheckBox *>("indentBlockBraces")->isChecked());
    QVERIFY(widget->findChild<QCheckBox *>("bindStarToTypeName")->isChecked());
    // Equality is deliberate: a count of twice the blocks would mean that a preview was
    // re-indented for an intermediate state as well.
    for (SnippetEditorWidget *editor : editors)
        QCOMPARE(m_provider->indented.value(editor->document()), editor->document()->blockCount());
}

void tst_CodeStyleSettingsPage::editable_data()
{
    QTest::addColumn<bool>("delegating");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("own values") << false << false << true;
    QTest::newRow("delegating") << true << false << false;
    QTest::newRow("read-only") << false << true << false;
}

void tst_CodeStyleSettingsPage::editable()
{
    QFETCH(bool, delegating);
    QFETCH(bool, readOnly);
    QFETCH(bool, enabled);

    // Differs from the own values in namespace indentation alone, so the text of the content
    // preview tells which of the two styles is in force.
    CppCodeStylePreferences delegate;
    delegate.setId("delegate");
    CppCodeStyleSettings delegateSettings;
    delegateSettings.indentNamespaceBody = true;
    delegate.setCodeStyleSettings(delegateSettings);
    // Read-only is set before the form is bound and the delegate after it, so the delegating row
    // also checks that an open form reacts to the change.
    m_preferences.setReadOnly(readOnly);
    auto widget = boundWidget();
    if (delegating)
        m_preferences.setCurrentDelegate(&delegate);

    QCOMPARE(widget->findChild<QWidget *>("tabSettingsWidget")->isEnabled(), enabled);
    for (const char *box : {"contentGroupBox", "bracesGroupBox", "switchGroupBox",
                            "alignmentGroupBox", "pointerReferencesGroupBox"}) {
        QCOMPARE(widget->findChild<QGroupBox *>(box)->isEnabled(), enabled);
    }

    // The previews follow the end of the chain.
    const QString content = previews(widget.get()).at(1)->toPlainText();
    // With the delegate's settings the nested namespace moves in by four columns; with the own
    // values it starts at column 0, so the indented line must be absent.
    QCOMPARE(content.contains("\n    namespace Bar\n"), delegating);

    if (delegating) {
        // Without the delegate the own values count again: the controls become editable and the
        // preview returns to column 0. It also drops the pointer to the local delegate, which
        // m_preferences would outlive.
        m_preferences.setCurrentDelegate(nullptr);
        QVERIFY(widget->findChild<QGroupBox *>("contentGroupBox")->isEnabled());
        QVERIFY(previews(widget.get()).at(1)->toPlainText().contains("\nnamespace Bar\n"));
    }
}

// One user edit of the tab settings re-indents every preview with them.
void tst_CodeStyleSettingsPage::changeReindentsAllPreviews()
{
    auto widget = boundWidget();
    const QList<SnippetEditorWidget *> editors = previews(widget.get());
    auto indentSize = widget->findChild<QSpinBox *>("indentSize");
    QVERIFY(indentSize);
    QCOMPARE(indentSize->value(), 4);
    QVERIFY(editors.at(0)->toPlainText().contains("\n    Complex(double re, double im)\n"));

    m_provider->indented.clear();
    // Changing the spin box from code emits the same change signal as typing would, so this takes
    // the path of a user edit.
    indentSize->setValue(2);

    TabSettings expected;
    expected.indentSize = 2;
    QCOMPARE(m_preferences.tabSettings(), expected);
    QVERIFY(editors.at(0)->toPlainText().contains("\n  Complex(double re, double im)\n"));
    for (SnippetEditorWidget *editor : editors) {
        // At least one full pass is required here, and more are accepted; the exact count is
        // checked for changes from outside, in externalSettingsShownWithoutWriteBack().
        QVERIFY(m_provider->indented.value(editor->document()) >= editor->document()->blockCount());
        QCOMPARE(editor->textDocument()->tabSettings(), expected);
        const QString text = editor->toPlainText();
        // The preview's own text is indented again from scratch and only leading white space is
        // compared. A preview still indented by 4 would differ, since the reference uses 2.
        QCOMPARE(indentation(text), indentation(indentedAlone(text, expected,
                                                              CppCodeStyleSettings())));
    }

    // And so does a click on an option.
    SnippetEditorWidget *switchPreview = editors.at(3);
    const QString before = switchPreview->toPlainText();
    m_provider->indented.clear();
    widget->findChild<QCheckBox *>("indentSwitchLabels")->click();
    // Describes the preferences after the click: defaults plus one option. The tab settings in
    // expected still apply, so the reference below uses an indent of 2 together with the new
    // option.
    CppCodeStyleSettings switchLabels;
    switchLabels.indentSwitchLabels = true;
    for (SnippetEditorWidget *editor : editors)
        QVERIFY(m_provider->indented.value(editor->document()) >= editor->document()->blockCount());
    const QString after = switchPreview->toPlainText();
    QVERIFY(after != before);
    QCOMPARE(indentation(after), indentation(indentedAlone(after, expected, switchLabels)));
}

void tst_CodeStyleSettingsPage::handEditedPreviewIsReindented()
{
    auto widget = boundWidget();
    SnippetEditorWidget *general = previews(widget.get()).at(0);
    // Replaces the sample with text of its own. If the form reloaded the sample on a change, the
    // edit would vanish; instead "int x;" has to move from column 0 to column 4.
    general->setPlainText("namespace N {\nint x;\n}\n");
    widget->findChild<QCheckBox *>("indentNamespaceBody")->click();
    QCOMPARE(general->toPlainText(), QString("namespace N {\n    int x;\n}\n"));
}

void tst_CodeStyleSettingsPage::withoutBoundPreferencesFollowsGlobal()
{
    CppCodeStylePreferencesWidget widget;
    CppCodeStylePreferences *global = m_tools->cppCodeStyle();
    // This form has no preferences bound, and the global style changes after its construction, so
    // the preview is refreshed explicitly below.
    global->setCurrentDelegate(TextEditorSettings::codeStylePool("Cpp")->codeStyle("gnu"));
    // Called by name through the meta-object system. It returns false if there is no such
    // invokable method, so renaming updatePreview() fails here at run time and not when compiling.
    QVERIFY(QMetaObject::invokeMethod(&widget, "updatePreview"));
    const QList<SnippetEditorWidget *> editors = previews(&widget);
    // GNU: two columns, namespace bodies indented.
    QCOMPARE(editors.at(0)->textDocument()->tabSettings(), global->currentTabSettings());
    QVERIFY(editors.at(0)->toPlainText().contains("\n  namespace Bar\n"));
}

void tst_CodeStyleSettingsPage::fontChangeRedecorates()
{
    auto widget = boundWidget();
    // Binding the form has already decorated the editors, so the test counts from here; the 6
    // below is one decoration per preview.
    const int decorations = m_provider->decorations;
    TextEditor::FontSettings font = TextEditorSettings::fontSettings();
    font.setFontSize(font.fontSize() + 3);
    // Emits the signal with a modified copy, without storing it in the settings. The new size can
    // therefore reach the editors only through the signal's argument.
    emit TextEditorSettings::instance()->fontSettingsChanged(font);
    QCOMPARE(m_provider->decorations, decorations + 6);
    for (SnippetEditorWidget *editor : previews(widget.get()))
        QCOMPARE(editor->textDocument()->fontSettings().fontSize(), font.fontSize());
}

void tst_CodeStyleSettingsPage::typeNameBindingRewritesPointers()
{
    CppCodeStyleSettings typeName;
    typeName.bindStarToIdentifier = false;
    typeName.bindStarToTypeName = true;
    // Set before the form is bound, so the expected text is what the previews show from the start,
    // without any click. The other two bindings keep their defaults.
    m_preferences.setCodeStyleSettings(typeName);
    auto widget = boundWidget();
    // Without the left-specifier binding a star after "const" stands apart;
    // the indenter fills blank lines.
    QCOMPARE(previews(widget.get()).at(5)->toPlainText(),
             QString("int* foo(const Bar& b1, Bar&& b2, int*, int*& rpi)\n"
                     "{\n"
                     "    int* pi = 0;\n"
                     "    int* const * const cpcpi = &pi;\n"
                     "    int* const * pcpi = &pi;\n"
                     "    int** const cppi = &pi;\n"
                     "    \n"
                     "    void (*foo)(char* s) = 0;\n"
                     "    int (*bar)[] = 0;\n"
                     "    \n"
                     "    return pi;\n"
                     "}\n"));
}

static CppCodeStylePreferences *workingCopy(QWidget *pageWidget)
{
    // Finds the copy by type among the children of the page's widget, so it lives no longer than
    // that widget. Returns null if there is no such child.
    return pageWidget->findChild<CppCodeStylePreferences *>();
}

void tst_CodeStyleSettingsPage::pageApplyWritesOnlyDifferences()
{
    CppCodeStylePreferences *global = m_tools->cppCodeStyle();
    CppCodeStyleSettings ownSettings;
    ownSettings.alignAssignments = true;
    global->setCodeStyleSettings(ownSettings);
    // Flushes pending writes first, so that the snapshot below is a settled state to compare with
    // after apply().
    settings()->sync();
    const auto before = storedValues();

    CppCodeStyleSettingsPage page;
    CppCodeStylePreferences *copy = workingCopy(page.widget());
    QVERIFY(copy && copy != global);
    QCOMPARE(copy->id(), global->id());
    QCOMPARE(copy->pool(), global->pool());
    QCOMPARE(copy->codeStyleSettings(), ownSettings);
    QCOMPARE(copy->currentDelegate(), global->currentDelegate());
    QCOMPARE(copy->tabSettings(), TabSettings());

    // Nothing was edited yet, so apply() must leave the stored keys and values as they were.
    page.apply();
    QCOMPARE(storedValues(), before);

    CppCodeStyleSettings changed = ownSettings;
    changed.indentSwitchLabels = true;
    copy->setCodeStyleSettings(changed);
    TabSettings tabs;
    tabs.tabSize = 3;
    copy->setTabSettings(tabs);
    // Edits stay in the copy until apply(); the global style must still have the old values here.
    QCOMPARE(global->codeStyleSettings(), ownSettings);
    page.apply();
    QCOMPARE(global->codeStyleSettings(), changed);
    QCOMPARE(global->tabSettings(), tabs);
    // The own values were changed while the delegate stayed, so both the object and the stored key
    // must still name "qt".
    QCOMPARE(global->currentDelegateId(), QByteArray("qt"));
    QCOMPARE(settings()->value("CppCodeStyleSettings/CurrentPreferences").toByteArray(),
             QByteArray("qt"));
    page.finish();
}

void tst_CodeStyleSettingsPage::pageStartsFromStoredStyleEachTime()
{
    CppCodeStyleSettingsPage page;
    // A QPointer turns null when its object is destroyed, which makes it possible to check that
    // finish() deletes the copy with the widget.
    QPointer<CppCodeStylePreferences> copy = workingCopy(page.widget());
    CppCodeStyleSettings changed;
    changed.indentBlockBraces = true;
    copy->setCodeStyleSettings(changed);
    page.finish();
    QVERIFY(!copy);

    CppCodeStylePreferences *fresh = workingCopy(page.widget());
    QCOMPARE(fresh->codeStyleSettings(), m_tools->cppCodeStyle()->codeStyleSettings());
    // The edit was never applied, so the global style is still at the defaults; the line above
    // shows that the new copy starts from it and not from the abandoned edit.
    QCOMPARE(m_tools->cppCodeStyle()->codeStyleSettings(), CppCodeStyleSettings());
    page.apply();
    page.finish();
}

void tst_CodeStyleSettingsPage::pageApplyCarriesDelegateOnly()
{
    CppCodeStylePreferences *global = m_tools->cppCodeStyle();
    TextEditor::ICodeStylePreferences *gnu
        = TextEditorSettings::codeStylePool("Cpp")->codeStyle("gnu");
    QVERIFY(gnu);
    // The spies are connected before the page exists, so a change made while it opens would be
    // counted too, and not just one made by apply().
    QSignalSpy globalValue(global, &CppCodeStylePreferences::valueChanged);
    QSignalSpy globalTabs(global, &CppCodeStylePreferences::tabSettingsChanged);

    CppCodeStyleSettingsPage page;
    workingCopy(page.widget())->setCurrentDelegate(gnu);
    QCOMPARE(global->currentDelegateId(), QByteArray("qt"));
    page.apply();

    QCOMPARE(global->currentDelegate(), gnu);
    QCOMPARE(settings()->value("CppCodeStyleSettings/CurrentPreferences").toByteArray(),
             QByteArray("gnu"));
    // The copy differed in its delegate alone, so apply() must not announce new values or tab
    // settings.
    QCOMPARE(globalValue.count(), 0);
    QCOMPARE(globalTabs.count(), 0);
    page.finish();
}

void tst_CodeStyleSettingsPage::factoryCreateEditor()
{
    CppCodeStylePreferencesFactory factory;
    QWidget host;

    TextEditor::SimpleCodeStylePreferences other;
    // These preferences are not of the C++ type, so there is no editor for them, and the host must
    // not be left with a half-built child either.
    QVERIFY(!factory.createEditor(&other, &host));
    QVERIFY(host.children().isEmpty());

    CppCodeStyleSettings shown;
    shown.indentEnumBraces = true;
    m_preferences.setCodeStyleSettings(shown);
    // The editor becomes a child of host, which deletes it at the end of the test.
    QWidget *editor = factory.createEditor(&m_preferences, &host);
    QVERIFY(qobject_cast<CppCodeStylePreferencesWidget *>(editor));
    QCOMPARE(editor->parentWidget(), &host);
    QCOMPARE(editor->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QVERIFY(editor->findChild<QCheckBox *>("indentEnumBraces")->isChecked());
    editor->findChild<QCheckBox *>("indentEnumBraces")->click();
    QCOMPARE(m_preferences.codeStyleSettings(), CppCodeStyleSettings());
}

void tst_CodeStyleSettingsPage::factorySnippetProvider_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<int>("expected"); // index into groups, -1 for none
    QTest::newRow("none") << QStringList() << -1;
    // "c++" is there to show that the match is case-sensitive, and "C" that a partial match does
    // not count.
    QTest::newRow("other languages") << QStringList{"Text", "c++", "C"} << -1;
    QTest::newRow("first C++ wins") << QStringList{"Text", "C++", "C++"} << 1;
}

void tst_CodeStyleSettingsPage::factorySnippetProvider()
{
    QFETCH(QStringList, groups);
    QFETCH(int, expected);
    // The fixture's provider also has the group "C++" and would be found ahead of those under
    // test. It is registered again at the end because cleanup() removes it.
    PluginManager::removeObject(m_provider.get());
    // Held by pointer so that the registered addresses stay valid while the vector grows. Declared
    // before the form, it is also destroyed after it, as the indenters count into the providers'
    // maps.
    std::vector<std::unique_ptr<FakeCppSnippetProvider>> providers;
    for (const QString &group : groups) {
        providers.push_back(std::make_unique<FakeCppSnippetProvider>(group));
        PluginManager::addObject(providers.back().get());
    }

    CppCodeStylePreferencesFactory factory;
    TextEditor::ISnippetProvider *found = factory.snippetProvider();
    QCOMPARE(found, expected < 0 ? nullptr : providers.at(size_t(expected)).get());

    // The previews are decorated by the same provider, or stay plain.
    CppCodeStylePreferencesWidget widget;
    // With expected at -1 no index matches and all counts must be 0. In the last row the counts
    // must be 0, 6 and 0: the second C++ provider is not used at all.
    for (size_t i = 0; i < providers.size(); ++i)
        QCOMPARE(providers.at(i)->decorations, int(i) == expected ? 6 : 0);
    for (SnippetEditorWidget *editor : previews(&widget)) {
        QCOMPARE(dynamic_cast<CppQtStyleIndenter *>(editor->textDocument()->indenter())
                     != nullptr, expected >= 0);
    }

    // Unregisters the providers while they still exist; the vector deletes them when the test
    // returns.
    for (auto &provider : providers)
        PluginManager::removeObject(provider.get());
    PluginManager::addObject(m_provider.get());
}

void tst_CodeStyleSettingsPage::factoryPreviewTextIsGeneralSample()
{
    CppCodeStylePreferencesWidget widget;
    // Compares with the text after the form has indented it, so the factory's sample must already
    // be laid out as the default style would leave it.
    QCOMPARE(CppCodeStylePreferencesFactory().previewText(),
             previews(&widget).at(0)->toPlainText());
}

// Project > Code Style > Edit... opens the dialog with the C++ form on a copy.
void tst_CodeStyleSettingsPage::projectCodeStyleDialogEmbedsCppEditor()
{
    TestLib::FakeProject project("p");
    ProjectExplorer::Internal::CodeStyleSettingsWidget panel(&project);
    auto editButton = panel.findChild<QPushButton *>("editButton");
    QVERIFY(editButton);

    bool seen = false;
    bool enabled = false;
    QString title;
    // The handler has to be set before the click, because the click does not return until the
    // modal dialog is closed. It runs during the click, so capturing the locals by reference is
    // valid.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        if (auto form = dialog->findChild<CppCodeStylePreferencesWidget *>()) {
            seen = true;
            enabled = form->findChild<QGroupBox *>("contentGroupBox")->isEnabled();
        }
        // Closes the dialog without accepting it, and whether or not the form was found; otherwise
        // the click would wait forever.
        dialog->reject();
    });
    editButton->click();
    QCOMPARE(title, QString("Edit Code Style"));
    QVERIFY(seen);
    QVERIFY(enabled);
}

// Provides main() with an application object that supports widgets, which the forms and dialogs
// need. The generated file included below is required because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(tst_CodeStyleSettingsPage)

#include "tst_codestylesettingspage.moc"
