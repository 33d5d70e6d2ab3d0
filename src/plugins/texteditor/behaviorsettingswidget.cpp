/*
 * Builds the controls for the typing, storage, behaviour and encoding settings and converts
 * between them and the settings values. BehaviorSettingsWidgetForm creates the group boxes;
 * BehaviorSettingsWidget fills the encoding list, connects the controls and offers a load and a
 * collect method for each kind of value. When a control reports a change, a slot collects the
 * whole value of that kind and emits it, so receivers get complete settings and not single fields.
 * Combo box rows stand for enum values, a flag or codecs, which ties the order of the entries to
 * the code that reads the index.
 */
#include "behaviorsettingswidget.h"

#include "formutils.h"

#include "behaviorsettings.h"
#include "extraencodingsettings.h"
#include "simplecodestylepreferenceswidget.h"
#include "storagesettings.h"
#include "typingsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTextCodec>
#include <QVBoxLayout>

#include <algorithm>

namespace TextEditor {
namespace Internal {

// Looks the text up under one fixed translation context, because the form is no QObject and has no
// tr() of its own.
static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::BehaviorSettingsWidget", text);
}

static const char smartBackspaceToolTip[] =
    "<html><head/><body>\n"
    "Specifies how backspace interacts with indentation.\n"
    "\n"
    "<ul>\n"
    "<li>None: No interaction at all. Regular plain backspace behavior.\n"
    "</li>\n"
    "\n"
    "<li>Follows Previous Indents: In leading white space it will take the cursor back to the "
    "nearest indentation level used in previous lines.\n"
    "</li>\n"
    "\n"
    "<li>Unindents: If the character behind the cursor is a space it behaves as a backtab.\n"
    "</li>\n"
    "</ul></body></html>\n";

static const char utf8BomToolTip[] =
    "<html><head/><body>\n"
    "<p>How text editors should deal with UTF-8 Byte Order Marks. The options are:</p>\n"
    "<ul ><li><i>Add If Encoding Is UTF-8:</i> always add a BOM when saving a file in UTF-8 "
    "encoding. Note that this will not work if the encoding is <i>System</i>, as Orbelin does "
    "not know what it actually is.</li>\n"
    "<li><i>Keep If Already Present: </i>save the file with a BOM if it already had one when "
    "it was loaded.</li>\n"
    "<li><i>Always Delete:</i> never write an UTF-8 BOM, possibly deleting a pre-existing "
    "one.</li></ul>\n"
    "<p>Note that UTF-8 BOMs are uncommon and treated incorrectly by some editors, so it "
    "usually makes little sense to add any.</p>\n"
    "<p>This setting does <b>not</b> influence the use of UTF-16 and UTF-32 BOMs.</p>"
    "</body></html>";

// Bare pointers to the controls, which are children of the widget passed to setupUi. Deleting the
// form therefore frees no control.
struct BehaviorSettingsWidgetForm
{
    void setupUi(QWidget *widget);

