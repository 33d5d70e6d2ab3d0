/*
 * Builds the completion options page and moves values between its widgets and two stores:
 * TextEditorSettings for the editor's completion, CppToolsSettings for the documentation comments.
 * widget() creates the form once and loads it, apply() reads it back into both stores, and
 * finish() drops it, so the next widget() call starts again from the stored values. Combo boxes
 * are translated to enum values by pairs of row functions, which must agree with the order in
 * which setupUi() adds the entries. Check boxes that depend on another one are enabled and
 * disabled through signals, and once by hand after loading.
 */
#include "completionsettingspage.h"

#include "commentssettings.h"
#include "cpptoolssettings.h"

#include <texteditor/completionsettings.h>
#include <texteditor/formutils.h>
#include <texteditor/texteditorsettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

using TextEditor::CompletionSettings;
using TextEditor::Internal::named;

namespace CppTools::Internal {

// The first argument is the context under which translations are looked up. With a context or text
// that no loaded translation has, translate() gives back the source text, so the page then shows
// these English strings.
static QString formText(const char *text)
{
    return QCoreApplication::translate("CppTools::Internal::CompletionSettingsPage", text);
}

// The widgets that the page needs again after setupUi(); the labels that never change stay local
// there. The pointers own nothing: each widget belongs to its Qt parent, so deleting the form
// destroys no widget, and the pointers dangle once the page widget is gone.
struct CompletionSettingsPageForm
{
    void setupUi(QWidget *widget);

