/*
 * Builds the options page for the display and margin settings and keeps the values last loaded or
 * applied. The private object loads both sets when the page is constructed; widget() creates the
 * form and fills it from them. apply() reads the form into new objects, compares them with the
 * held ones, then saves and signals the sets that differ. finish() drops the form but keeps the
 * values, so a later widget() call starts again from what was last applied.
 */
#include "displaysettingspage.h"

#include "displaysettings.h"
#include "formutils.h"
#include "marginsettings.h"

#include <core/icore.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QSettings>
#include <QSpacerItem>
#include <QSpinBox>

namespace TextEditor {
namespace Internal {

// The form struct is no QObject and has no tr() of its own, so the translation context is given by
// name. Changing that name would detach the texts from their existing translations.
static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::DisplaySettingsPage", text);
}

// Pointers to the page's controls. The struct doesn't own them: they are children of the page
// widget and die with it, so deleting the form frees only the struct. The pointers are null until
// setupUi has run.
struct DisplaySettingsPageForm
{
    void setupUi(QWidget *widget);

    QCheckBox *enableTextWrapping = nullptr;
    QCheckBox *showWrapColumn = nullptr;
    QSpinBox *wrapColumn = nullptr;
    QCheckBox *displayLineNumbers = nullptr;
    QCheckBox *highlightCurrentLine = nullptr;
    QCheckBox *displayFoldingMarkers = nullptr;
    QCheckBox *highlightBlocks = nullptr;
    QCheckBox *markTextChanges = nullptr;
    QCheckBox *animateMatchingParentheses = nullptr;
    QCheckBox *visualizeWhitespace = nullptr;
    QCheckBox *highlightMatchingParentheses = nullptr;
    QCheckBox *centerOnScroll = nullptr;
    QCheckBox *openLinksInNextSplit = nullptr;
    QCheckBox *autoFoldFirstComment = nullptr;
    QCheckBox *displayFileEncoding = nullptr;
    QCheckBox *scrollBarHighlights = nullptr;
};

// Stacks two group boxes in an outer grid, with the wrapping and margin controls above and the
// display check boxes below. It sets no values from the settings; settingsToUi does that
// afterwards.
void DisplaySettingsPageForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("TextEditor__Internal__DisplaySettingsPage"));
    widget->resize(501, 331);
    auto gridLayout_3 = named(new QGridLayout(widget), "gridLayout_3");

    auto groupBoxText = named(new QGroupBox(formText("Text Wrapping"), widget), "groupBoxText");
    auto gridLayout = named(new QGridLayout(groupBoxText), "gridLayout");
    enableTextWrapping = named(new QCheckBox(formText("Enable text &wrapping"), groupBoxText),
                               "enableTextWrapping");
    gridLayout->addWidget(enableTextWrapping, 0, 0);
    // Created without a parent; addLayout below places it in the group box's grid, which takes
    // ownership of it.
    auto horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    showWrapColumn = named(new QCheckBox(formText("Display right &margin at column:"),
                                         groupBoxText), "showWrapColumn");
    horizontalLayout->addWidget(showWrapColumn);
    wrapColumn = named(new QSpinBox(groupBoxText), "wrapColumn");
    // Matches the unchecked box beside it. When the margin is off, settingsToUi sets the box to
    // the state it already has, no toggled signal comes, and the column has to be disabled from
    // the start.
    wrapColumn->setEnabled(false);
    // The spin box clamps what settingsToUi puts in: a stored column of 1200 shows as 999, and 999
    // is then what settingsFromUi reads back.
    wrapColumn->setRange(0, 999);
    horizontalLayout->addWidget(wrapColumn);
    // Takes up the spare width, so the spin box stays next to its check box.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 1, 0);
    gridLayout_3->addWidget(groupBoxText, 0, 0);

    auto groupBoxDisplay = named(new QGroupBox(formText("Display"), widget), "groupBoxDisplay");
    auto gridLayout_2 = named(new QGridLayout(groupBoxDisplay), "gridLayout_2");
    // The box is taken as a reference to the pointer, so the call fills the struct's own member.
    // The text goes through formText here, which is why the callers pass it untranslated.
    auto addCheckBox = [&](QCheckBox *&box, const char *name, const char *text, int row,
                           int column) {
        box = named(new QCheckBox(formText(text), groupBoxDisplay), name);
        gridLayout_2->addWidget(box, row, column);
    };
    addCheckBox(displayLineNumbers, "displayLineNumbers", "Display line &numbers", 0, 0);
    addCheckBox(highlightCurrentLine, "highlightCurrentLine", "Highlight current &line", 0, 1);
    addCheckBox(displayFoldingMarkers, "displayFoldingMarkers", "Display &folding markers", 1, 0);
    addCheckBox(highlightBlocks, "highlightBlocks", "Highlight &blocks", 1, 1);
    addCheckBox(markTextChanges, "markTextChanges", "Mark &text changes", 2, 0);
    addCheckBox(animateMatchingParentheses, "animateMatchingParentheses",
                "&Animate matching parentheses", 2, 1);
    addCheckBox(visualizeWhitespace, "visualizeWhitespace", "&Visualize whitespace", 4, 0);
    visualizeWhitespace->setToolTip(formText("Shows tabs and spaces."));
    addCheckBox(highlightMatchingParentheses, "highlightMatchingParentheses",
                "&Highlight matching parentheses", 4, 1);
    addCheckBox(centerOnScroll, "centerOnScroll", "Center &cursor on scroll", 5, 0);
    addCheckBox(openLinksInNextSplit, "openLinksInNextSplit",
                "Always open links in another split", 5, 1);
    addCheckBox(autoFoldFirstComment, "autoFoldFirstComment", "Auto-fold first &comment", 6, 0);
    addCheckBox(displayFileEncoding, "displayFileEncoding", "Display file encoding", 6, 1);
    addCheckBox(scrollBarHighlights, "scrollBarHighlights",
                "Highlight search results on the scrollbar", 7, 0);
    gridLayout_3->addWidget(groupBoxDisplay, 1, 0);

    // Takes up the spare height below the groups, so they stay at the top when the page is taller
    // than its content.
    gridLayout_3->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Expanding),
                          2, 0);

    // Has to be connected before settingsToUi runs: checking the box there for a visible margin is
    // what enables the column field.
    QObject::connect(showWrapColumn, &QCheckBox::toggled, wrapColumn, &QWidget::setEnabled);
}

