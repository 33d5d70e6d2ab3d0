/*
 * Lets the user edit a C++ code style and shows the effect on sample code at once. Two tables,
 * options and tabs, drive the form: the loops that build it, load it and read it back walk the
 * same option rows. setCodeStyle connects a preferences object and loads it; from then on a change
 * in a control is stored in the current preferences, and the signals of the connected object
 * reload the form. m_blockUpdates keeps a reload of the checkboxes from being taken for user
 * input. updatePreview indents each sample anew with the current settings and then rewrites its
 * pointer declarations.
 */
#include "cppcodestylepreferenceswidget.h"

#include "cpppointerdeclarationformatter.h"
#include "cpprefactoringchanges.h"
#include "cpptoolssettings.h"
#include "qtstylecodeformatter.h"

#include <texteditor/displaysettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/formutils.h>
#include <texteditor/indenter.h>
#include <texteditor/snippets/isnippetprovider.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/tabsettings.h>
#include <texteditor/tabsettingswidget.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

#include <cplusplus/document.h>
#include <cplusplus/environment.h>
#include <cplusplus/overview.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/translationunit.h>

#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

using TextEditor::Internal::named;

namespace CppTools::Internal {

static QString formText(const char *text)
{
    return QCoreApplication::translate("CppTools::Internal::CppCodeStyleSettingsPage", text);
}

// Shown on the General and Content tabs and also returned by cppCodeStylePreviewText. The
// indentation typed here is only a starting point, as updatePreview indents every line anew.
static const char sample1[] =
    "#include <math.h>\n"
    "\n"
    "class Complex\n"
    "    {\n"
    "public:\n"
    "    Complex(double re, double im)\n"
    "        : _re(re), _im(im)\n"
    "        {}\n"
    "    double modulus() const\n"
    "        {\n"
    "        return sqrt(_re * _re + _im * _im);\n"
    "        }\n"
    "private:\n"
    "    double _re;\n"
    "    double _im;\n"
    "    };\n"
    "\n"
    "void bar(int i)\n"
    "    {\n"
    "    static int counter = 0;\n"
    "    counter += i;\n"
    "    }\n"
    "\n"
    "namespace Foo\n"
    "    {\n"
    "    namespace Bar\n"
    "        {\n"
    "        void foo(int a, int b)\n"
    "            {\n"
    "            for (int i = 0; i < a; i++)\n"
    "                {\n"
    "                if (i < b)\n"
    "                    bar(i);\n"
    "                else\n"
    "                    {\n"
    "                    bar(i);\n"
    "                    bar(b);\n"
    "                    }\n"
    "                }\n"
    "            }\n"
    "        } // namespace Bar\n"
    "    } // namespace Foo\n";

static const char sample2[] =
    "namespace Foo\n"
    "{\n"
    "namespace Bar\n"
    "{\n"
    "class FooBar\n"
    "    {\n"
    "public:\n"
    "    FooBar(int a)\n"
    "        : _a(a)\n"
    "        {}\n"
    "    int calculate() const\n"
    "        {\n"
    "        if (a > 10)\n"
    "            {\n"
    "            int b = 2 * a;\n"
    "            return a * b;\n"
    "            }\n"
    "        return -a;\n"
    "        }\n"
    "private:\n"
    "    int _a;\n"
    "    };\n"
    "}\n"
    "}\n";

// Covers the cases of the Switch group: plain statements under a label, a braced block under a
// label, two labels in a row, and a break both inside and outside a block.
static const char sample3[] =
    "#include \"bar.h\"\n"
    "\n"
    "int foo(int a)\n"
    "    {\n"
    "    switch (a)\n"
    "        {\n"
    "        case 1:\n"
    "            bar(1);\n"
    "            break;\n"
    "        case 2:\n"
    "            {\n"
    "            bar(2);\n"
    "            break;\n"
    "            }\n"
    "        case 3:\n"
    "        default:\n"
    "            bar(3);\n"
    "            break;\n"
    "        }\n"
    "    return 0;\n"
    "    }\n";

// Its broken conditions and assignments are what the two Alignment options act on. As typed, b and
// c in the if both start at column 8, so condition and body line up; in the while, b starts at
// column 11 and break at 8, so they do not.
static const char sample4[] =
    "void foo() {\n"
    "    if (a &&\n"
    "        b)\n"
    "        c;\n"
    "\n"
    "    while (a ||\n"
    "           b)\n"
    "        break;\n"
    "    a = b +\n"
    "        c;\n"
    "    myInstance.longMemberName +=\n"
    "            foo;\n"
    "    myInstance.longMemberName += bar +\n"
    "                                 foo;\n"
    "}\n";

// Mixes plain, const and reference declarations with a pointer to a function and a pointer to an
// array, the two forms that the tooltip of bindStarToIdentifier names as exceptions.
static const char sample5[] =
    "int *foo(const Bar &b1, Bar &&b2, int*, int *&rpi)\n"
    "{\n"
    "    int*pi = 0;\n"
    "    int*const*const cpcpi = &pi;\n"
    "    int*const*pcpi = &pi;\n"
    "    int**const cppi = &pi;\n"
    "\n"
    "    void (*foo)(char *s) = 0;\n"
    "    int (*bar)[] = 0;\n"
    "\n"
    "    return pi;\n"
    "}\n";

const char *cppCodeStylePreviewText()
{
    return sample1;
}

namespace {

// The values index groupBoxes and, plus one, tabs and previews: Switch is 2, so its box is
// groupBoxes[2] and its page comes from tabs[3]. GroupCount must stay last.
enum Group { Content, Braces, Switch, Alignment, PointerReferences, GroupCount };

// One checkbox and the setting it edits. A row added to the table brings its box, loading and
// storing with it.
struct Option
{
    Group group;
    // Doubles as the object name and as the key for the tooltip lookup in setupUi, so it must be
    // unique.
    const char *name;
    const char *text;
    bool CppCodeStyleSettings::*member;
};

} // namespace

// In the order they appear, top to bottom inside their group.
static const Option options[] = {
    {Content, "indentAccessSpecifiers",
     "\"public\", \"protected\" and\n\"private\" within class body",
     &CppCodeStyleSettings::indentAccessSpecifiers},
    {Content, "indentDeclarationsRelativeToAccessSpecifiers",
     "Declarations relative to \"public\",\n\"protected\" and \"private\"",
     &CppCodeStyleSettings::indentDeclarationsRelativeToAccessSpecifiers},
    {Content, "indentFunctionBody", "Statements within function body",
     &CppCodeStyleSettings::indentFunctionBody},
    {Content, "indentBlockBody", "Statements within blocks",
     &CppCodeStyleSettings::indentBlockBody},
    {Content, "indentNamespaceBody", "Declarations within\n\"namespace\" definition",
     &CppCodeStyleSettings::indentNamespaceBody},
    {Braces, "indentClassBraces", "Class declarations", &CppCodeStyleSettings::indentClassBraces},
    {Braces, "indentNamespaceBraces", "Namespace declarations",
     &CppCodeStyleSettings::indentNamespaceBraces},
    {Braces, "indentEnumBraces", "Enum declarations", &CppCodeStyleSettings::indentEnumBraces},
    {Braces, "indentFunctionBraces", "Function declarations",
     &CppCodeStyleSettings::indentFunctionBraces},
    {Braces, "indentBlockBraces", "Blocks", &CppCodeStyleSettings::indentBlockBraces},
    {Switch, "indentSwitchLabels", "\"case\" or \"default\"",
     &CppCodeStyleSettings::indentSwitchLabels},
    {Switch, "indentCaseStatements", "Statements relative to\n\"case\" or \"default\"",
     &CppCodeStyleSettings::indentStatementsRelativeToSwitchLabels},
    {Switch, "indentCaseBlocks", "Blocks relative to\n\"case\" or \"default\"",
     &CppCodeStyleSettings::indentBlocksRelativeToSwitchLabels},
    {Switch, "indentCaseBreak", "\"break\" statement relative to\n\"case\" or \"default\"",
     &CppCodeStyleSettings::indentControlFlowRelativeToSwitchLabels},
    {Alignment, "alignAssignments", "Align after assignments",
     &CppCodeStyleSettings::alignAssignments},
    {Alignment, "extraPaddingConditions",
     "Add extra padding to conditions\nif they would align to the next line",
     &CppCodeStyleSettings::extraPaddingForConditionsIfConfusingAlign},
    {PointerReferences, "bindStarToIdentifier", "Identifier",
     &CppCodeStyleSettings::bindStarToIdentifier},
    {PointerReferences, "bindStarToTypeName", "Type name",
     &CppCodeStyleSettings::bindStarToTypeName},
    {PointerReferences, "bindStarToLeftSpecifier", "Left const/volatile",
     &CppCodeStyleSettings::bindStarToLeftSpecifier},
    {PointerReferences, "bindStarToRightSpecifier", "Right const/volatile",
     &CppCodeStyleSettings::bindStarToRightSpecifier},
};

static const int optionCount = int(sizeof(options) / sizeof(options[0]));

namespace {

// There must be GroupCount + 1 rows, six at present, because setupUi and the constructor index the
// table up to GroupCount.
struct Tab
{
    const char *name;
    const char *title;
    const char *groupName; // none on the General tab
    const char *groupTitle;
    const char *previewName;
    const char *sample;
};

} // namespace

// Tab i after the first holds group i - 1.
static const Tab tabs[] = {
    {"generalTab", "General", nullptr, nullptr, "previewTextEditGeneral", sample1},
    {"contentTab", "Content", "contentGroupBox", "Indent", "previewTextEditContent", sample1},
    {"bracesTab", "Braces", "bracesGroupBox", "Indent Braces", "previewTextEditBraces", sample2},
    {"switchTab", "\"switch\"", "switchGroupBox", "Indent within \"switch\"",
     "previewTextEditSwitch", sample3},
    {"alignmentTab", "Alignment", "alignmentGroupBox", "Align", "previewTextEditPadding", sample4},
    {"typesTab", "Pointers and References", "pointerReferencesGroupBox",
     "Bind '*' and '&&' in types/declarations to", "previewTextEditPointerReferences", sample5},
};

// Pointers into the widget tree, which Qt's parent relation owns. After setupUi each checkBoxes
// and groupBoxes entry is set, and the widget uses them without null tests.
struct CppCodeStylePreferencesWidgetForm
{
    void setupUi(QWidget *widget);