    QComboBox *caseSensitivity = nullptr;
    QComboBox *completionTrigger = nullptr;
    QLabel *automaticProposalTimeoutLabel = nullptr;
    QSpinBox *automaticProposalTimeoutSpinBox = nullptr;
    QCheckBox *partiallyComplete = nullptr;
    QCheckBox *autoInsertBrackets = nullptr;
    QCheckBox *surroundSelectedText = nullptr;
    QCheckBox *spaceAfterFunctionName = nullptr;
    QCheckBox *autoSplitStrings = nullptr;
    QCheckBox *enableDoxygenCheckBox = nullptr;
    QCheckBox *generateBriefCheckBox = nullptr;
    QCheckBox *leadingAsterisksCheckBox = nullptr;
};

// An indented row under the check box it depends on.
static QHBoxLayout *indentedRow(QWidget *box, const char *name)
{
    // The row has no parent yet. It gets one when the caller passes it to addLayout(), while the
    // box already has its group box as parent from its constructor. The fixed spacer, 30 pixels
    // wide, makes the indent and does not grow with the page.
    auto row = named(new QHBoxLayout, name);
    row->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(box);
    return row;
}

// Creates and arranges the widgets but loads no settings; widget() does that afterwards. Must run
// once per form, on a widget that has no layout yet.
void CompletionSettingsPageForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("CppTools__Internal__CompletionSettingsPage"));
    auto verticalLayout = named(new QVBoxLayout(widget), "verticalLayout");

    auto groupBox = named(new QGroupBox(formText("Behavior"), widget), "groupBox");
    auto behaviorLayout = named(new QVBoxLayout(groupBox), "behaviorLayout");

    auto comboRows = named(new QGridLayout, "comboRows");
    auto caseSensitivityLabel = named(new QLabel(formText("&Case-sensitivity:"), groupBox),
                                      "caseSensitivityLabel");
    caseSensitivity = named(new QComboBox(groupBox), "caseSensitivity");
    // The order is part of the mapping: caseSensitivityRow() and caseSensitivityForRow() count on
    // Full in row 0, None in row 1 and First Letter in row 2. Moving an entry here without
    // changing both would store another value than the one shown.
    caseSensitivity->addItems({formText("Full"), formText("None"), formText("First Letter")});
    caseSensitivityLabel->setBuddy(caseSensitivity);
    comboRows->addWidget(caseSensitivityLabel, 0, 0);
    comboRows->addWidget(caseSensitivity, 0, 1);

    auto completionTriggerLabel = named(new QLabel(formText("Activate completion:"), groupBox),
                                        "completionTriggerLabel");
    completionTrigger = named(new QComboBox(groupBox), "completionTrigger");
    // Rows 0, 1 and 2 stand for manual, triggered and automatic completion in
    // completionTriggerRow() and completionTriggerForRow(), so new entries need a case in both.
    completionTrigger->addItems({formText("Manually"), formText("When Triggered"),
                                 formText("Always")});
    completionTriggerLabel->setBuddy(completionTrigger);
    comboRows->addWidget(completionTriggerLabel, 1, 0);
    comboRows->addWidget(completionTrigger, 1, 1);

    automaticProposalTimeoutLabel = named(new QLabel(formText("Timeout in ms:"), groupBox),
                                          "automaticProposalTimeoutLabel");
    automaticProposalTimeoutSpinBox = named(new QSpinBox(groupBox),
                                            "automaticProposalTimeoutSpinBox");
    // The spin box clamps what it is given: a stored timeout of 800 shows as 500, and the next
    // apply() stores 500. The arrows move in steps of 50, but values in between can be typed.
    automaticProposalTimeoutSpinBox->setRange(0, 500);
    automaticProposalTimeoutSpinBox->setSingleStep(50);
    automaticProposalTimeoutLabel->setBuddy(automaticProposalTimeoutSpinBox);
    comboRows->addWidget(automaticProposalTimeoutLabel, 1, 2);
    comboRows->addWidget(automaticProposalTimeoutSpinBox, 1, 3);
    // The expanding column 4 takes up the spare width, so the labels and fields in columns 0 to 3
    // stay together on the left.
    comboRows->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum),
                       0, 4);
    behaviorLayout->addLayout(comboRows);

    partiallyComplete = named(new QCheckBox(formText("Autocomplete common &prefix"), groupBox),
                              "partiallyComplete");
    partiallyComplete->setToolTip(
                formText("Inserts the common prefix of available completion items."));
    behaviorLayout->addWidget(partiallyComplete);

    autoInsertBrackets = named(new QCheckBox(formText("&Automatically insert matching characters"),
                                             groupBox), "autoInsertBrackets");
    autoInsertBrackets->setToolTip(
                formText("Automatically inserts semicolons and closing brackets, parentheses, "
                         "curly braces, and quotes when appropriate."));
    behaviorLayout->addWidget(autoInsertBrackets);

    surroundSelectedText = named(new QCheckBox(formText("Surround &text selections"), groupBox),
                                 "surroundSelectedText");
    surroundSelectedText->setToolTip(
                formText("When typing a matching character and there is a text selection, "
                         "instead of removing the selection, surrounds it with the "
                         "corresponding characters."));
    // Indented because it depends on autoInsertBrackets above; the connections at the end of
    // setupUi() enable it along with that box.
    behaviorLayout->addLayout(indentedRow(surroundSelectedText, "surroundRow"));

    spaceAfterFunctionName = named(new QCheckBox(formText("Insert &space after function name"),
                                                 groupBox), "spaceAfterFunctionName");
    behaviorLayout->addLayout(indentedRow(spaceAfterFunctionName, "spaceRow"));

    autoSplitStrings = named(new QCheckBox(formText("Automatically split strings"), groupBox),
                             "autoSplitStrings");
    autoSplitStrings->setToolTip(
                formText("Splits a string into two lines by adding an end quote at the cursor "
                         "position when you press Enter and a start quote to the next line, "
                         "before the rest of the string.\n\n"
                         "In addition, Shift+Enter inserts an escape character at the cursor "
                         "position and moves the rest of the string to the next line."));
    behaviorLayout->addWidget(autoSplitStrings);
    verticalLayout->addWidget(groupBox);

    auto docCommentsGroup = named(new QGroupBox(formText("Documentation Comments"), widget),
                                  "docCommentsGroup");
    auto commentsLayout = named(new QVBoxLayout(docCommentsGroup), "commentsLayout");
    enableDoxygenCheckBox = named(new QCheckBox(formText("Enable Doxygen blocks"),
                                                docCommentsGroup), "enableDoxygenCheckBox");
    enableDoxygenCheckBox->setToolTip(
                formText("Automatically creates a Doxygen comment upon pressing enter after a "
                         "'/**', '/*!', '//!' or '///'."));
    commentsLayout->addWidget(enableDoxygenCheckBox);

    generateBriefCheckBox = named(new QCheckBox(formText("Generate brief description"),
                                                docCommentsGroup), "generateBriefCheckBox");
    generateBriefCheckBox->setToolTip(
                formText("Generates a <i>brief</i> command with an initial description for the "
                         "corresponding declaration."));
    commentsLayout->addLayout(indentedRow(generateBriefCheckBox, "briefRow"));

    leadingAsterisksCheckBox = named(new QCheckBox(formText("Add leading asterisks"),
                                                   docCommentsGroup), "leadingAsterisksCheckBox");
    leadingAsterisksCheckBox->setToolTip(
                formText("Adds leading asterisks when continuing C/C++ \"/*\", Qt \"/*!\" and "
                         "Java \"/**\" style comments on new lines."));
    commentsLayout->addWidget(leadingAsterisksCheckBox);
    verticalLayout->addWidget(docCommentsGroup);

    // Takes the spare height, which keeps both group boxes at the top of a tall page.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));

    // toggled(bool) feeds setEnabled(bool) directly, so a dependent box is usable just while its
    // parent box is checked. Disabling leaves the check mark alone: unchecking autoInsertBrackets
    // and checking it again brings back the earlier choices. The connections live in the widgets
    // and end with them.
    QObject::connect(autoInsertBrackets, &QCheckBox::toggled,
                     surroundSelectedText, &QWidget::setEnabled);
    QObject::connect(autoInsertBrackets, &QCheckBox::toggled,
                     spaceAfterFunctionName, &QWidget::setEnabled);
    QObject::connect(enableDoxygenCheckBox, &QCheckBox::toggled,
                     generateBriefCheckBox, &QWidget::setEnabled);
}