// The page's state. The two settings objects hold the last loaded or applied values, never unsaved
// edits, which exist only in the form's widgets until apply() reads them.
class DisplaySettingsPagePrivate
{
public:
    explicit DisplaySettingsPagePrivate(const DisplayPageParameters &parameters);
    ~DisplaySettingsPagePrivate() { delete m_ui; }

    const DisplayPageParameters m_parameters;
    // Becomes null by itself when someone else destroys the widget. widget() then knows to build a
    // new one and apply() to do nothing.
    QPointer<QWidget> m_widget;
    // Owned, and able to outlive m_widget; its pointers may be used only while m_widget is set.
    DisplaySettingsPageForm *m_ui = nullptr;
    DisplaySettings m_displaySettings;
    MarginSettings m_marginSettings;
};

DisplaySettingsPagePrivate::DisplaySettingsPagePrivate(const DisplayPageParameters &parameters)
    : m_parameters(parameters)
{
    // Without a settings store both objects keep their defaults, and the page still works for the
    // session.
    if (const QSettings *settings = Core::ICore::settings()) {
        m_displaySettings.fromSettings(m_parameters.settingsPrefix, settings);
        // Both sets are read with the same prefix, the one that apply() writes them back with.
        m_marginSettings.fromSettings(m_parameters.settingsPrefix, settings);
    }
}

} // namespace Internal

using namespace Internal;

DisplaySettingsPage::DisplaySettingsPage(const DisplayPageParameters &parameters,
                                         QObject *parent)
    : TextEditorOptionsPage(parent)
    , d(new DisplaySettingsPagePrivate(parameters))
{
    setId(d->m_parameters.id);
    setDisplayName(d->m_parameters.displayName);
}

DisplaySettingsPage::~DisplaySettingsPage()
{
    delete d;
}

// Returns the same widget until it is destroyed, so repeated calls keep edits that haven't been
// applied. After finish(), or once the owner has deleted the widget, the next call builds a new
// form.
QWidget *DisplaySettingsPage::widget()
{
    if (d->m_widget)
        return d->m_widget;

    d->m_widget = new QWidget;
    // A form is left over here when the widget was destroyed without finish(). Its pointers refer
    // to dead controls, so it is replaced, not reused; after finish() it is null and the delete
    // does nothing.
    delete d->m_ui;
    d->m_ui = new DisplaySettingsPageForm;
    d->m_ui->setupUi(d->m_widget);
    // Comes after setupUi, which creates the controls that this fills.
    settingsToUi();
    return d->m_widget;
}

// Compares the form with the held values, so a second call without edits in between neither saves
// nor signals. The display and margin sets are handled separately: ticking only "Highlight current
// line" leaves the stored margin untouched and sends only displaySettingsChanged.
void DisplaySettingsPage::apply()
{
    // The form's widgets die with a page widget that its owner destroyed.
    if (!d->m_ui || !d->m_widget)
        return;

    // Starts from the defaults, not from the held values. settingsFromUi has to fill every field,
    // or a field without a control would fall back to its default with each apply.
    DisplaySettings newDisplaySettings;
    MarginSettings newMarginSettings;
    settingsFromUi(newDisplaySettings, newMarginSettings);
    QSettings *settings = Core::ICore::settings();

    if (newDisplaySettings != d->m_displaySettings) {
        // Updated before the signal, so a slot that asks currentDisplaySettings() gets the new
        // values. The margin set is handled afterwards, so currentMarginSettings() still returns
        // the old ones during this signal.
        d->m_displaySettings = newDisplaySettings;
        if (settings)
            d->m_displaySettings.toSettings(d->m_parameters.settingsPrefix, settings);
        // Sent even when there is no settings store, so the change takes effect for the session.
        emit displaySettingsChanged(d->m_displaySettings);
    }

    if (newMarginSettings != d->m_marginSettings) {
        d->m_marginSettings = newMarginSettings;
        if (settings)
            d->m_marginSettings.toSettings(d->m_parameters.settingsPrefix, settings);
        emit marginSettingsChanged(d->m_marginSettings);
    }
}

