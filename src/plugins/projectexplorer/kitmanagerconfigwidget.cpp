/*
 * Builds the editor for one kit: name, file system name and icon fields plus one row per added
 * sub-widget, all bound to a private working copy. A change in a field is written to that copy,
 * whose update signal comes back through workingCopyWasUpdated(), which fixes the copy, refreshes
 * the fields and emits dirty(). The values reach the registered kit in apply(); an update of that
 * kit from elsewhere runs discard() and overwrites the copy. Sub-widgets have to be added before
 * updateVisibility() or makeStickySubWidgetsReadOnly() can act on them.
 */
#include "kitmanagerconfigwidget.h"

#include "kit.h"
#include "kitconfigwidget.h"
#include "kitmanager.h"
#include "task.h"

#include <core/variablechooser.h>
#include <utils/fileutils.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>

// Every editor's working copy is created with this one id, so copies have to be told apart by
// pointer; the destructor uses the id to recognise a copy among the registered kits.
static const char workingCopyIdC[] = "modified kit";
static const char taskCategoryCompileC[] = "Task.Category.Compile";

namespace ProjectExplorer {
namespace Internal {

static Qt::Alignment labelAlignment()
{
    // Asked of the style through a temporary widget on the first call and then kept, so a
    // QApplication must exist by then and a later style change has no effect here.
    static const Qt::Alignment alignment = Qt::Alignment(
                QWidget().style()->styleHint(QStyle::SH_FormLayoutLabelAlignment));
    return alignment;
}

KitManagerConfigWidget::KitManagerConfigWidget(Kit *k)
    : m_layout(new QGridLayout),
      m_iconButton(new QToolButton),
      m_nameEdit(new QLineEdit),
      m_fileSystemFriendlyNameLineEdit(new QLineEdit),
      m_kit(k),
      m_modifiedKit(new Kit(Core::Id(workingCopyIdC)))
{
    m_nameEdit->setObjectName(QLatin1String("nameEdit"));
    m_fileSystemFriendlyNameLineEdit->setObjectName(QLatin1String("fileSystemFriendlyNameEdit"));
    m_iconButton->setObjectName(QLatin1String("iconButton"));

    m_layout->addWidget(m_nameEdit, 0, 1);
    m_layout->addWidget(m_iconButton, 0, 2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    const QString toolTip = tr("<html><head/><body><p>The name of the kit suitable for generating "
                               "directory names. This value is used for the variable <i>%1</i>, "
                               "which for example determines the name of the shadow build "
                               "directory.</p></body></html>")
            .arg(QLatin1String("CurrentKit:FileSystemName"));
    QLabel *label = createLabel(tr("File system name:"), toolTip);
    m_layout->addWidget(label, 1, 0, labelAlignment());
    m_fileSystemFriendlyNameLineEdit->setToolTip(toolTip);
    // The pattern limits typed input to characters that suit a directory name: Qt_5-debug is
    // accepted, Qt 5 is refused at the space. The empty text passes too.
    m_fileSystemFriendlyNameLineEdit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QLatin1String("^[A-Za-z0-9_-]*$")),
                                                m_fileSystemFriendlyNameLineEdit));
    m_layout->addWidget(m_fileSystemFriendlyNameLineEdit, 1, 1);

    auto inner = new QWidget;
    inner->setLayout(m_layout);
    auto mainLayout = new QGridLayout(this);
    mainLayout->setMargin(1);
    mainLayout->addWidget(inner, 0, 0);

    label = createLabel(tr("Name:"), tr("Kit name and icon."));
    m_layout->addWidget(label, 0, 0, labelAlignment());
    m_iconButton->setToolTip(tr("Kit name and icon."));

    // Fills the fields before the signals below are connected, so that loading them does not write
    // back into the working copy.
    discard();

    connect(m_iconButton, &QAbstractButton::clicked, this, &KitManagerConfigWidget::setIcon);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &KitManagerConfigWidget::setDisplayName);
    connect(m_fileSystemFriendlyNameLineEdit, &QLineEdit::textChanged,
            this, &KitManagerConfigWidget::setFileSystemFriendlyName);

    KitManager *km = KitManager::instance();
    connect(km, &KitManager::unmanagedKitUpdated,
            this, &KitManagerConfigWidget::workingCopyWasUpdated);
    connect(km, &KitManager::kitUpdated, this, &KitManagerConfigWidget::kitWasUpdated);

    auto chooser = new Core::VariableChooser(this);
    chooser->addSupportedWidget(m_nameEdit);
    Kit *workingCopy = m_modifiedKit;
    chooser->addMacroExpanderProvider([workingCopy] { return workingCopy->macroExpander(); });
}

KitManagerConfigWidget::~KitManagerConfigWidget()
{
    // The sub-widgets passed to addConfigWidget() belong to this object and the actions have no
    // parent, so both are deleted by hand, while the working copy still exists.
    qDeleteAll(m_widgets);
    m_widgets.clear();
    qDeleteAll(m_actions);
    m_actions.clear();

    KitManager::deleteKit(m_modifiedKit);
    // A working copy must never have reached the kit manager.
    for (const Kit *k : KitManager::kits())
        ORB_CHECK(k->id() != Core::Id(workingCopyIdC));
}