    QTabWidget *categoryTab = nullptr;
    TextEditor::TabSettingsWidget *tabSettingsWidget = nullptr;
    QGroupBox *groupBoxes[GroupCount] = {};
    QCheckBox *checkBoxes[optionCount] = {};
    TextEditor::SnippetEditorWidget *previews[GroupCount + 1] = {};
};

void CppCodeStylePreferencesWidgetForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("CppTools__Internal__CppCodeStyleSettingsPage"));
    auto topLayout = named(new QVBoxLayout(widget), "verticalLayout");
    categoryTab = named(new QTabWidget(widget), "categoryTab");
    topLayout->addWidget(categoryTab);

    for (int t = 0; t <= GroupCount; ++t) {
        const Tab &tab = tabs[t];
        auto page = named(new QWidget, tab.name);
        auto preview = named(new TextEditor::SnippetEditorWidget(page), tab.previewName);
        previews[t] = preview;
        if (t == 0) {
            auto layout = named(new QGridLayout(page), "generalLayout");
            tabSettingsWidget = named(new TextEditor::TabSettingsWidget(page),
                                      "tabSettingsWidget");
            tabSettingsWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            layout->addWidget(tabSettingsWidget, 0, 0);
            layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding), 1, 0);
            // Fills column 1 over both rows, beside the tab settings and the spacer below them.
            layout->addWidget(preview, 0, 1, 2, 1);
        } else {
            const int group = t - 1;
            auto layout = new QHBoxLayout(page);
            auto controls = new QVBoxLayout;
            auto box = named(new QGroupBox(formText(tab.groupTitle), page), tab.groupName);
            groupBoxes[group] = box;
            auto boxLayout = new QVBoxLayout(box);
            // Scans the whole table for each group, so boxes follow the table order and a row's
            // index is kept as the index of its box.
            for (int i = 0; i < optionCount; ++i) {
                if (options[i].group != group)
                    continue;
                checkBoxes[i] = named(new QCheckBox(formText(options[i].text), box),
                                      options[i].name);
                boxLayout->addWidget(checkBoxes[i]);
            }
            controls->addWidget(box);
            controls->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                              QSizePolicy::Expanding));
            layout->addLayout(controls);
            layout->addWidget(preview);
        }
        categoryTab->addTab(page, formText(tab.title));
    }

    // Finds a box by its option name. The callers below use the result without a test, so a
    // renamed row must be renamed there too.
    auto checkBox = [this](const char *name) {
        for (int i = 0; i < optionCount; ++i) {
            if (qstrcmp(options[i].name, name) == 0)
                return checkBoxes[i];
        }
        // The cast gives both returns the same type, which the deduction of the lambda's return
        // type requires.
        return static_cast<QCheckBox *>(nullptr);
    };
    checkBox("alignAssignments")->setToolTip(formText(
        "<html><head/><body>\n"
        "Enables alignment to tokens after =, += etc. When the option is disabled, regular "
        "continuation line indentation will be used.<br>\n"
        "<br>\n"
        "With alignment:\n"
        "<pre>\n"
        "a = a +\n"
        "    b\n"
        "</pre>\n"
        "Without alignment:\n"
        "<pre>\n"
        "a = a +\n"
        "        b\n"
        "</pre>\n"
        "</body></html>"));
    checkBox("extraPaddingConditions")->setToolTip(formText(
        "<html><head/><body>\n"
        "Adds an extra level of indentation to multiline conditions in the switch, if, while "
        "and foreach statements if they would otherwise have the same or less indentation "
        "than a nested statement.\n"
        "\n"
        "For four-spaces indentation only if statement conditions are affected. Without "
        "extra padding:\n"
        "<pre>\n"
        "if (a &&\n"
        "    b)\n"
        "    c;\n"
        "</pre>\n"
        "With extra padding:\n"
        "<pre>\n"
        "if (a &&\n"
        "        b)\n"
        "    c;\n"
        "</pre>\n"
        "</body></html>"));
    checkBox("bindStarToIdentifier")->setToolTip(formText(
        "<html><head/><body>This does not apply to the star and reference symbol in "
        "pointer/reference to functions and arrays, e.g.:\n"
        "<pre>   int (&rf)() = ...;\n"
        "   int (*pf)() = ...;\n"
        "\n"
        "   int (&ra)[2] = ...;\n"
        "   int (*pa)[2] = ...;\n"
        "\n"
        "</pre></body></html>"));
    checkBox("bindStarToRightSpecifier")->setToolTip(
        formText("This does not apply to references."));
}

