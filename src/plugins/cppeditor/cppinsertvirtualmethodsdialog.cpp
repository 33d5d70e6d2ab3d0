/*
 * Runs the dialog in which the user picks virtual functions and how to insert them, and keeps
 * those choices in the user settings. collectChoices() calls prepare(), which builds the widgets
 * on the first run and reloads their state on every run, and then enters the modal loop.
 * storeSettings() is a separate step that copies the widgets into the settings object and writes
 * it out. The tree view sits on the filter model, whose source is the classes model, and the
 * expansion state of its top-level rows is remembered separately for each position of the hide
 * box.
 */
#include "cppinsertvirtualmethodsdialog.h"

#include "cppinsertvirtualmethods.h"

#include <core/icore.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace CppEditor::Internal {

namespace {

// Group and key together name a stored value, for example
// QuickFix/InsertVirtualMethods/implementationMode. Renaming either part makes values that users
// have already stored fall back to the defaults in read().
const char settingsGroup[] = "QuickFix/InsertVirtualMethods";
const char insertKeywordVirtualKey[] = "insertKeywordVirtual";
const char hideReimplementedFunctionsKey[] = "hideReimplementedFunctions";
const char insertOverrideReplacementKey[] = "insertOverrideReplacement";
const char overrideReplacementIndexKey[] = "overrideReplacementIndex";
const char userAddedOverrideReplacementsKey[] = "userAddedOverrideReplacements";
const char implementationModeKey[] = "implementationMode";

} // namespace

// Each missing key yields its default: mode 1 is DeclarationsOnly, and an absent list of additions
// becomes an empty one. overrideReplacement is not touched, so it keeps what the last
// storeSettings() put there.
void InsertVirtualMethodsSettings::read()
{
    QSettings *s = Core::ICore::settings();
    s->beginGroup(QLatin1String(settingsGroup));
    insertKeywordVirtual = s->value(QLatin1String(insertKeywordVirtualKey), false).toBool();
    hideReimplementedFunctions
            = s->value(QLatin1String(hideReimplementedFunctionsKey), false).toBool();
    insertOverrideReplacement
            = s->value(QLatin1String(insertOverrideReplacementKey), false).toBool();
    overrideReplacementIndex = s->value(QLatin1String(overrideReplacementIndexKey), 0).toInt();
    userAddedOverrideReplacements
            = s->value(QLatin1String(userAddedOverrideReplacementsKey)).toStringList();
    implementationMode = s->value(QLatin1String(implementationModeKey), 1).toInt();
    // The QSettings object comes from ICore and is used elsewhere too, so the group has to be
    // closed; left open, it would prefix the keys of later users.
    s->endGroup();
}

void InsertVirtualMethodsSettings::write() const
{
    QSettings *s = Core::ICore::settings();
    s->beginGroup(QLatin1String(settingsGroup));
    s->setValue(QLatin1String(insertKeywordVirtualKey), insertKeywordVirtual);
    s->setValue(QLatin1String(hideReimplementedFunctionsKey), hideReimplementedFunctions);
    s->setValue(QLatin1String(insertOverrideReplacementKey), insertOverrideReplacement);
    s->setValue(QLatin1String(overrideReplacementIndexKey), overrideReplacementIndex);
    s->setValue(QLatin1String(userAddedOverrideReplacementsKey), userAddedOverrideReplacements);
    s->setValue(QLatin1String(implementationModeKey), implementationMode);
    s->endGroup();
}

// Creates no widgets, so the models and settings can be used before the dialog is first shown; the
// widget pointers stay null until prepare() runs.
InsertVirtualMethodsDialog::InsertVirtualMethodsDialog(QWidget *parent)
    : QDialog(parent)
    , m_settings(new InsertVirtualMethodsSettings)
    , m_classesModel(new InsertVirtualMethodsModel(this))
    , m_filterModel(new InsertVirtualMethodsFilterModel(this))
{
    m_filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filterModel->setSourceModel(m_classesModel);
}

InsertVirtualMethodsDialog::~InsertVirtualMethodsDialog()
{
    // The settings are no QObject and have no parent to delete them, unlike the two models, which
    // are children of the dialog.
    delete m_settings;
}

// The order matters: these entries come first in the combo box, so stored index 0 is "override"
// and 1 is "Q_DECL_OVERRIDE". They are code and therefore not translated.
QStringList InsertVirtualMethodsDialog::builtInOverrideReplacements()
{
    return {QLatin1String("override"), QLatin1String("Q_DECL_OVERRIDE")};
}