// Combo box rows against stored values; a stored value without a row shows
// the first row.
static int caseSensitivityRow(CompletionSettings::CaseSensitivity value)
{
    switch (value) {
    case CompletionSettings::CaseInsensitive: return 1;
    case CompletionSettings::FirstLetterCaseSensitive: return 2;
    default: return 0;
    }
}

// The inverse of caseSensitivityRow(): CaseInsensitive goes to row 1 and comes back as
// CaseInsensitive. The default covers row 0 and also -1, which a combo box reports when nothing is
// selected.
static CompletionSettings::CaseSensitivity caseSensitivityForRow(int row)
{
    switch (row) {
    case 1: return CompletionSettings::CaseInsensitive;
    case 2: return CompletionSettings::FirstLetterCaseSensitive;
    default: return CompletionSettings::CaseSensitive;
    }
}

static int completionTriggerRow(CompletionSettings::CompletionTrigger value)
{
    switch (value) {
    case CompletionSettings::TriggeredCompletion: return 1;
    case CompletionSettings::AutomaticCompletion: return 2;
    default: return 0;
    }
}

// The inverse of completionTriggerRow(). Both apply() and onCompletionTriggerChanged() go through
// it, so that the stored value and the state of the timeout fields follow from the same reading of
// the row.
static CompletionSettings::CompletionTrigger completionTriggerForRow(int row)
{
    switch (row) {
    case 1: return CompletionSettings::TriggeredCompletion;
    case 2: return CompletionSettings::AutomaticCompletion;
    default: return CompletionSettings::ManualCompletion;
    }
}

// Falls back to a default-constructed CommentsSettings, with all three options on, while there is
// no CppToolsSettings instance; callers need no null check of their own.
static CommentsSettings currentCommentsSettings()
{
    const CppToolsSettings *settings = CppToolsSettings::instance();
    return settings ? settings->commentsSettings() : CommentsSettings();
}

CompletionSettingsPage::CompletionSettingsPage(QObject *parent)
    : TextEditor::TextEditorOptionsPage(parent)
{
    setId("P.Completion");
    setDisplayName(formText("Completion"));
}

CompletionSettingsPage::~CompletionSettingsPage()
{
    // Frees only the struct of pointers, and is harmless after finish(), which leaves m_page null.
    delete m_page;
}

// Returns the same widget until it is destroyed, so edits not yet applied survive repeated calls.
// m_widget is a QPointer and turns null by itself when somebody else deletes the widget; m_page
// does not, which is why a form left over from such a widget is deleted before a new one is made.
QWidget *CompletionSettingsPage::widget()
{
    if (m_widget)
        return m_widget;

    m_widget = new QWidget;
    delete m_page;
    m_page = new CompletionSettingsPageForm;
    m_page->setupUi(m_widget);

    // Connected after setupUi(), because filling the combo box there already changes its index,
    // and before loading, so that a stored trigger in another row updates the timeout fields. The
    // slot reads m_page, which is set by now.
    connect(m_page->completionTrigger, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &CompletionSettingsPage::onCompletionTriggerChanged);

    const CompletionSettings &settings = TextEditor::TextEditorSettings::completionSettings();
    m_page->caseSensitivity->setCurrentIndex(caseSensitivityRow(settings.caseSensitivity));
    m_page->completionTrigger->setCurrentIndex(completionTriggerRow(settings.completionTrigger));
    m_page->automaticProposalTimeoutSpinBox->setValue(settings.automaticProposalTimeoutInMs);
    m_page->autoInsertBrackets->setChecked(settings.autoInsertBrackets);
    m_page->surroundSelectedText->setChecked(settings.surroundingAutoBrackets);
    m_page->partiallyComplete->setChecked(settings.partiallyComplete);
    m_page->spaceAfterFunctionName->setChecked(settings.spaceAfterFunctionName);
    m_page->autoSplitStrings->setChecked(settings.autoSplitStrings);
    // toggled() fires only on a change: set the dependants from the loaded state.
    m_page->surroundSelectedText->setEnabled(settings.autoInsertBrackets);
    m_page->spaceAfterFunctionName->setEnabled(settings.autoInsertBrackets);

    // A copy to load from; the boxes are not tied to it, and requiresCommentsSettingsUpdate()
    // fetches the settings afresh when the page is applied.
    const CommentsSettings comments = currentCommentsSettings();
    m_page->enableDoxygenCheckBox->setChecked(comments.enableDoxygen);
    m_page->generateBriefCheckBox->setChecked(comments.generateBrief);
    m_page->leadingAsterisksCheckBox->setChecked(comments.leadingAsterisks);
    // Has to follow the setChecked() calls, since it reads the state that they leave in the box.
    m_page->generateBriefCheckBox->setEnabled(m_page->enableDoxygenCheckBox->isChecked());

    // Needed even though the signal is connected: the combo box starts in row 0, so loading manual
    // completion changes no index and emits nothing, and the timeout fields would stay enabled.
    onCompletionTriggerChanged();
    return m_widget;
}