TextEditor::ISnippetProvider *cppSnippetProvider()
{
    // Picks the provider by its group id; decorateEditors copes with a null result.
    return ExtensionSystem::PluginManager::firstObjectOfType<TextEditor::ISnippetProvider>(
        [](TextEditor::ISnippetProvider *provider) {
            return provider->groupId() == QLatin1String("C++");
        });
}

CppCodeStylePreferencesWidget::CppCodeStylePreferencesWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new CppCodeStylePreferencesWidgetForm)
{
    m_form->setupUi(this);
    // Keeps the application style from drawing its own panels over the tabs.
    m_form->categoryTab->setProperty("_q_custom_style_disabled", QVariant(true));

    for (int t = 0; t <= GroupCount; ++t) {
        m_previews.append(m_form->previews[t]);
        // The only place that sets the sample text; later updates rework what is already in the
        // editor.
        m_form->previews[t]->setPlainText(QString::fromLatin1(tabs[t].sample));
    }

    decorateEditors(TextEditor::TextEditorSettings::fontSettings());
    connect(TextEditor::TextEditorSettings::instance(),
            &TextEditor::TextEditorSettings::fontSettingsChanged,
            this, &CppCodeStylePreferencesWidget::decorateEditors);

    setVisualizeWhitespace(true);

    connect(m_form->tabSettingsWidget, &TextEditor::TabSettingsWidget::settingsChanged,
            this, &CppCodeStylePreferencesWidget::slotTabSettingsChanged);
    // Connected before a code style is loaded, so setCodeStyleSettings has to block this slot
    // while it sets the boxes.
    for (QCheckBox *box : m_form->checkBoxes) {
        connect(box, &QCheckBox::toggled,
                this, &CppCodeStylePreferencesWidget::slotCodeStyleSettingsChanged);
    }

    m_form->categoryTab->setCurrentIndex(0);
    m_form->tabSettingsWidget->setFlat(true);
}