void InsertVirtualMethodsDialog::initGui()
{
    // The view doubles as the mark that the widgets exist. Without this return a second request
    // would build another set and connect its signals as well.
    if (m_view)
        return;

    setWindowTitle(tr("Insert Virtual Functions"));
    auto globalVerticalLayout = new QVBoxLayout;

    // View
    auto groupBoxView = new QGroupBox(tr("&Functions to insert:"), this);
    auto groupBoxViewLayout = new QVBoxLayout(groupBoxView);
    m_filter = new QLineEdit(this);
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(tr("Filter"));
    groupBoxViewLayout->addWidget(m_filter);
    m_view = new QTreeView(this);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHeaderHidden(true);
    groupBoxViewLayout->addWidget(m_view);
    m_hideReimplementedFunctions = new QCheckBox(tr("&Hide reimplemented functions"), this);
    groupBoxViewLayout->addWidget(m_hideReimplementedFunctions);

    // Insertion options
    auto groupBoxImplementation = new QGroupBox(tr("&Insertion options:"), this);
    auto groupBoxImplementationLayout = new QVBoxLayout(groupBoxImplementation);
    m_insertMode = new QComboBox(this);
    // The mode travels as item data, so labels and positions can change without altering the
    // meaning of a stored value.
    m_insertMode->addItem(tr("Insert only declarations"), InsertVirtualMethodsOp::DeclarationsOnly);
    m_insertMode->addItem(tr("Insert definitions inside class"),
                          InsertVirtualMethodsOp::DefinitionsInsideClass);
    m_insertMode->addItem(tr("Insert definitions outside class"),
                          InsertVirtualMethodsOp::DefinitionsOutsideClass);
    m_insertMode->addItem(tr("Insert definitions in implementation file"),
                          InsertVirtualMethodsOp::DefinitionsInImplementationFile);
    m_virtualKeyword = new QCheckBox(tr("Add \"&virtual\" to function declaration"), this);
    m_overrideReplacementCheckBox = new QCheckBox(
                tr("Add \"override\" equivalent to function declaration:"), this);
    m_overrideReplacementComboBox = new QComboBox(this);
    QSizePolicy sizePolicy = m_overrideReplacementComboBox->sizePolicy();
    sizePolicy.setHorizontalPolicy(QSizePolicy::Expanding);
    m_overrideReplacementComboBox->setSizePolicy(sizePolicy);
    m_overrideReplacementComboBox->setEditable(true);
    connect(m_overrideReplacementCheckBox, &QCheckBox::clicked,
            m_overrideReplacementComboBox, &QComboBox::setEnabled);

    auto clearUserAddedReplacements = new QAction(this);
    clearUserAddedReplacements->setIcon(QIcon(QLatin1String(":/core/images/clean_pane_small.png")));
    clearUserAddedReplacements->setText(tr("Clear Added \"override\" Equivalents"));
    connect(clearUserAddedReplacements, &QAction::triggered, this, [this] {
        // Only the list in memory is reset here; the stored settings change when storeSettings()
        // runs.
        m_availableOverrideReplacements = builtInOverrideReplacements();
        updateOverrideReplacementsComboBox();
        m_clearUserAddedReplacementsButton->setEnabled(false);
    });
    m_clearUserAddedReplacementsButton = new QToolButton(this);
    m_clearUserAddedReplacementsButton->setDefaultAction(clearUserAddedReplacements);

    auto overrideWidgetsLayout = new QHBoxLayout;
    overrideWidgetsLayout->setSpacing(0);
    overrideWidgetsLayout->setContentsMargins(0, 0, 0, 0);
    overrideWidgetsLayout->addWidget(m_overrideReplacementCheckBox);
    overrideWidgetsLayout->addWidget(m_overrideReplacementComboBox);
    overrideWidgetsLayout->addWidget(m_clearUserAddedReplacementsButton);
    auto overrideWidgets = new QWidget(groupBoxImplementation);
    overrideWidgets->setLayout(overrideWidgetsLayout);

    groupBoxImplementationLayout->addWidget(m_insertMode);
    groupBoxImplementationLayout->addWidget(m_virtualKeyword);
    groupBoxImplementationLayout->addWidget(overrideWidgets);
    groupBoxImplementationLayout->addStretch(99);

    // Bottom
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // toggled also fires when code changes the box, so initData() can reach the slot through
    // setChecked().
    connect(m_hideReimplementedFunctions, &QCheckBox::toggled,
            this, &InsertVirtualMethodsDialog::setHideReimplementedFunctions);
    connect(m_filter, &QLineEdit::textChanged,
            m_filterModel, &QSortFilterProxyModel::setFilterWildcard);

    // With stretch 9 against 0, extra height goes to the function tree and not to the options or
    // buttons.
    globalVerticalLayout->addWidget(groupBoxView, 9);
    globalVerticalLayout->addWidget(groupBoxImplementation, 0);
    globalVerticalLayout->addWidget(m_buttons, 0);
    setLayout(globalVerticalLayout);
}