void CompletionSettingsPage::apply()
{
    // The form's widgets die with a page widget that its owner destroyed.
    if (!m_page || !m_widget)
        return;

    // Starts from defaults instead of the current settings, so an option added to
    // CompletionSettings must be read from the form here, or applying the page passes on its
    // default.
    CompletionSettings completionSettings;
    completionSettings.caseSensitivity
            = caseSensitivityForRow(m_page->caseSensitivity->currentIndex());
    completionSettings.completionTrigger
            = completionTriggerForRow(m_page->completionTrigger->currentIndex());
    completionSettings.automaticProposalTimeoutInMs
            = m_page->automaticProposalTimeoutSpinBox->value();
    completionSettings.autoInsertBrackets = m_page->autoInsertBrackets->isChecked();
    // isChecked() also counts for a disabled box: with bracket insertion off, this choice is still
    // passed on as it was last set.
    completionSettings.surroundingAutoBrackets = m_page->surroundSelectedText->isChecked();
    completionSettings.partiallyComplete = m_page->partiallyComplete->isChecked();
    completionSettings.spaceAfterFunctionName = m_page->spaceAfterFunctionName->isChecked();
    completionSettings.autoSplitStrings = m_page->autoSplitStrings->isChecked();
    TextEditor::TextEditorSettings::setCompletionSettings(completionSettings);

    // The completion settings are passed on at every apply, the comment settings only when a box
    // differs from the current value, so an apply without such a change never calls
    // setCommentsSettings().
    if (!requiresCommentsSettingsUpdate())
        return;

    CommentsSettings commentsSettings;
    commentsSettings.enableDoxygen = m_page->enableDoxygenCheckBox->isChecked();
    commentsSettings.generateBrief = m_page->generateBriefCheckBox->isChecked();
    commentsSettings.leadingAsterisks = m_page->leadingAsterisksCheckBox->isChecked();
    // The check is needed here as well: without an instance the comparison above ran against the
    // defaults, and a box that differs from them leads here with nowhere to store it.
    if (CppToolsSettings *settings = CppToolsSettings::instance())
        settings->setCommentsSettings(commentsSettings);
}

// The widget takes its child widgets with it, and the QPointer becomes null, so a later widget()
// call builds a new page and edits that were not applied are lost. Resetting m_page makes apply()
// return early and a second finish() do nothing, as deleting null has no effect.
void CompletionSettingsPage::finish()
{
    delete m_widget;
    delete m_page;
    m_page = nullptr;
}

// Enables the timeout label and spin box for automatic completion only: row 2 turns them on, rows
// 0 and 1 off. The value in the spin box is kept and still stored by apply(). Needs a form, so it
// may not be called before setupUi() or after finish().
void CompletionSettingsPage::onCompletionTriggerChanged()
{
    const bool enableTimeoutWidgets
            = completionTriggerForRow(m_page->completionTrigger->currentIndex())
            == CompletionSettings::AutomaticCompletion;
    m_page->automaticProposalTimeoutLabel->setEnabled(enableTimeoutWidgets);
    m_page->automaticProposalTimeoutSpinBox->setEnabled(enableTimeoutWidgets);
}

// Compares the boxes with the current settings one by one, not through CommentsSettings::equals().
// A new comment option therefore needs a line here too, or a change to it alone is never stored.
// Needs a live form, which apply() checks before calling.
bool CompletionSettingsPage::requiresCommentsSettingsUpdate() const
{
    const CommentsSettings comments = currentCommentsSettings();
    return m_page->enableDoxygenCheckBox->isChecked() != comments.enableDoxygen
            || m_page->generateBriefCheckBox->isChecked() != comments.generateBrief
            || m_page->leadingAsterisksCheckBox->isChecked() != comments.leadingAsterisks;
}

} // namespace CppTools::Internal