QString KitManagerConfigWidget::displayName() const
{
    // An empty string stands for not computed yet, so a kit whose name really is empty is asked
    // again on each call. Code that changes the name has to clear the cache.
    if (m_cachedDisplayName.isEmpty())
        m_cachedDisplayName = m_modifiedKit->displayName();
    return m_cachedDisplayName;
}

void KitManagerConfigWidget::apply()
{
    // Saved first because copyFrom() can run discard(), which resets the flag from the kit
    // manager. Example: the user made kit B the default in place of A; while B is copied, the
    // manager still names A and discard() sets B's flag to false, so the saved true is needed
    // below.
    const bool wasDefaultKit = m_isDefaultKit;
    const bool mustRegister = !m_kit;
    if (mustRegister)
        m_kit = new Kit;
    // For a registered kit this reloads the working copy through kitWasUpdated.
    m_kit->copyFrom(m_modifiedKit);
    // m_kit is already set at this point, so KitModel::addKit(), called on registration, finds
    // this editor through configures() and adds no second row.
    if (mustRegister)
        KitManager::registerKit(m_kit);
    if (wasDefaultKit)
        KitManager::setDefaultKit(m_kit);
    m_isDefaultKit = wasDefaultKit;
    emit dirty();
}

void KitManagerConfigWidget::discard()
{
    // Without a kit there is nothing to reload: the working copy keeps its values and the fields
    // are filled from it again.
    if (m_kit) {
        m_modifiedKit->copyFrom(m_kit);
        m_isDefaultKit = (m_kit == KitManager::defaultKit());
    } else {
        m_isDefaultKit = false;
    }
    m_iconButton->setIcon(m_modifiedKit->icon());
    m_nameEdit->setText(m_modifiedKit->unexpandedDisplayName());
    m_fileSystemFriendlyNameLineEdit->setText(m_modifiedKit->customFileSystemFriendlyName());
    m_cachedDisplayName.clear();
    emit dirty();
}

bool KitManagerConfigWidget::isDirty() const
{
    // A new kit counts as changed until apply() creates it. The default flag is compared
    // separately because the editor holds it outside the working copy.
    return !m_kit
            || !m_kit->isEqual(m_modifiedKit)
            || m_isDefaultKit != (KitManager::defaultKit() == m_kit);
}

bool KitManagerConfigWidget::isValid() const
{
    return m_modifiedKit->isValid();
}

bool KitManagerConfigWidget::hasWarning() const
{
    return m_modifiedKit->hasWarning() || !m_hasUniqueName;
}

QString KitManagerConfigWidget::validityMessage() const
{
    // The name clash is found by KitModel, not by the kit, so it is handed to toHtml() as an extra
    // task.
    QList<Task> tmp;
    if (!m_hasUniqueName) {
        tmp.append(Task(Task::Warning, tr("Display name is not unique."), Utils::FileName(), -1,
                        taskCategoryCompileC));
    }
    return m_modifiedKit->toHtml(tmp);
}

void KitManagerConfigWidget::addConfigWidget(KitConfigWidget *widget)
{
    ORB_ASSERT(widget, return);
    // A second add of the same widget is refused, as the destructor would delete it twice.
    ORB_ASSERT(!m_widgets.contains(widget), return);

    const QString name = widget->displayName();
    const QString toolTip = widget->toolTip();

    auto action = new QAction(tr("Mark as Mutable"), nullptr);
    action->setCheckable(true);
    action->setChecked(widget->isMutable());
    action->setEnabled(!widget->isSticky());
    widget->mainWidget()->addAction(action);
    widget->mainWidget()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(action, &QAction::toggled, this, [this, widget, action] {
        widget->setMutable(action->isChecked());
        emit dirty();
    });
    m_actions << action;

    // Read once before anything is added, because the first addWidget() raises the count: with the
    // name and file system name in rows 0 and 1, the first sub-widget gets row 2.
    const int row = m_layout->rowCount();
    m_layout->addWidget(widget->mainWidget(), row, 1);
    if (QWidget *button = widget->buttonWidget())
        m_layout->addWidget(button, row, 2);

    QLabel *label = createLabel(name, toolTip);
    m_layout->addWidget(label, row, 0, labelAlignment());

    // Both lists grow together, since updateVisibility() finds the label of a widget by its index.
    m_widgets.append(widget);
    m_labels.append(label);
}

void KitManagerConfigWidget::updateVisibility()
{
    for (int i = 0; i < m_widgets.count(); ++i) {
        KitConfigWidget *w = m_widgets.at(i);
        const bool visible = w->visibleInKit();
        w->mainWidget()->setVisible(visible);
        if (QWidget *button = w->buttonWidget())
            button->setVisible(visible);
        m_labels.at(i)->setVisible(visible);
    }
}

void KitManagerConfigWidget::setHasUniqueName(bool unique)
{
    m_hasUniqueName = unique;
}