    SimpleCodeStylePreferencesWidget *tabPreferencesWidget = nullptr;
    QGroupBox *groupBoxTyping = nullptr;
    QCheckBox *autoIndent = nullptr;
    QComboBox *smartBackspaceBehavior = nullptr;
    QComboBox *tabKeyBehavior = nullptr;
    QGroupBox *groupBoxStorageSettings = nullptr;
    QCheckBox *cleanWhitespace = nullptr;
    QCheckBox *inEntireDocument = nullptr;
    QCheckBox *cleanIndentation = nullptr;
    QCheckBox *addFinalNewLine = nullptr;
    QGroupBox *groupBoxEncodings = nullptr;
    QComboBox *encodingBox = nullptr;
    QComboBox *utf8BomBox = nullptr;
    QGroupBox *groupBoxMouse = nullptr;
    QCheckBox *mouseHiding = nullptr;
    QCheckBox *mouseNavigation = nullptr;
    QCheckBox *scrollWheelZooming = nullptr;
    QCheckBox *camelCaseNavigation = nullptr;
    QCheckBox *keyboardTooltips = nullptr;
    QComboBox *constrainTooltipsBox = nullptr;

private:
    QWidget *setupTyping(QWidget *parent);
    QWidget *setupStorage(QWidget *parent);
    QWidget *setupEncodings(QWidget *parent);
    QWidget *setupMouse(QWidget *parent);
};

// Each call makes a new item, since a layout takes ownership of the spacer added to it. The fixed
// width of 30 is the indentation of dependent controls.
static QSpacerItem *indentSpacer()
{
    return new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

static QCheckBox *checkBox(QWidget *parent, const char *name, const char *text,
                           const char *toolTip = nullptr)
{
    auto box = named(new QCheckBox(formText(text), parent), name);
    // Without a tool tip text the box keeps its empty default, and no null pointer reaches the
    // translation.
    if (toolTip)
        box->setToolTip(formText(toolTip));
    return box;
}

// The indentation itself comes from the grid: callers put the combo box into column 1, beside the
// column that holds an indentSpacer.
static QComboBox *indentedComboBox(QWidget *parent, const char *name, const QStringList &items)
{
    auto combo = named(new QComboBox(parent), name);
    combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    combo->addItems(items);
    return combo;
}

void BehaviorSettingsWidgetForm::setupUi(QWidget *widget)
{
    // Keeps an object name given before this call and sets one only if there is none.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QLatin1String("TextEditor__Internal__BehaviorSettingsWidget"));
    widget->resize(801, 459);
    auto horizontalLayout = named(new QHBoxLayout(widget), "horizontalLayout");
    // No margins of its own, so the widget lines up with whatever layout it is placed in.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    auto verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QLatin1String("verticalLayout_2"));
    tabPreferencesWidget = named(new SimpleCodeStylePreferencesWidget(widget),
                                 "tabPreferencesWidget");
    verticalLayout_2->addWidget(tabPreferencesWidget);
    verticalLayout_2->addWidget(setupTyping(widget));
    // Both columns end in an expanding spacer, so spare height collects below the group boxes
    // instead of stretching them.
    verticalLayout_2->addItem(new QSpacerItem(28, 13, QSizePolicy::Minimum,
                                              QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout_2);

    auto verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(QLatin1String("verticalLayout_3"));
    verticalLayout_3->addWidget(setupStorage(widget));
    verticalLayout_3->addWidget(setupEncodings(widget));
    verticalLayout_3->addWidget(setupMouse(widget));
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                              QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout_3);
}

QWidget *BehaviorSettingsWidgetForm::setupTyping(QWidget *parent)
{
    groupBoxTyping = named(new QGroupBox(formText("Typing"), parent), "groupBoxTyping");
    QGroupBox *box = groupBoxTyping;
    auto grid = named(new QGridLayout(box), "gridLayout_3");
    autoIndent = checkBox(box, "autoIndent", "Enable automatic &indentation");
    grid->addWidget(autoIndent, 0, 0, 1, 2);
    grid->addWidget(named(new QLabel(formText("Backspace indentation:"), box),
                          "smartBackspaceLabel"), 1, 0, 1, 2);
    // The row index is used directly as a SmartBackspaceBehavior value when loading and
    // collecting, so entries must not be reordered without the enum.
    smartBackspaceBehavior = indentedComboBox(box, "smartBackspaceBehavior",
                                              {formText("None"),
                                               formText("Follows Previous Indents"),
                                               formText("Unindents")});
    smartBackspaceBehavior->setToolTip(formText(smartBackspaceToolTip));
    grid->addWidget(smartBackspaceBehavior, 2, 1);
    grid->addWidget(named(new QLabel(formText("Tab key performs auto-indent:"), box),
                          "tabKeyBehaviorLabel"), 3, 0, 1, 2);
    // One spacer in column 0 sets that column's width for the whole grid, so the backspace box in
    // row 2 is indented too, while labels and check boxes span both columns.
    grid->addItem(indentSpacer(), 4, 0);
    // Here too the row index is the stored value, read back as a TabKeyBehavior.
    tabKeyBehavior = indentedComboBox(box, "tabKeyBehavior",
                                      {formText("Never"), formText("Always"),
                                       formText("In Leading White Space")});
    grid->addWidget(tabKeyBehavior, 4, 1);
    return box;
}

QWidget *BehaviorSettingsWidgetForm::setupStorage(QWidget *parent)
{
    groupBoxStorageSettings = named(new QGroupBox(formText("Cleanups Upon Saving"), parent),
                                    "groupBoxStorageSettings");
    QGroupBox *box = groupBoxStorageSettings;
    box->setToolTip(formText("Cleanup actions which are automatically performed right before "
                             "the file is saved to disk."));
    auto grid = named(new QGridLayout(box), "gridLayout_2");
    cleanWhitespace = checkBox(box, "cleanWhitespace", "&Clean whitespace",
                               "Removes trailing whitespace upon saving.");
    grid->addWidget(cleanWhitespace, 0, 0, 1, 2);
    // Indents the two options that depend on whitespace cleaning, in rows 1 and 2.
    grid->addItem(indentSpacer(), 1, 0);
    inEntireDocument = checkBox(box, "inEntireDocument", "In entire &document",
                                "Cleans whitespace in entire document instead of only for "
                                "changed parts.");
    // Matches the unchecked state in which cleanWhitespace starts. toggled comes only with a
    // change, so nothing else would disable this box before the first one.
    inEntireDocument->setEnabled(false);
    inEntireDocument->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(inEntireDocument, 1, 1);
    cleanIndentation = checkBox(box, "cleanIndentation", "Clean indentation",
                                "Corrects leading whitespace according to tab settings.");
    cleanIndentation->setEnabled(false);
    grid->addWidget(cleanIndentation, 2, 1);
    addFinalNewLine = checkBox(box, "addFinalNewLine", "&Ensure newline at end of file",
                               "Always writes a newline character at the end of the file.");
    grid->addWidget(addFinalNewLine, 3, 0, 1, 2);

    // toggled also fires for setChecked, so the dependent boxes follow when settings are loaded
    // and not only when the user clicks.
    QObject::connect(cleanWhitespace, &QAbstractButton::toggled,
                     inEntireDocument, &QWidget::setEnabled);
    QObject::connect(cleanWhitespace, &QAbstractButton::toggled,
                     cleanIndentation, &QWidget::setEnabled);
    // Chains the keyboard focus through the boxes in the order in which they are shown.
    QWidget::setTabOrder(cleanWhitespace, inEntireDocument);
    QWidget::setTabOrder(inEntireDocument, cleanIndentation);
    QWidget::setTabOrder(cleanIndentation, addFinalNewLine);
    return box;
}

QWidget *BehaviorSettingsWidgetForm::setupEncodings(QWidget *parent)
{
    groupBoxEncodings = named(new QGroupBox(formText("File Encodings"), parent),
                              "groupBoxEncodings");
    QGroupBox *box = groupBoxEncodings;
    auto grid = named(new QGridLayout(box), "gridLayout");
    grid->addWidget(named(new QLabel(formText("Default encoding: "), box), "encodingLabel"),
                    0, 0);
    encodingBox = named(new QComboBox(box), "encodingBox");
    encodingBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The entries list a codec's name with all its aliases and can be very long. The box is sized
    // for the 20 characters set below, not for the longest entry.
    encodingBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    encodingBox->setMinimumContentsLength(20);
    grid->addWidget(encodingBox, 0, 1);
    // The third column absorbs the spare width, so the combo boxes do not grow with the group box.
    grid->addItem(new QSpacerItem(285, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(named(new QLabel(formText("UTF-8 BOM:"), box), "utf8BomLabel"), 1, 0);
    utf8BomBox = named(new QComboBox(box), "utf8BomBox");
    // The row index is cast to Utf8BomMode when collected, so the order of these three entries has
    // to follow that enum.
    utf8BomBox->addItems({formText("Add If Encoding Is UTF-8"), formText("Keep If Already Present"),
                          formText("Always Delete")});
    utf8BomBox->setToolTip(formText(utf8BomToolTip));
    grid->addWidget(utf8BomBox, 1, 1);
    return box;
}

QWidget *BehaviorSettingsWidgetForm::setupMouse(QWidget *parent)
{
    groupBoxMouse = named(new QGroupBox(formText("Mouse and Keyboard"), parent), "groupBoxMouse");
    QGroupBox *box = groupBoxMouse;
    auto layout = named(new QVBoxLayout(box), "verticalLayout");
    mouseHiding = checkBox(box, "mouseHiding", "Hide mouse cursor while typing");
    mouseNavigation = checkBox(box, "mouseNavigation", "Enable &mouse navigation");
    scrollWheelZooming = checkBox(box, "scrollWheelZooming", "Enable scroll &wheel zooming");
    camelCaseNavigation = checkBox(box, "camelCaseNavigation",
                                   "Enable built-in camel case &navigation");
    keyboardTooltips = checkBox(box, "keyboardTooltips",
                                "Show help tooltips using keyboard shortcut (Alt)",
                                "Pressing Alt displays context-sensitive help or type "
                                "information as tooltips.");
    // The order of this list is the order of the boxes from top to bottom.
    for (QWidget *w : {static_cast<QWidget *>(mouseHiding), static_cast<QWidget *>(mouseNavigation),
                       static_cast<QWidget *>(scrollWheelZooming),
                       static_cast<QWidget *>(camelCaseNavigation),
                       static_cast<QWidget *>(keyboardTooltips)}) {
        layout->addWidget(w);
    }
    layout->addWidget(named(new QLabel(formText("Show help tooltips using the mouse:"), box),
                            "helpTooltipsLabel"));
    // Created without a parent; addLayout below puts it under the group box's layout, which then
    // owns it.
    auto row = named(new QHBoxLayout, "horizontalLayout_2");
    row->addItem(indentSpacer());
    constrainTooltipsBox = named(new QComboBox(box), "constrainTooltipsBox");
    // Row 0 stands for constrainTooltips false and row 1 for true; loading, collecting and the
    // tool tip text all count on this.
    constrainTooltipsBox->addItems({formText("On Mouseover"), formText("On Shift+Mouseover")});
    row->addWidget(constrainTooltipsBox);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    return box;
}

// Turns codec numbers into list entries, with the non-negative numbers first and each group in
// ascending order. The list is taken by value, so sorting does not touch the caller's copy.
QList<EncodingEntry> encodingEntries(QList<int> mibs)
{
    std::sort(mibs.begin(), mibs.end());
    const auto firstNonNegative = std::find_if(mibs.begin(), mibs.end(),
                                               [](int mib) { return mib >= 0; });
    // Moves the negative numbers behind the others: {106, -1, 4, -5} is sorted to {-5, -1, 4, 106}
    // and rotated to {4, 106, -5, -1}. With only negative numbers the search returns the end and
    // the rotation changes nothing.
    std::rotate(mibs.begin(), firstNonNegative, mibs.end());

    QList<EncodingEntry> entries;
    bool hasSystem = false;
    for (int mib : qAsConst(mibs)) {
        QTextCodec *codec = QTextCodec::codecForMib(mib);
        // A number without a codec gets no entry, so the position in the result can differ from
        // the position in mibs.
        if (!codec)
            continue;
        QString text = QString::fromLatin1(codec->name());
        const QList<QByteArray> aliases = codec->aliases();
        // A codec named A with the aliases B and C is listed as "A / B / C".
        for (const QByteArray &alias : aliases)
            text += QLatin1String(" / ") + QString::fromLatin1(alias);
        // Compares the full text, so this holds only for a codec called System that has no
        // aliases.
        hasSystem = hasSystem || text == QLatin1String("System");
        entries.append({text, codec});
    }
    // Makes sure the list offers a System entry; an added one comes first and stands for the
    // locale's codec.
    if (!hasSystem)
        entries.prepend({QStringLiteral("System"), QTextCodec::codecForLocale()});
    return entries;
}

} // namespace Internal

using namespace Internal;

BehaviorSettingsWidget::BehaviorSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new BehaviorSettingsWidgetForm)
{
    m_form->setupUi(this);
    // Runs before the connections are made: the first item added to an empty combo box selects it,
    // which would otherwise emit textCodecChanged during construction.
    fillEncodingBox();

    // currentIndexChanged is overloaded in Qt 5, so the variant with the int index has to be
    // picked explicitly.
    const auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_form->autoIndent, &QAbstractButton::toggled,
            this, &BehaviorSettingsWidget::slotTypingSettingsChanged);
    connect(m_form->smartBackspaceBehavior, comboChanged,
            this, &BehaviorSettingsWidget::slotTypingSettingsChanged);
    connect(m_form->tabKeyBehavior, comboChanged,
            this, &BehaviorSettingsWidget::slotTypingSettingsChanged);
    // clicked comes only from the user, not from setChecked, so loading the storage settings emits
    // no storageSettingsChanged. The typing controls above use signals that also fire on loading.
    for (QCheckBox *box : {m_form->cleanWhitespace, m_form->inEntireDocument,
                           m_form->addFinalNewLine, m_form->cleanIndentation}) {
        connect(box, &QAbstractButton::clicked,
                this, &BehaviorSettingsWidget::slotStorageSettingsChanged);
    }
    for (QCheckBox *box : {m_form->mouseHiding, m_form->mouseNavigation,
                           m_form->scrollWheelZooming, m_form->camelCaseNavigation,
                           m_form->keyboardTooltips}) {
        connect(box, &QAbstractButton::clicked,
                this, &BehaviorSettingsWidget::slotBehaviorSettingsChanged);
    }
    connect(m_form->constrainTooltipsBox, comboChanged,
            this, &BehaviorSettingsWidget::slotBehaviorSettingsChanged);
    connect(m_form->utf8BomBox, comboChanged,
            this, &BehaviorSettingsWidget::slotExtraEncodingChanged);
    connect(m_form->encodingBox, comboChanged,
            this, &BehaviorSettingsWidget::slotEncodingBoxChanged);
}

BehaviorSettingsWidget::~BehaviorSettingsWidget()
{
    // Frees only the struct of pointers; the controls are children of this widget and are deleted
    // by the QWidget destructor.
    delete m_form;
}

void BehaviorSettingsWidget::fillEncodingBox()
{
    // Item and codec are appended in pairs, so row i of the box belongs to m_codecs[i]. Sorting or
    // changing the box alone would select wrong codecs.
    const QList<EncodingEntry> entries = encodingEntries(QTextCodec::availableMibs());
    for (const EncodingEntry &entry : entries) {
        m_form->encodingBox->addItem(entry.text);
        m_codecs.append(entry.codec);
    }
}

void BehaviorSettingsWidget::setControlsEnabled(bool enabled)
{
    m_form->tabPreferencesWidget->setEnabled(enabled);
    m_form->groupBoxTyping->setEnabled(enabled);
    m_form->groupBoxEncodings->setEnabled(enabled);
    m_form->groupBoxMouse->setEnabled(enabled);
    // Qt remembers that a child was disabled on its own, so enabling the group leaves the two
    // dependent cleanup boxes disabled while whitespace cleaning is off.
    m_form->groupBoxStorageSettings->setEnabled(enabled);
}

// The tab controls work directly on the object given here, so whoever needs to undo edits passes a
// copy, as the settings page does.
void BehaviorSettingsWidget::setCodeStyle(ICodeStylePreferences *preferences)
{
    m_form->tabPreferencesWidget->setPreferences(preferences);
}

TabSettingsWidget *BehaviorSettingsWidget::tabSettingsWidget() const
{
    return m_form->tabPreferencesWidget->tabSettingsWidget();
}

void BehaviorSettingsWidget::loadTypingSettings(const TypingSettings &settings)
{
    // Each control that really changes emits typingSettingsChanged at once. A load can thus send
    // up to three signals, and only the last one is sure to carry all the loaded values.
    m_form->autoIndent->setChecked(settings.autoIndent);
    m_form->smartBackspaceBehavior->setCurrentIndex(settings.smartBackspaceBehavior);
    m_form->tabKeyBehavior->setCurrentIndex(settings.tabKeyBehavior);
}

void BehaviorSettingsWidget::collectTypingSettings(TypingSettings *settings) const
{
    settings->autoIndent = m_form->autoIndent->isChecked();
    // Reverses loadTypingSettings: the row number becomes the enum value again.
    settings->smartBackspaceBehavior =
        TypingSettings::SmartBackspaceBehavior(m_form->smartBackspaceBehavior->currentIndex());
    settings->tabKeyBehavior =
        TypingSettings::TabKeyBehavior(m_form->tabKeyBehavior->currentIndex());
}

void BehaviorSettingsWidget::loadStorageSettings(const StorageSettings &settings)
{
    // A change here also enables or disables the two dependent boxes through toggled. If the value
    // is the same as before, their state is already right.
    m_form->cleanWhitespace->setChecked(settings.cleanWhitespace);
    m_form->inEntireDocument->setChecked(settings.inEntireDocument);
    m_form->cleanIndentation->setChecked(settings.cleanIndentation);
    m_form->addFinalNewLine->setChecked(settings.addFinalNewLine);
}

void BehaviorSettingsWidget::collectStorageSettings(StorageSettings *settings) const
{
    settings->cleanWhitespace = m_form->cleanWhitespace->isChecked();
    // The dependent boxes are read even while disabled, so their choice survives switching
    // whitespace cleaning off and on again.
    settings->inEntireDocument = m_form->inEntireDocument->isChecked();
    settings->cleanIndentation = m_form->cleanIndentation->isChecked();
    settings->addFinalNewLine = m_form->addFinalNewLine->isChecked();
}

void BehaviorSettingsWidget::loadBehaviorSettings(const BehaviorSettings &settings)
{
    m_form->mouseHiding->setChecked(settings.mouseHiding);
    m_form->mouseNavigation->setChecked(settings.mouseNavigation);
    m_form->scrollWheelZooming->setChecked(settings.scrollWheelZooming);
    m_form->camelCaseNavigation->setChecked(settings.camelCaseNavigation);
    m_form->keyboardTooltips->setChecked(settings.keyboardTooltips);
    // Comes after the check boxes because a changed index emits behaviorSettingsChanged, and the
    // slot then collects values that are all loaded.
    m_form->constrainTooltipsBox->setCurrentIndex(settings.constrainTooltips ? 1 : 0);
    // Needed besides the slot: a fresh box is already at row 0, so loading false changes no index,
    // runs no slot and would leave the box without a tool tip.
    updateTooltipsBoxToolTip();
}

void BehaviorSettingsWidget::collectBehaviorSettings(BehaviorSettings *settings) const
{
    settings->mouseHiding = m_form->mouseHiding->isChecked();
    settings->mouseNavigation = m_form->mouseNavigation->isChecked();
    settings->scrollWheelZooming = m_form->scrollWheelZooming->isChecked();
    settings->camelCaseNavigation = m_form->camelCaseNavigation->isChecked();
    settings->keyboardTooltips = m_form->keyboardTooltips->isChecked();
    settings->constrainTooltips = m_form->constrainTooltipsBox->currentIndex() == 1;
}

void BehaviorSettingsWidget::loadExtraEncodingSettings(const ExtraEncodingSettings &settings)
{
    // Emits extraEncodingSettingsChanged if this selects another row.
    m_form->utf8BomBox->setCurrentIndex(settings.utf8BomBehavior);
}

void BehaviorSettingsWidget::collectExtraEncodingSettings(ExtraEncodingSettings *settings) const
{
    settings->utf8BomBehavior =
        ExtraEncodingSettings::Utf8BomMode(m_form->utf8BomBox->currentIndex());
}

void BehaviorSettingsWidget::selectCodec(QTextCodec *codec)
{
    // A codec that is not in the list leaves the selection alone, and one listed twice selects its
    // first row. A new row emits textCodecChanged just as a choice by the user does.
    const int index = m_codecs.indexOf(codec);
    if (index >= 0)
        m_form->encodingBox->setCurrentIndex(index);
}

QTextCodec *BehaviorSettingsWidget::selectedCodec() const
{
    // value() returns null for an index outside the list, such as the -1 of a box without a
    // selection, so callers have to test the result.
    return m_codecs.value(m_form->encodingBox->currentIndex());
}

void BehaviorSettingsWidget::slotTypingSettingsChanged()
{
    // Starts from a default object and fills it from all typing controls, whichever of them
    // changed.
    TypingSettings settings;
    collectTypingSettings(&settings);
    emit typingSettingsChanged(settings);
}

void BehaviorSettingsWidget::slotStorageSettingsChanged()
{
    StorageSettings settings;
    collectStorageSettings(&settings);
    emit storageSettingsChanged(settings);
}

void BehaviorSettingsWidget::slotBehaviorSettingsChanged()
{
    BehaviorSettings settings;
    collectBehaviorSettings(&settings);
    // The hint describes the selected row, so it is renewed before receivers hear of the change.
    updateTooltipsBoxToolTip();
    emit behaviorSettingsChanged(settings);
}

void BehaviorSettingsWidget::slotExtraEncodingChanged()
{
    ExtraEncodingSettings settings;
    collectExtraEncodingSettings(&settings);
    emit extraEncodingSettingsChanged(settings);
}

void BehaviorSettingsWidget::slotEncodingBoxChanged(int index)
{
    // Gives null for index -1, which the box reports when nothing is selected.
    emit textCodecChanged(m_codecs.value(index));
}

void BehaviorSettingsWidget::updateTooltipsBoxToolTip()
{
    // Row 0 shows tips on plain mouseover and gets the second text; row 1 needs Shift and gets the
    // first.
    const bool constrain = m_form->constrainTooltipsBox->currentIndex() != 0;
    m_form->constrainTooltipsBox->setToolTip(constrain
        ? tr("Displays context-sensitive help or type information on Shift+Mouseover.")
        : tr("Displays context-sensitive help or type information on mouseover."));
}

} // namespace TextEditor