// Throws away edits that weren't applied. It may be called without a preceding widget() call,
// since deleting null does nothing.
void DisplaySettingsPage::finish()
{
    // Deleting the widget also clears the QPointer, so the next widget() call builds a new form.
    delete d->m_widget;
    delete d->m_ui;
    // Needed because widget() and the private object's destructor delete m_ui too; a stale pointer
    // would be freed twice.
    d->m_ui = nullptr;
}

// Refers to the page's own object: its content changes with a later apply(), and it is valid only
// as long as the page. Copy it to keep a snapshot.
const DisplaySettings &DisplaySettingsPage::currentDisplaySettings() const
{
    return d->m_displaySettings;
}

const MarginSettings &DisplaySettingsPage::currentMarginSettings() const
{
    return d->m_marginSettings;
}

// Needs a form whose widgets are alive, which apply() checks first. It writes only to the objects
// passed in, so the held values remain available for the comparison.
void DisplaySettingsPage::settingsFromUi(DisplaySettings &displaySettings,
                                         MarginSettings &marginSettings) const
{
    const DisplaySettingsPageForm *ui = d->m_ui;
    displaySettings.m_displayLineNumbers = ui->displayLineNumbers->isChecked();
    displaySettings.m_textWrapping = ui->enableTextWrapping->isChecked();
    marginSettings.showMargin = ui->showWrapColumn->isChecked();
    marginSettings.marginColumn = ui->wrapColumn->value();
    displaySettings.m_visualizeWhitespace = ui->visualizeWhitespace->isChecked();
    displaySettings.m_displayFoldingMarkers = ui->displayFoldingMarkers->isChecked();
    displaySettings.m_highlightCurrentLine = ui->highlightCurrentLine->isChecked();
    displaySettings.m_highlightBlocks = ui->highlightBlocks->isChecked();
    displaySettings.m_animateMatchingParentheses = ui->animateMatchingParentheses->isChecked();
    displaySettings.m_highlightMatchingParentheses = ui->highlightMatchingParentheses->isChecked();
    displaySettings.m_markTextChanges = ui->markTextChanges->isChecked();
    displaySettings.m_autoFoldFirstComment = ui->autoFoldFirstComment->isChecked();
    displaySettings.m_centerCursorOnScroll = ui->centerOnScroll->isChecked();
    displaySettings.m_openLinksInNextSplit = ui->openLinksInNextSplit->isChecked();
    displaySettings.m_displayFileEncoding = ui->displayFileEncoding->isChecked();
    displaySettings.m_scrollBarHighlights = ui->scrollBarHighlights->isChecked();
}

// The counterpart of settingsFromUi: a control added to one has to be added to the other, or it
// would show the wrong state and overwrite the setting on apply.
void DisplaySettingsPage::settingsToUi()
{
    const DisplaySettings &displaySettings = d->m_displaySettings;
    const MarginSettings &marginSettings = d->m_marginSettings;
    DisplaySettingsPageForm *ui = d->m_ui;
    ui->displayLineNumbers->setChecked(displaySettings.m_displayLineNumbers);
    ui->enableTextWrapping->setChecked(displaySettings.m_textWrapping);
    // A change to checked sends toggled, which enables the column field through the connection
    // made in setupUi.
    ui->showWrapColumn->setChecked(marginSettings.showMargin);
    ui->wrapColumn->setValue(marginSettings.marginColumn);
    ui->visualizeWhitespace->setChecked(displaySettings.m_visualizeWhitespace);
    ui->displayFoldingMarkers->setChecked(displaySettings.m_displayFoldingMarkers);
    ui->highlightCurrentLine->setChecked(displaySettings.m_highlightCurrentLine);
    ui->highlightBlocks->setChecked(displaySettings.m_highlightBlocks);
    ui->animateMatchingParentheses->setChecked(displaySettings.m_animateMatchingParentheses);
    ui->highlightMatchingParentheses->setChecked(displaySettings.m_highlightMatchingParentheses);
    ui->markTextChanges->setChecked(displaySettings.m_markTextChanges);
    ui->autoFoldFirstComment->setChecked(displaySettings.m_autoFoldFirstComment);
    ui->centerOnScroll->setChecked(displaySettings.m_centerCursorOnScroll);
    ui->openLinksInNextSplit->setChecked(displaySettings.m_openLinksInNextSplit);
    ui->displayFileEncoding->setChecked(displaySettings.m_displayFileEncoding);
    ui->scrollBarHighlights->setChecked(displaySettings.m_scrollBarHighlights);
}

} // namespace TextEditor