CppCodeStylePreferencesWidget::~CppCodeStylePreferencesWidget()
{
    delete m_form;
}

// Switches the form to another preferences object. Null only detaches the old one: the controls
// and previews keep what they show.
void CppCodeStylePreferencesWidget::setCodeStyle(CppCodeStylePreferences *preferences)
{
    // The lambdas connected below have this as their context object, so this call drops them too.
    // Without it the former preferences would still change the form.
    if (m_preferences)
        disconnect(m_preferences.data(), nullptr, this, nullptr);
    m_preferences = preferences;
    if (!preferences)
        return;

    connect(preferences, &CppCodeStylePreferences::currentTabSettingsChanged,
            this, &CppCodeStylePreferencesWidget::setTabSettings);
    // A lambda is needed because setCodeStyleSettings takes a second parameter that the signal
    // does not supply.
    connect(preferences, &CppCodeStylePreferences::currentCodeStyleSettingsChanged,
            this, [this](const CppCodeStyleSettings &settings) {
        setCodeStyleSettings(settings);
    });
    connect(preferences, &CppCodeStylePreferences::currentPreferencesChanged,
            this, [this](TextEditor::ICodeStylePreferences *current) {
        slotCurrentPreferencesChanged(current);
    });

    setTabSettings(preferences->tabSettings());
    // The false arguments here and below hold back the preview, which is then updated once at the
    // end with all values loaded.
    setCodeStyleSettings(preferences->codeStyleSettings(), false);
    slotCurrentPreferencesChanged(preferences->currentPreferences(), false);

    updatePreview();
}