// Needs the widgets from initGui(), and the two availability flags must have been set before,
// since they decide which mode entries exist and whether the hide box is enabled.
void InsertVirtualMethodsDialog::initData()
{
    m_settings->read();
    // Emptying the text also resets the filter model through textChanged, so a pattern typed for
    // an earlier request does not hide rows of this one.
    m_filter->clear();
    // If this changes the box, the slot runs at once and may fill the expansion lists from stale
    // rows. They are cleared below, after the model is set, so that the last call of this method
    // starts afresh.
    m_hideReimplementedFunctions->setChecked(m_settings->hideReimplementedFunctions);
    m_availableOverrideReplacements = builtInOverrideReplacements()
            + m_settings->userAddedOverrideReplacements;

    m_view->setModel(m_filterModel);
    m_expansionStateNormal.clear();
    m_expansionStateReimp.clear();
    m_hideReimplementedFunctions->setEnabled(m_reimplementedFunctionsFound);
    m_virtualKeyword->setChecked(m_settings->insertKeywordVirtual);
    // The entries first: a stored mode 8 must find its entry for a header
    // with an implementation file. An unknown mode falls back to the first.
    if (m_implementationFileAvailable && m_insertMode->count() == 3) {
        m_insertMode->addItem(tr("Insert definitions in implementation file"),
                              InsertVirtualMethodsOp::DefinitionsInImplementationFile);
    } else if (!m_implementationFileAvailable && m_insertMode->count() == 4) {
        // Index 3 is right only while the implementation-file entry is the last of four. A further
        // mode would need the counts in both conditions and this index adapted.
        m_insertMode->removeItem(3);
    }
    m_insertMode->setCurrentIndex(
                qMax(0, m_insertMode->findData(m_settings->implementationMode)));

    m_overrideReplacementCheckBox->setChecked(m_settings->insertOverrideReplacement);
    updateOverrideReplacementsComboBox();
    const bool canClear = m_availableOverrideReplacements.size()
            > builtInOverrideReplacements().size();
    m_clearUserAddedReplacementsButton->setEnabled(canClear);
    int overrideReplacementIndex = m_settings->overrideReplacementIndex;
    // The list may be shorter than when the index was stored: with two built-in entries and one
    // addition the count is 3, so a stored 3 becomes 0.
    if (overrideReplacementIndex >= m_overrideReplacementComboBox->count())
        overrideReplacementIndex = 0;
    m_overrideReplacementComboBox->setCurrentIndex(overrideReplacementIndex);

    // Both expansion lists are empty at this point, so the call takes its first-run branch: it
    // applies the filter, expands all and records that state.
    setHideReimplementedFunctions(m_hideReimplementedFunctions->isChecked());
}

// initData() uses the widgets without null checks, so initGui() has to come first.
void InsertVirtualMethodsDialog::prepare()
{
    initGui();
    initData();
    m_filter->setFocus();
    resize(sizeHint());
    const QSize size = sizeHint();
    // The dialog opens half as large again as its hint in both directions; a hint of 400 by 300
    // gives 600 by 450.
    resize(qRound(size.width() * 1.5), qRound(size.height() * 1.5));
}

