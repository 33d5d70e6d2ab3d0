/*
 * Provides the options page on which the keys of commands are listed, typed, recorded, reset,
 * imported and exported. It works on a list of ShortcutItem records, one per listed command, each
 * with its own copy of the keys; the commands change only when apply() reaches applyShortcuts().
 * Typed, recorded and single-reset keys pass through the line edit, whose validator
 * evaluateEditedSequence() stores them in the item of the current row. Reset-all and import write
 * the items directly and emit currentCommandChanged to refresh the edit. Records and tree rows
 * point at each other, so they are built and torn down together.
 */
#include "shortcutsettings.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/actionmanager/commandsfile.h>
#include <core/context.h>
#include <core/documentmanager.h>
#include <core/icore.h>

#include <utils/fancylineedit.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/theme.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace Core::Internal {

static const char kGlobalContext[] = "Global Context";

static QString schemesPath()
{
    return ICore::resourcePath() + QLatin1String("/schemes/");
}

static QString schemeFilter()
{
    return ShortcutSettingsWidget::tr("Keyboard Mapping Scheme (*.kms)");
}

static QColor conflictColor()
{
    return Utils::globalThemeColor(Utils::Theme::TextColorError);
}

// Qt's parser leaves Key_unknown for a part it cannot read. The modifiers are masked off first, so
// that an unreadable key combined with Ctrl is rejected as well. An empty sequence is not usable
// either; having no keys at all is expressed by an empty list.
bool isUsableKeySequence(const QKeySequence &keys)
{
    if (keys.isEmpty())
        return false;
    for (int i = 0; i < keys.count(); ++i) {
        if ((keys[i] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
            return false;
    }
    return true;
}

// The page edits and shows the keys of a command as one list.
static QString keysText(const QList<QKeySequence> &keys,
                        QKeySequence::SequenceFormat format = QKeySequence::PortableText)
{
    return QKeySequence::listToString(keys, format);
}

// Compares whole sequences: "Ctrl+K" and "Ctrl+K, Ctrl+C" are different keys here, although one
// starts with the other.
static bool sharesKey(const QList<QKeySequence> &a, const QList<QKeySequence> &b)
{
    return std::any_of(a.cbegin(), a.cend(), [&b](const QKeySequence &key) {
        return b.contains(key);
    });
}

// Shift only counts where it did not just select a printable symbol.
static int translateModifiers(Qt::KeyboardModifiers state, const QString &text)
{
    int result = 0;
    // Shift+1 that yields "!" is stored as plain "!", because the symbol already implies Shift.
    // Shift+A yields a letter and Shift+F5 yields no text, so both keep the modifier.
    if ((state & Qt::ShiftModifier)
        && (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isLetterOrNumber()
            || text.at(0).isSpace())) {
        result |= Qt::SHIFT;
    }
    if (state & Qt::ControlModifier)
        result |= Qt::CTRL;
    if (state & Qt::MetaModifier)
        result |= Qt::META;
    if (state & Qt::AltModifier)
        result |= Qt::ALT;
    return result;
}

ShortcutButton::ShortcutButton(QWidget *parent)
    : QPushButton(parent)
    , m_checkedText(tr("Stop Recording"))
    , m_uncheckedText(tr("Record"))
{
    setToolTip(tr("Click and type the new key sequence."));
    setCheckable(true);
    updateText();
    // The toggled signal comes from clicks and from setChecked() alike, so every way of ending a
    // recording also removes the event filter.
    connect(this, &ShortcutButton::toggled, this, &ShortcutButton::handleToggleChange);
}

// Wide enough for both captions, so that toggling does not move the row.
QSize ShortcutButton::sizeHint() const
{
    if (m_preferredWidth < 0) {
        // The captions are swapped in only to measure them, and the original is put back. The
        // width is then kept, so this happens once per button.
        auto that = const_cast<ShortcutButton *>(this);
        const QString originalText = text();
        that->setText(m_checkedText);
        m_preferredWidth = QPushButton::sizeHint().width();
        that->setText(m_uncheckedText);
        m_preferredWidth = qMax(m_preferredWidth, QPushButton::sizeHint().width());
        that->setText(originalText);
    }
    return QSize(m_preferredWidth, QPushButton::sizeHint().height());
}

// Sees the events of the whole application while recording, because handleToggleChange() installs
// it on qApp. Returning true keeps an event from the widget it was meant for.
bool ShortcutButton::eventFilter(QObject *obj, QEvent *evt)
{
    switch (evt->type()) {
    // Qt sends this before it tries a key as a shortcut. Accepting it makes the key arrive as an
    // ordinary KeyPress, so that recording a key already in use does not trigger its command.
    case QEvent::ShortcutOverride:
        evt->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Close:
        return true;
    // A click ends the recording and is swallowed. Otherwise a click on this button would toggle
    // it straight back on.
    case QEvent::MouseButtonPress:
        if (!isChecked())
            break;
        setChecked(false);
        return true;
    case QEvent::KeyPress: {
        auto k = static_cast<QKeyEvent *>(evt);
        const int key = k->key();
        // A modifier pressed alone is not a key of the sequence; it is picked up from modifiers()
        // when the next real key arrives. The index check keeps writes inside the four slots of
        // m_key.
        if (m_keyNum > 3 || key == Qt::Key_Control || key == Qt::Key_Shift
            || key == Qt::Key_Meta || key == Qt::Key_Alt) {
            return false;
        }
        m_key[m_keyNum++] = key | translateModifiers(k->modifiers(), k->text());
        k->accept();
        // Emitted after each key, so the edit follows the recording: Ctrl+K then Ctrl+C gives
        // "Ctrl+K" first and "Ctrl+K, Ctrl+C" next. Slots still 0 end the sequence. This has to
        // come before the stop below, which zeroes m_key.
        emit keySequenceChanged(QKeySequence(m_key[0], m_key[1], m_key[2], m_key[3]));
        if (m_keyNum > 3)
            setChecked(false);
        return true;
    }
    default:
        break;
    }
    return QPushButton::eventFilter(obj, evt);
}

void ShortcutButton::updateText()
{
    setText(isChecked() ? m_checkedText : m_uncheckedText);
}

void ShortcutButton::handleToggleChange(bool toggleState)
{
    updateText();
    // Cleared on both edges, so each recording starts with an empty sequence and the key count is
    // back in range after a full one.
    m_keyNum = 0;
    std::fill(std::begin(m_key), std::end(m_key), 0);
    if (toggleState) {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

ShortcutSettingsWidget::ShortcutSettingsWidget(QWidget *parent)
    : CommandMappings(parent)
{
    setGroupTitle(tr("Keyboard Shortcuts"));
    setTargetColumnHeader(tr("Shortcut"));

    m_shortcutBox = new QGroupBox(tr("Shortcut"), this);
    // Stays disabled until a command row is current; showCurrentCommand() switches it.
    m_shortcutBox->setEnabled(false);

    auto label = new QLabel(tr("Key sequence:"), m_shortcutBox);
    label->setToolTip(QLatin1String("<html><body>")
        + tr("Use \"Ctrl\", \"Alt\", \"Meta\", and \"Shift\" for modifier keys. "
             "Use \"Escape\", \"Backspace\", \"Delete\", \"Insert\", \"Home\", and so on, for "
             "special keys. Combine individual keys with \"+\", and combine multiple shortcuts "
             "to a shortcut sequence with \",\". For example, if the user must hold the Ctrl "
             "and Shift modifier keys while pressing Escape, and then release and press A, "
             "enter \"Ctrl+Shift+Escape,A\".")
        + QLatin1String("</body></html>"));

    m_shortcutEdit = new Utils::FancyLineEdit(m_shortcutBox);
    m_shortcutEdit->setFiltering(true);
    m_shortcutEdit->setPlaceholderText(tr("Enter key sequence as text"));

    auto recordButton = new ShortcutButton(m_shortcutBox);
    auto resetButton = new QPushButton(tr("Reset"), m_shortcutBox);
    resetButton->setToolTip(tr("Reset to default."));

    m_warningLabel = new QLabel(m_shortcutBox);
    m_warningLabel->setTextFormat(Qt::RichText);
    QPalette palette = m_warningLabel->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, conflictColor());
    m_warningLabel->setPalette(palette);

    auto row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_shortcutEdit);
    row->addWidget(recordButton);
    row->addWidget(resetButton);
    auto boxLayout = new QVBoxLayout(m_shortcutBox);
    boxLayout->addLayout(row);
    boxLayout->addWidget(m_warningLabel);
    layout()->addWidget(m_shortcutBox);

    connect(ActionManager::instance(), &ActionManager::commandListChanged,
            this, &ShortcutSettingsWidget::rebuildCommandTree);
    connect(this, &CommandMappings::currentCommandChanged,
            this, &ShortcutSettingsWidget::showCurrentCommand);
    // A recorded sequence replaces the whole text of the edit, including other keys listed there.
    connect(recordButton, &ShortcutButton::keySequenceChanged,
            this, &ShortcutSettingsWidget::showKeySequence);
    connect(resetButton, &QPushButton::clicked,
            this, &ShortcutSettingsWidget::resetCurrentToDefault);
    connect(m_warningLabel, &QLabel::linkActivated,
            this, &ShortcutSettingsWidget::filterOnConflicts);
    // Validation doubles as the write path: evaluating the text also stores it in the current
    // item. It uses m_warningLabel, which therefore has to exist by now.
    m_shortcutEdit->setValidationFunction([this](Utils::FancyLineEdit *, QString *) {
        return evaluateEditedSequence();
    });

    // Comes last because filling the tree relies on the widgets and connections set up above.
    rebuildCommandTree();
}

ShortcutSettingsWidget::~ShortcutSettingsWidget()
{
    // Before the tree goes, so that no current-row change reaches a half
    // destroyed page.
    clearCommandTree();
}

// Passes on the page's copy of the keys for every item, changed or not. Until this runs, edits
// live only in the items.
void ShortcutSettingsWidget::applyShortcuts()
{
    for (const ShortcutItem *item : qAsConst(m_scitems))
        item->command->setKeySequences(item->keySequences);
}

// Section rows carry no item in their user data, so they give nullptr, as does a null row. Callers
// use that to tell command rows from headings.
ShortcutItem *ShortcutSettingsWidget::shortcutItem(QTreeWidgetItem *treeItem) const
{
    if (!treeItem)
        return nullptr;
    return qvariant_cast<ShortcutItem *>(treeItem->data(0, Qt::UserRole));
}

// Setting the text runs the validator, which works on the tree's current item and not on the
// argument. The row passed in must therefore already be the current one, or the text would be
// stored in another command.
void ShortcutSettingsWidget::showCurrentCommand(QTreeWidgetItem *current)
{
    ShortcutItem *item = shortcutItem(current);
    if (!item) {
        m_shortcutEdit->clear();
        m_warningLabel->clear();
        m_shortcutBox->setEnabled(false);
        return;
    }
    // Portable text, because evaluateEditedSequence() parses that format; the native format is
    // used only for the tree column.
    setEditText(keysText(item->keySequences));
    markConflicts(item);
    m_shortcutBox->setEnabled(true);
}

void ShortcutSettingsWidget::showKeySequence(const QKeySequence &key)
{
    setEditText(key.toString(QKeySequence::PortableText));
}

// The edit validates only when its text changes; the item must be
// re-evaluated even when the new row shows the same text.
void ShortcutSettingsWidget::setEditText(const QString &text)
{
    if (m_shortcutEdit->text() == text)
        m_shortcutEdit->validate();
    else
        m_shortcutEdit->setText(text);
}

// Runs for each validation of the edit. Unreadable text returns before anything is stored, so the
// item keeps its last readable keys. A conflict also returns false, but by then the keys are
// stored: it warns without blocking them.
bool ShortcutSettingsWidget::evaluateEditedSequence()
{
    m_warningLabel->clear();
    QTreeWidgetItem *current = commandTree()->currentItem();
    if (!current)
        return true;
    // A section row has no data. Accepting the text here lets showCurrentCommand() clear the edit
    // on such a row without touching any command.
    const QVariant data = current->data(0, Qt::UserRole);
    if (!data.isValid())
        return true;
    ShortcutItem *item = qvariant_cast<ShortcutItem *>(data);
    ORB_ASSERT(item, return true);

    const QString text = m_shortcutEdit->text().trimmed();
    QList<QKeySequence> keys;
    // Empty text is valid and leaves the list empty, which removes all keys from the command.
    if (!text.isEmpty()) {
        keys = QKeySequence::listFromString(text, QKeySequence::PortableText);
        if (!std::all_of(keys.cbegin(), keys.cend(), isUsableKeySequence)) {
            m_warningLabel->setText(tr("Invalid key sequence."));
            return false;
        }
    }
    setItemKeySequences(item, keys);
    if (markConflicts(item)) {
        m_warningLabel->setText(
            tr("Key sequence has potential conflicts. <a href=\"#conflicts\">Show.</a>"));
        return false;
    }
    return true;
}

// Keeps the stored keys, the shown text and the modified mark in step. Conflict colours are left
// to the caller, since they also depend on other items.
void ShortcutSettingsWidget::setItemKeySequences(ShortcutItem *item,
                                                 const QList<QKeySequence> &keys)
{
    item->keySequences = keys;
    item->treeItem->setText(2, keysText(keys, QKeySequence::NativeText));
    markItemModified(item->treeItem, keys != item->command->defaultKeySequences());
}

// Two commands clash where both have actions, not in the current context
// list, which every command shares.
static Context commandContexts(const Command *command)
{
    if (auto action = dynamic_cast<const Internal::Action *>(command))
        return action->registeredContexts();
    return command->context();
}

// Colours the key column of this item and of each item it clashes with. Sharing a key is not
// enough: the contexts must overlap, or one side must be global while the other has any context.
// With the same key, contexts {A} and {B} do not clash, {A} and {A, B} do, and so do {A} and the
// global one. A command without contexts never clashes.
bool ShortcutSettingsWidget::markConflicts(ShortcutItem *item)
{
    bool hasConflicts = false;
    if (!item->keySequences.isEmpty()) {
        const Id globalId(kGlobalContext);
        const Context itemContext = commandContexts(item->command);
        const bool itemHasGlobalContext = itemContext.contains(globalId);
        for (ShortcutItem *other : qAsConst(m_scitems)) {
            if (other == item || !sharesKey(other->keySequences, item->keySequences))
                continue;
            const Context otherContext = commandContexts(other->command);
            bool conflict = itemHasGlobalContext && !otherContext.isEmpty();
            for (auto it = otherContext.begin(); !conflict && it != otherContext.end(); ++it)
                conflict = (*it == globalId && !itemContext.isEmpty()) || itemContext.contains(*it);
            // No early exit after the first hit, so that every clashing row gets its colour.
            if (conflict) {
                other->treeItem->setForeground(2, conflictColor());
                hasConflicts = true;
            }
        }
    }
    // Only the item's own row can lose the colour here; other rows can only gain it. Changes to
    // many items therefore finish with markAllConflicts().
    item->treeItem->setForeground(2, hasConflicts ? QBrush(conflictColor())
                                                  : commandTree()->palette().windowText());
    return hasConflicts;
}

// The clash test gives the same answer from either side, so the order of the items does not affect
// the final colours.
void ShortcutSettingsWidget::markAllConflicts()
{
    for (ShortcutItem *item : qAsConst(m_scitems))
        markConflicts(item);
}

void ShortcutSettingsWidget::resetCurrentToDefault()
{
    if (ShortcutItem *item = shortcutItem(commandTree()->currentItem())) {
        // The validator stores the defaults as if they had been typed. All rows are then checked,
        // because those that clashed with the old keys may be free now.
        setEditText(keysText(item->command->defaultKeySequences()));
        markAllConflicts();
    }
}

void ShortcutSettingsWidget::filterOnConflicts()
{
    ShortcutItem *item = shortcutItem(commandTree()->currentItem());
    if (!item || item->keySequences.isEmpty())
        return;
    // Of several keys, the one another command has too.
    QKeySequence key = item->keySequences.first();
    for (const QKeySequence &candidate : qAsConst(item->keySequences)) {
        const bool shared = std::any_of(m_scitems.cbegin(), m_scitems.cend(),
                                        [item, &candidate](const ShortcutItem *other) {
            return other != item && other->keySequences.contains(candidate);
        });
        if (shared) {
            key = candidate;
            break;
        }
    }
    // Portable text again, to match what columnFailsFilter() searches in the key column.
    setCurrentFilterText(key.toString(QKeySequence::PortableText));
}

void ShortcutSettingsWidget::resetAllMappings()
{
    for (ShortcutItem *item : qAsConst(m_scitems)) {
        setItemKeySequences(item, item->command->defaultKeySequences());
        // The items were changed behind the edit's back. Without this signal it would go on
        // showing the old keys of the current command.
        if (item->treeItem == commandTree()->currentItem())
            emit currentCommandChanged(item->treeItem);
    }
    markAllConflicts();
}

void ShortcutSettingsWidget::exportMappings()
{
    const QString fileName = DocumentManager::getSaveFileNameWithSuffix(
        tr("Export Keyboard Mapping Scheme"), schemesPath(), schemeFilter());
    if (fileName.isEmpty())
        return;
    QString errorMessage;
    // Takes the items of the page, so keys edited here but not yet applied are what gets passed
    // on.
    if (!CommandsFile(fileName).writeScheme(m_scitems, &errorMessage)) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   ICore::dialogParent(), tr("Export Keyboard Mapping Scheme"),
                                   tr("Cannot write \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(fileName), errorMessage));
    }
}

void ShortcutSettingsWidget::importMappings()
{
    const QStringList fileNames = DocumentManager::getOpenFileNames(
        schemeFilter(), schemesPath(), nullptr, tr("Import Keyboard Mapping Scheme"));
    if (fileNames.isEmpty())
        return;
    const QMap<QString, QList<QKeySequence>> mapping
        = CommandsFile(fileNames.first()).readSchemeKeys();
    for (ShortcutItem *item : qAsConst(m_scitems)) {
        const auto it = mapping.constFind(item->command->id().toString());
        // Commands the scheme does not mention keep their present keys, whereas one mapped to an
        // empty list loses them.
        if (it == mapping.cend())
            continue;
        setItemKeySequences(item, it.value());
        if (item->treeItem == commandTree()->currentItem())
            emit currentCommandChanged(item->treeItem);
    }
    // Done after the loop, once all items have their new keys; before that, imported keys would be
    // compared with ones about to be replaced.
    markAllConflicts();
}

// Returns true when the column does not match. Keys are searched in portable form, not in the
// native form on screen. Column 0 of a command is searched by its full id, so "Edit.Copy" is found
// although its row shows only "Copy" below "Edit".
bool ShortcutSettingsWidget::columnFailsFilter(const QString &filterString,
                                               QTreeWidgetItem *item, int column) const
{
    const ShortcutItem *scitem = shortcutItem(item);
    if (column == item->columnCount() - 1) {
        // A category row only shows through its commands.
        if (!scitem)
            return true;
        return !keysText(scitem->keySequences).contains(filterString, Qt::CaseInsensitive);
    }
    const QString text = column == 0 && scitem ? scitem->command->id().toString()
                                               : item->text(column);
    return !text.contains(filterString, Qt::CaseInsensitive);
}

void ShortcutSettingsWidget::clearCommandTree()
{
    QTreeWidget *tree = commandTree();
    // A current row moving to a sibling while rows go would re-evaluate
    // items whose rows are already deleted.
    tree->setCurrentItem(nullptr);
    // Deleting a section deletes its command rows too. Going from the end keeps the remaining
    // indexes valid.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        delete tree->takeTopLevelItem(i);
    // The tree holds only pointers to the items in its user data and does not own them, so they
    // are freed separately.
    qDeleteAll(m_scitems);
    m_scitems.clear();
}

// Also runs whenever the command list changes. Keys are read afresh from the commands, so edits
// not yet applied do not survive it.
void ShortcutSettingsWidget::rebuildCommandTree()
{
    clearCommandTree();
    QTreeWidget *tree = commandTree();
    // One sort at the end instead of one per inserted row.
    tree->setSortingEnabled(false);
    QMap<QString, QTreeWidgetItem *> sections;
    const QList<Command *> commands = ActionManager::commands();
    for (Command *c : commands) {
        // Commands skipped here get no item, which also leaves them out of conflict checks,
        // import, export and reset.
        if (c->hasAttribute(Command::CA_NonConfigurable))
            continue;
        if (c->action() && c->action()->isSeparator())
            continue;

        const QString identifier = c->id().toString();
        // Splits at the first dot: "Edit.Advanced.Sort" goes to section "Edit" as "Advanced.Sort".
        // Without a dot the position is -1, and the whole id serves as both section and name.
        const int pos = identifier.indexOf(QLatin1Char('.'));
        const QString section = identifier.left(pos);
        const QString subId = identifier.mid(pos + 1);
        // A reference into the map: a new section starts as a null entry, and the assignment below
        // stores the row for later commands.
        QTreeWidgetItem *&sectionItem = sections[section];
        if (!sectionItem) {
            sectionItem = new QTreeWidgetItem(tree, QStringList(section));
            QFont font = sectionItem->font(0);
            font.setBold(true);
            sectionItem->setFont(0, font);
            sectionItem->setExpanded(true);
        }

        auto item = new ShortcutItem;
        item->command = c;
        item->keySequences = c->keySequences();
        item->treeItem = new QTreeWidgetItem;
        item->treeItem->setText(0, subId);
        item->treeItem->setText(1, c->description());
        item->treeItem->setText(2, keysText(item->keySequences, QKeySequence::NativeText));
        if (item->keySequences != c->defaultKeySequences())
            markItemModified(item->treeItem, true);
        item->treeItem->setData(0, Qt::UserRole, QVariant::fromValue(item));
        sectionItem->addChild(item->treeItem);
        m_scitems.append(item);
        // Compares with the items added so far. A clash with a later command is found when that
        // one is added, and colours both rows.
        markConflicts(item);
    }
    tree->setSortingEnabled(true);
    // The new rows start out visible, so the filter text still in place has to be applied again.
    applyFilter(currentFilterText());
}

ShortcutSettings::ShortcutSettings(QObject *parent)
    : IOptionsPage(parent)
{
    setId("C.Keyboard");
    setDisplayName(tr("Keyboard"));
    setCategory("A.Core");
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

ShortcutSettings::~ShortcutSettings()
{
    delete m_widget;
}

// Built on first request, so the command tree costs nothing until the page is opened.
QWidget *ShortcutSettings::widget()
{
    if (!m_widget)
        m_widget = new ShortcutSettingsWidget;
    return m_widget;
}

// Needs a widget() call beforehand, since the edited keys exist only in the widget.
void ShortcutSettings::apply()
{
    ORB_ASSERT(m_widget, return);
    m_widget->applyShortcuts();
}

// The items go with the widget, so edits that apply() has not passed on are dropped here.
void ShortcutSettings::finish()
{
    delete m_widget;
}

} // namespace Core::Internal