CppCodeStyleSettings CppCodeStylePreferencesWidget::cppCodeStyleSettings() const
{
    CppCodeStyleSettings settings;
    // Row 0 points at indentAccessSpecifiers, so the first pass copies the state of checkBoxes[0]
    // into that member. A setting without a row keeps its default value.
    for (int i = 0; i < optionCount; ++i)
        settings.*options[i].member = m_form->checkBoxes[i]->isChecked();
    return settings;
}

void CppCodeStylePreferencesWidget::setTabSettings(const TextEditor::TabSettings &settings)
{
    m_form->tabSettingsWidget->setTabSettings(settings);
}

void CppCodeStylePreferencesWidget::setCodeStyleSettings(const CppCodeStyleSettings &settings,
                                                         bool preview)
{
    // setChecked emits toggled for each box whose state changes. Unblocked, the first of them
    // would store a form that is only partly loaded. The former value is put back instead of
    // false, so a call made while updates are blocked leaves them blocked.
    const bool wasBlocked = m_blockUpdates;
    m_blockUpdates = true;
    for (int i = 0; i < optionCount; ++i)
        m_form->checkBoxes[i]->setChecked(settings.*options[i].member);
    m_blockUpdates = wasBlocked;
    if (preview)
        updatePreview();
}

void CppCodeStylePreferencesWidget::slotCurrentPreferencesChanged(
    TextEditor::ICodeStylePreferences *preferences, bool preview)
{
    // Editing needs writable preferences and no delegate on the object being edited. With a
    // delegate set the controls are disabled even if the delegate itself is writable; with null
    // preferences they are disabled as well.
    const bool enable = preferences && !preferences->isReadOnly()
                        && !(m_preferences && m_preferences->currentDelegate());
    m_form->tabSettingsWidget->setEnabled(enable);
    for (QGroupBox *box : m_form->groupBoxes)
        box->setEnabled(enable);
    if (preview)
        updatePreview();
}

void CppCodeStylePreferencesWidget::slotCodeStyleSettingsChanged()
{
    if (m_blockUpdates)
        return;
    if (m_preferences) {
        if (auto current = qobject_cast<CppCodeStylePreferences *>(
                m_preferences->currentPreferences())) {
            // The whole form is stored, not just the box that changed. If this is the connected
            // object itself, its signals lead back to setCodeStyleSettings, which finds every box
            // already in the right state and so causes no further toggles.
            current->setCodeStyleSettings(cppCodeStyleSettings());
        }
    }
    updatePreview();
}

void CppCodeStylePreferencesWidget::slotTabSettingsChanged(const TextEditor::TabSettings &settings)
{
    if (m_blockUpdates)
        return;
    if (m_preferences) {
        // Edits go to the current preferences; if these are missing or of another type nothing is
        // stored, but the preview is still updated.
        if (auto current = qobject_cast<CppCodeStylePreferences *>(
                m_preferences->currentPreferences())) {
            current->setTabSettings(settings);
        }
    }
    updatePreview();
}