// Valid only after prepare(), because it reads the widgets directly.
void InsertVirtualMethodsDialog::storeSettings()
{
    InsertVirtualMethodsSettings &s = *m_settings;
    s.insertKeywordVirtual = m_virtualKeyword->isChecked();
    const QVariant mode = m_insertMode->currentData();
    // No current entry gives 0, which matches no mode; the next initData() then finds no entry for
    // it and selects the first.
    s.implementationMode = mode.isValid() ? mode.toInt() : 0;
    s.hideReimplementedFunctions = m_hideReimplementedFunctions->isChecked();
    s.insertOverrideReplacement = m_overrideReplacementCheckBox->isChecked();
    s.overrideReplacementIndex = m_overrideReplacementComboBox->currentIndex();
    // A disabled combo box leaves the text of an earlier call in place.
    if (m_overrideReplacementComboBox->isEnabled())
        s.overrideReplacement = m_overrideReplacementComboBox->currentText().trimmed();

    // The set merges duplicates. With "MY_OVERRIDE" typed into the box and no earlier additions,
    // it holds the two built-in entries and that text; removing the built-in ones leaves only
    // "MY_OVERRIDE" to store.
    QSet<QString> added = QSet<QString>(m_availableOverrideReplacements.cbegin(),
                                        m_availableOverrideReplacements.cend());
    added.insert(s.overrideReplacement);
    for (const QString &builtIn : builtInOverrideReplacements())
        added.remove(builtIn);
    QStringList list;
    for (const QString &text : qAsConst(added)) {
        // Trimming can make two different entries equal, hence the second duplicate check. The
        // empty test drops the blank text that is inserted above when no replacement was ever
        // chosen.
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && !list.contains(trimmed))
            list << trimmed;
    }
    // A QSet has no dependable order, so sorting keeps the stored list the same from one run to
    // the next.
    std::sort(list.begin(), list.end());
    s.userAddedOverrideReplacements = list;
    s.write();
}

// Accepting does not save anything by itself; storeSettings() is left to the caller. The guard has
// to be tested before a member is touched, since the object may be gone when exec() returns.
bool InsertVirtualMethodsDialog::collectChoices()
{
    prepare();
    // The modal loop may outlive the dialog when the program quits.
    QPointer<InsertVirtualMethodsDialog> that(this);
    const int result = exec();
    return that && result == QDialog::Accepted;
}

void InsertVirtualMethodsDialog::setHideReimplementedFunctions(bool hide)
{
    // Two empty lists mean that nothing has been recorded since initData() cleared them, so there
    // is no state to carry over and all classes start expanded.
    if (m_expansionStateNormal.isEmpty() && m_expansionStateReimp.isEmpty()) {
        m_filterModel->setHideReimplemented(hide);
        m_view->expandAll();
        saveExpansionState();
        return;
    }
    if (m_filterModel->hideReimplemented() == hide)
        return;
    // saveExpansionState() and restoreExpansionState() choose their list by the filter's current
    // mode. Saving must therefore come before the switch and restoring after it, or the state of
    // one mode would end up in the list of the other.
    saveExpansionState();
    m_filterModel->setHideReimplemented(hide);
    restoreExpansionState();
}

void InsertVirtualMethodsDialog::saveExpansionState()
{
    // One flag per top-level row, by position. The two modes can show different rows, so a shared
    // list would apply flags to the wrong classes.
    QList<bool> &state = m_filterModel->hideReimplemented() ? m_expansionStateReimp
                                                             : m_expansionStateNormal;
    state.clear();
    for (int i = 0; i < m_filterModel->rowCount(); ++i)
        state << m_view->isExpanded(m_filterModel->index(i, 0));
}

void InsertVirtualMethodsDialog::restoreExpansionState()
{
    const QList<bool> &state = m_filterModel->hideReimplemented() ? m_expansionStateReimp
                                                                   : m_expansionStateNormal;
    const int stateCount = state.count();
    for (int i = 0; i < m_filterModel->rowCount(); ++i) {
        // Rows beyond the recorded ones are expanded: with the flags true and false and three
        // rows, the second is collapsed and the other two open. An empty list, as on the first
        // switch to a mode, opens everything.
        if (i < stateCount && !state.at(i))
            m_view->collapse(m_filterModel->index(i, 0));
        else
            m_view->expand(m_filterModel->index(i, 0));
    }
}

// Refilling drops any typed text and leaves the first entry current, so a caller that wants
// another entry has to set the index afterwards, as initData() does.
void InsertVirtualMethodsDialog::updateOverrideReplacementsComboBox()
{
    m_overrideReplacementComboBox->clear();
    for (const QString &replacement : qAsConst(m_availableOverrideReplacements))
        m_overrideReplacementComboBox->addItem(replacement);
}

} // namespace CppEditor::Internal