void KitManagerConfigWidget::makeStickySubWidgetsReadOnly()
{
    bool madeReadOnly = false;
    for (KitConfigWidget *w : qAsConst(m_widgets)) {
        if (w->isSticky()) {
            w->makeReadOnly();
            madeReadOnly = true;
        }
    }
    // The note is added once, however often this runs, and only if a sub-widget was sticky.
    if (!madeReadOnly || m_readOnlyNote)
        return;

    // The installation's values come back at each start, so editing them here
    // could not last; a clone is the user's own kit.
    m_readOnlyNote = new QLabel(tr("This kit comes with the installation, which sets the "
                                   "greyed-out values again at every start. To choose another "
                                   "compiler or debugger, clone the kit and change the clone."));
    m_readOnlyNote->setObjectName(QLatin1String("readOnlyNote"));
    m_readOnlyNote->setTextFormat(Qt::PlainText);
    m_readOnlyNote->setWordWrap(true);
    m_layout->addWidget(m_readOnlyNote, m_layout->rowCount(), 0, 1, 3);
}

Kit *KitManagerConfigWidget::workingCopy() const
{
    return m_modifiedKit;
}

bool KitManagerConfigWidget::configures(Kit *k) const
{
    return m_kit == k;
}

void KitManagerConfigWidget::setIsDefaultKit(bool d)
{
    if (m_isDefaultKit == d)
        return;
    m_isDefaultKit = d;
    emit dirty();
}

bool KitManagerConfigWidget::isDefaultKit() const
{
    return m_isDefaultKit;
}

void KitManagerConfigWidget::removeKit()
{
    if (!m_kit)
        return;
    // Deregistering can delete this widget before the call returns: kitRemoved leads to
    // KitModel::removeKit(), which deletes the node and with it this editor. No member may be used
    // afterwards.
    KitManager::deregisterKit(m_kit);
}

void KitManagerConfigWidget::setIcon()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Icon"),
                                                      m_modifiedKit->iconPath().toString(),
                                                      tr("Images (*.png *.xpm *.jpg)"));
    if (path.isEmpty())
        return;

    const QIcon icon = Kit::iconForPath(Utils::FileName::fromString(path));
    if (icon.isNull())
        return;

    m_iconButton->setIcon(icon);
    m_modifiedKit->setIconPath(Utils::FileName::fromString(path));
    emit dirty();
}

void KitManagerConfigWidget::setDisplayName()
{
    const int pos = m_nameEdit->cursorPosition();
    m_cachedDisplayName.clear();
    m_modifiedKit->setUnexpandedDisplayName(m_nameEdit->text());
    m_nameEdit->setCursorPosition(pos);
}

void KitManagerConfigWidget::setFileSystemFriendlyName()
{
    // workingCopyWasUpdated() sets this field's text even if it is equal, which moves the cursor
    // to the end; putting the position back lets the user go on typing in the middle.
    const int pos = m_fileSystemFriendlyNameLineEdit->cursorPosition();
    m_modifiedKit->setCustomFileSystemFriendlyName(m_fileSystemFriendlyNameLineEdit->text());
    m_fileSystemFriendlyNameLineEdit->setCursorPosition(pos);
}

void KitManagerConfigWidget::workingCopyWasUpdated(Kit *k)
{
    // The signal is sent for other editors' working copies too. The flag stops the recursion when
    // fix() changes the copy and so triggers this slot again.
    if (k != m_modifiedKit || m_fixingKit)
        return;

    m_fixingKit = true;
    k->fix();
    m_fixingKit = false;

    for (KitConfigWidget *w : qAsConst(m_widgets))
        w->refresh();

    m_cachedDisplayName.clear();

    // An equal text is not set again, so that the cursor stays.
    if (k->unexpandedDisplayName() != m_nameEdit->text())
        m_nameEdit->setText(k->unexpandedDisplayName());

    m_fileSystemFriendlyNameLineEdit->setText(k->customFileSystemFriendlyName());
    m_iconButton->setIcon(k->icon());
    updateVisibility();
    emit dirty();
}

void KitManagerConfigWidget::kitWasUpdated(Kit *k)
{
    if (m_kit == k) {
        // Compared before discard(), which makes both sides equal; emitted after it, because
        // KitModel::autoDetectedChanged() picks the group from the reloaded working copy.
        const bool emitSignal = m_kit->isAutoDetected() != m_modifiedKit->isAutoDetected();
        discard();
        if (emitSignal)
            emit isAutoDetectedChanged();
    }
    updateVisibility();
}

void KitManagerConfigWidget::showEvent(QShowEvent *event)
{
    // An editor is hidden while its row is not selected, so its sub-widgets are brought up to date
    // each time it is shown.
    Q_UNUSED(event)
    for (KitConfigWidget *widget : qAsConst(m_widgets))
        widget->refresh();
}

QLabel *KitManagerConfigWidget::createLabel(const QString &name, const QString &toolTip)
{
    auto label = new QLabel(name);
    label->setToolTip(toolTip);
    return label;
}

} // namespace Internal
} // namespace ProjectExplorer