// Rewrites how stars and references are spaced in the sample. The text is preprocessed, parsed and
// checked as a small C++ document, the formatter derives a set of edits from its syntax tree, and
// the edits are applied to the same text.
static void applyPointerDeclarationFormatting(QTextDocument *document,
                                              TextEditor::TextEditorWidget *preview,
                                              const CppCodeStyleSettings &settings)
{
    const QString fileName = QStringLiteral("<no-file>");
    // Made anew on each call, so no macro defined by one sample reaches the next.
    CPlusPlus::Environment env;
    CPlusPlus::Preprocessor preprocess(nullptr, &env);
    const QByteArray preprocessedSource = preprocess.run(fileName, document->toPlainText());

    CPlusPlus::Document::Ptr cppDocument = CPlusPlus::Document::create(fileName);
    cppDocument->setUtf8Source(preprocessedSource);
    cppDocument->parse(CPlusPlus::Document::ParseTranslationUnit);
    cppDocument->check(CPlusPlus::Document::CheckWithBodies);

    CppRefactoringFilePtr cppRefactoringFile = CppRefactoringChanges::file(preview, cppDocument);

    CPlusPlus::Overview overview;
    overview.printReturnTypes = true;
    overview.starBinding = starBindingForCodeStyle(settings);
    PointerDeclarationFormatter formatter(cppRefactoringFile, overview,
                                          PointerDeclarationFormatter::IgnoreCursorPosition);
    Utils::ChangeSet change = formatter.format(cppDocument->translationUnit()->ast());

    // The edits hold positions in the text read above, so the document must not change before they
    // are applied.
    QTextCursor cursor(document);
    change.apply(&cursor);
}

void CppCodeStylePreferencesWidget::updatePreview()
{
    // Without preferences of its own the form falls back on the code style of CppToolsSettings; if
    // there is none either, the samples stay as they are.
    CppCodeStylePreferences *preferences = m_preferences;
    if (!preferences) {
        CppToolsSettings *tools = CppToolsSettings::instance();
        preferences = tools ? tools->cppCodeStyle() : nullptr;
    }
    if (!preferences)
        return;
    // The current values are used, so with a delegate the samples show the delegate's style.
    const CppCodeStyleSettings settings = preferences->currentCodeStyleSettings();
    const TextEditor::TabSettings tabSettings = preferences->currentTabSettings();

    QtStyleCodeFormatter formatter(tabSettings, settings);
    for (TextEditor::SnippetEditorWidget *preview : qAsConst(m_previews)) {
        preview->textDocument()->setTabSettings(tabSettings);
        preview->setCodeStyle(preferences);

        QTextDocument *document = preview->document();
        // A block's cached state is tied to its revision, and a change of settings alone does not
        // alter the revision. Without this call, states computed under the former settings could
        // still pass as current.
        formatter.clearBlockStates(document);

        QTextCursor cursor = preview->textCursor();
        // Joins the indentation and the pointer edits into one undo step of the document,
        // including those made through the other cursor in applyPointerDeclarationFormatting.
        cursor.beginEditBlock();
        TextEditor::Indenter *indenter = preview->textDocument()->indenter();
        // Goes from top to bottom because the indentation of a line builds on the state of the
        // line above.
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
            indenter->indentBlock(document, block, QChar::Null, tabSettings);
        // Runs after the loop so that its positions refer to the indented text.
        applyPointerDeclarationFormatting(document, preview, settings);
        cursor.endEditBlock();
    }
}

// Called once by the constructor and again on each change of the font settings; the provider is
// looked up every time.
void CppCodeStylePreferencesWidget::decorateEditors(const TextEditor::FontSettings &fontSettings)
{
    TextEditor::ISnippetProvider *provider = cppSnippetProvider();
    for (TextEditor::SnippetEditorWidget *preview : qAsConst(m_previews)) {
        preview->textDocument()->setFontSettings(fontSettings);
        if (provider)
            provider->decorateEditor(preview);
    }
}

void CppCodeStylePreferencesWidget::setVisualizeWhitespace(bool on)
{
    for (TextEditor::SnippetEditorWidget *preview : qAsConst(m_previews)) {
        // Copies the present settings first, so that the other display options are written back
        // unchanged.
        TextEditor::DisplaySettings displaySettings = preview->displaySettings();
        displaySettings.m_visualizeWhitespace = on;
        preview->setDisplaySettings(displaySettings);
    }
}

} // namespace CppTools::Internal
