/*
 * Offers macro variables in a tool window and inserts the chosen one into the text control that
 * last had the focus. A control takes part once it carries two dynamic properties naming its
 * chooser and, optionally, its own variable. Focus changes inside the chooser's parent pick the
 * current editor, which then gets a small button that opens the window. The tree is filled lazily
 * from expander providers, one group for each provider. Activating an entry or using its context
 * menu sends text back to the current editor.
 */
#include "variablechooser.h"

#include <utils/headerviewstretcher.h>
#include <utils/iconbutton.h>
#include <utils/orbassert.h>
#include <utils/treemodel.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// Roles of the tree items: the reference as it is typed, such as "%{Name}", and the value it
// expands to.
enum {
    UnexpandedTextRole = Qt::UserRole,
    ExpandedTextRole
};

// Dynamic properties that addSupportedWidget sets on a text control and updateCurrentEditor reads
// when that control gets the focus.
const char supportProperty[] = "Vortane.VariableSupport";
const char nameProperty[] = "Vortane.VariableName";

// The tree of variables. It reports the current row and context menu choices to the chooser's
// private object, which it does not own.
class VariableTreeView : public QTreeView
{
public:
    VariableTreeView(QWidget *parent, VariableChooserPrivate *target)
        : QTreeView(parent)
        , m_target(target)
    {
        // Seven tenths of the style's indentation: 20 pixels become 14.
        setIndentation(indentation() * 7 / 10);
        header()->hide();
        new Utils::HeaderViewStretcher(header(), 0);
    }

    void contextMenuEvent(QContextMenuEvent *ev) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    VariableChooserPrivate *m_target;
};

// Holds the model, the view and the editor that receives the text. As a QObject without a parent
// it is deleted by the chooser.
class VariableChooserPrivate : public QObject
{
public:
    explicit VariableChooserPrivate(VariableChooser *parent);

    // The button starts hidden and without a parent; updateCurrentEditor moves it into the current
    // editor.
    void createIconButton()
    {
        m_iconButton = new Utils::IconButton;
        m_iconButton->setPixmap(QPixmap(QLatin1String(":/core/images/replace.png")));
        m_iconButton->setToolTip(VariableChooser::tr("Insert Variable"));
        m_iconButton->hide();
        connect(m_iconButton.data(), &QAbstractButton::clicked,
                this, &VariableChooserPrivate::updatePositionAndShow);
    }

    void updateDescription(const QModelIndex &index);
    void updateCurrentEditor(QWidget *old, QWidget *widget);
    void handleItemActivated(const QModelIndex &index);
    void insertText(const QString &variable);
    void updatePositionAndShow();
    void updateButtonGeometry();
    int buttonMargin() const;

    // The editor that receives inserted text, or null. At most one of the three pointers is set,
    // since updateCurrentEditor clears them all before it sets one.
    QWidget *currentWidget() const
    {
        if (m_lineEdit)
            return m_lineEdit;
        if (m_textEdit)
            return m_textEdit;
        return m_plainTextEdit;
    }

    VariableChooser *q;
    Utils::TreeModel m_model;

    // Guarded pointers, because the text controls belong to others and may be deleted while the
    // chooser lives.
    QPointer<QLineEdit> m_lineEdit;
    QPointer<QTextEdit> m_textEdit;
    QPointer<QPlainTextEdit> m_plainTextEdit;
    // Guarded as well: as a child of the current editor the button is destroyed along with it, and
    // updateCurrentEditor then makes a new one.
    QPointer<Utils::IconButton> m_iconButton;

    VariableTreeView *m_variableTree = nullptr;
    // Created after the view got its model, so that setting the model does
    // not replace the default description.
    QLabel *m_variableDescription = nullptr;
    QString m_defaultDescription;
    // The variable that the current editor itself defines, empty if it has none. It is listed but
    // disabled, so that a definition does not refer to itself.
    QByteArray m_currentVariableName;
};

// A group headed by an expander's display name. Its children are created only when the view asks
// for them, and the expander is fetched through the provider at each use, so it may be null at
// times.
class VariableGroupItem : public Utils::TreeItem
{
public:
    VariableGroupItem(VariableChooserPrivate *chooser,
                      const Utils::MacroExpander::MacroExpanderProvider &provider)
        : m_chooser(chooser)
        , m_provider(provider)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            if (Utils::MacroExpander *expander = m_provider())
                return expander->displayName();
        }
        return QVariant();
    }

    bool canFetchMore() const override { return !m_populated; }

    void fetchMore() override
    {
        if (Utils::MacroExpander *expander = m_provider()) {
            QSet<Utils::MacroExpander *> seen;
            populateGroup(expander, &seen);
        }
        // Set even when the provider gave no expander, so a group is filled at most once.
        m_populated = true;
    }

private:
    void populateGroup(Utils::MacroExpander *expander, QSet<Utils::MacroExpander *> *seen);

    VariableChooserPrivate *m_chooser;
    bool m_populated = false;
    Utils::MacroExpander::MacroExpanderProvider m_provider;
};

// One variable of an expander. Flags without ItemIsEnabled make it visible but impossible to
// activate.
class VariableItem : public Utils::TreeItem
{
public:
    VariableItem(Utils::MacroExpander *expander, const QString &variable, Qt::ItemFlags flags)
        : Utils::TreeItem(QStringList(), int(flags))
        , m_expander(expander)
        , m_variable(variable)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_variable;

        const QByteArray name = m_variable.toUtf8();
        if (role == Qt::ToolTipRole) {
            QString description = m_expander->variableDescription(name);
            // A prefix stands for a family of names and has no value of its own, so no current
            // value is looked up for it.
            if (!m_expander->isPrefix(name)) {
                const QString value = m_expander->value(name);
                if (!value.isEmpty()) {
                    // The value is put into markup, so it has to be escaped: "a<b" would otherwise
                    // be taken for the start of a tag.
                    description += QLatin1String("<p>")
                            + VariableChooser::tr("Current Value: %1").arg(value.toHtmlEscaped());
                }
            }
            return description;
        }

        // For the variable "Name" this gives "%{Name}", the form that expand() replaces by the
        // value.
        const QString reference = QLatin1String("%{") + m_variable + QLatin1Char('}');
        if (role == UnexpandedTextRole)
            return reference;
        if (role == ExpandedTextRole)
            return m_expander->expand(reference);
        return QVariant();
    }

private:
    Utils::MacroExpander *m_expander;
    QString m_variable;
};

void VariableGroupItem::populateGroup(Utils::MacroExpander *expander,
                                      QSet<Utils::MacroExpander *> *seen)
{
    // An accumulating expander that reaches itself again would recurse forever.
    if (seen->contains(expander))
        return;
    // Remembered for the whole fill, so an expander reached in two ways within one group is listed
    // once.
    seen->insert(expander);

    const QList<QByteArray> variables = expander->visibleVariables();
    for (const QByteArray &variable : variables) {
        const Qt::ItemFlags flags = variable == m_chooser->m_currentVariableName
                ? Qt::ItemFlags(Qt::ItemIsSelectable)
                : Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        appendChild(new VariableItem(expander, QString::fromUtf8(variable), flags));
    }

    const Utils::MacroExpander::MacroExpanderProviders subProviders = expander->subProviders();
    for (const Utils::MacroExpander::MacroExpanderProvider &subProvider : subProviders) {
        if (!subProvider)
            continue;
        // An accumulating expander merges the variables of its sub-expanders into this same group.
        // Otherwise each of them gets a group of its own, filled when it is needed.
        if (expander->isAccumulating()) {
            if (Utils::MacroExpander *subExpander = subProvider())
                populateGroup(subExpander, seen);
        } else {
            appendChild(new VariableGroupItem(m_chooser, subProvider));
        }
    }
}

VariableChooserPrivate::VariableChooserPrivate(VariableChooser *parent)
    : q(parent)
    , m_defaultDescription(VariableChooser::tr("Select a variable to insert."))
{
    m_variableTree = new VariableTreeView(q, this);
    // May already call updateDescription through currentChanged, while the description label is
    // still null.
    m_variableTree->setModel(&m_model);

    m_variableDescription = new QLabel(q);
    m_variableDescription->setText(m_defaultDescription);
    m_variableDescription->setMinimumSize(QSize(0, 60));
    m_variableDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_variableDescription->setWordWrap(true);
    m_variableDescription->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto verticalLayout = new QVBoxLayout(q);
    verticalLayout->setContentsMargins(3, 3, 3, 12);
    verticalLayout->addWidget(m_variableTree);
    verticalLayout->addWidget(m_variableDescription);

    connect(m_variableTree, &QTreeView::activated,
            this, &VariableChooserPrivate::handleItemActivated);
    // Focus is watched for the whole application, as the text controls do not report to the
    // chooser themselves.
    connect(qApp, &QApplication::focusChanged,
            this, &VariableChooserPrivate::updateCurrentEditor);
    updateCurrentEditor(nullptr, QApplication::focusWidget());
}

// The tool tip doubles as the description below the tree. The label can still be null while the
// constructor sets up the view.
void VariableChooserPrivate::updateDescription(const QModelIndex &index)
{
    if (m_variableDescription)
        m_variableDescription->setText(m_model.data(index, Qt::ToolTipRole).toString());
}

// Makes the newly focused control the current editor if it is registered with this chooser, and
// moves event filter, margin and button over to it. Focus that leaves the application or goes
// outside the chooser's parent changes nothing.
void VariableChooserPrivate::updateCurrentEditor(QWidget *old, QWidget *widget)
{
    Q_UNUSED(old)
    if (!widget)
        return;
    bool handle = false;
    // Walks up from the focused widget. The chooser is a child of the same parent, so it is met
    // first: focus in its tree keeps the editor that is to receive the text.
    for (QObject *parent = widget; parent; parent = parent->parent()) {
        if (parent == q)
            return;
        if (parent == q->parentWidget()) {
            handle = true;
            break;
        }
    }
    if (!handle)
        return;

    QWidget *previousWidget = currentWidget();
    QPointer<QLineEdit> previousLineEdit = m_lineEdit;
    m_lineEdit = nullptr;
    m_textEdit = nullptr;
    m_plainTextEdit = nullptr;

    // Null for a control that was never registered. All three pointers then stay null, and the
    // chooser is hidden below.
    auto chooser = widget->property(supportProperty).value<QWidget *>();
    m_currentVariableName = widget->property(nameProperty).toByteArray();
    if (chooser == q) {
        if (auto lineEdit = qobject_cast<QLineEdit *>(widget))
            m_lineEdit = lineEdit;
        else if (auto textEdit = qobject_cast<QTextEdit *>(widget))
            m_textEdit = textEdit;
        else if (auto plainTextEdit = qobject_cast<QPlainTextEdit *>(widget))
            m_plainTextEdit = plainTextEdit;
    }

    QWidget *current = currentWidget();
    if (current == previousWidget)
        return;

    if (previousWidget)
        previousWidget->removeEventFilter(q);
    // Gives the old line edit back the space that was reserved for the button.
    if (previousLineEdit)
        previousLineEdit->setTextMargins(0, 0, 0, 0);
    if (m_iconButton) {
        m_iconButton->hide();
        // Taken out of the old editor, so that the button is not destroyed when that editor is.
        m_iconButton->setParent(nullptr);
    }

    if (!current) {
        q->hide();
        return;
    }

    current->installEventFilter(q);
    // Must come before buttonMargin, which reads the button's pixmap.
    if (!m_iconButton)
        createIconButton();
    // Keeps the typed text from running under the button; only line edits get this margin.
    if (m_lineEdit)
        m_lineEdit->setTextMargins(0, 0, buttonMargin(), 0);
    m_iconButton->setParent(current);
    updateButtonGeometry();
    // Needed each time, since setParent hides a widget.
    m_iconButton->show();
}

// The width the button needs: an icon 16 pixels wide gives 24. Under the Oxygen style it is at
// least 24, so one of 12 pixels gives 24 instead of 20. The button must exist.
int VariableChooserPrivate::buttonMargin() const
{
    int margin = m_iconButton->pixmap().width() + 8;
    if (q->style()->inherits("OxygenStyle"))
        margin = qMax(24, margin);
    return margin;
}

void VariableChooserPrivate::updateButtonGeometry()
{
    QWidget *current = currentWidget();
    if (!current || !m_iconButton)
        return;
    const int margin = buttonMargin();
    const QRect rect = current->rect();
    // Puts the button into the top right corner. With a margin of 24, an editor of 200 by 100 gets
    // a button of 28 by 28 at x = 172; in one 22 high the button takes the full height, as the
    // qMax never lets it grow beyond the editor.
    m_iconButton->setGeometry(rect.adjusted(rect.width() - margin - 4, 0, 0,
                                            -qMax(0, rect.height() - margin - 4)));
}

void VariableChooserPrivate::updatePositionAndShow()
{
    if (QWidget *w = q->parentWidget()) {
        // Never shown yet, the chooser has no size of its own: take the one showing would give.
        if (!q->testAttribute(Qt::WA_Resized))
            q->adjustSize();
        const QPoint parentCenter = w->mapToGlobal(w->rect().center());
        // Centres the window on the parent: around (800, 500) a chooser of 400 by 300 is placed at
        // (600, 350).
        q->move(parentCenter.x() - q->width() / 2, parentCenter.y() - q->height() / 2);
    }
    q->show();
    q->raise();
    q->activateWindow();
    m_variableTree->expandAll();
}

void VariableChooserPrivate::handleItemActivated(const QModelIndex &index)
{
    // A group has no text for this role, so activating one inserts nothing.
    const QString text = m_model.data(index, UnexpandedTextRole).toString();
    if (!text.isEmpty())
        insertText(text);
}

// Inserts at the cursor, replacing a selection, and brings the editor's window back to the front.
// Without a current editor nothing happens.
void VariableChooserPrivate::insertText(const QString &text)
{
    if (m_lineEdit) {
        m_lineEdit->insert(text);
        m_lineEdit->activateWindow();
    } else if (m_textEdit) {
        m_textEdit->insertPlainText(text);
        m_textEdit->activateWindow();
    } else if (m_plainTextEdit) {
        m_plainTextEdit->insertPlainText(text);
        m_plainTextEdit->activateWindow();
    }
}

// Values come from projects and the environment: an ampersand in them is text, not a mnemonic.
static QString insertActionText(const QString &text)
{
    // Copied first, as replace() changes the string in place and the caller inserts the original
    // afterwards. "a&b" becomes "a&&b" here, which the menu shows as "a&b".
    QString shown = text;
    return VariableChooser::tr("Insert \"%1\"").arg(shown.replace(QLatin1Char('&'),
                                                                   QLatin1String("&&")));
}

void VariableTreeView::contextMenuEvent(QContextMenuEvent *ev)
{
    const QModelIndex index = indexAt(ev->pos());

    // Both texts are empty for a group or a click below the last row; the menu then shows two
    // disabled entries.
    const QString unexpandedText = index.data(UnexpandedTextRole).toString();
    const QString expandedText = index.data(ExpandedTextRole).toString();

    QMenu menu;
    QAction *insertUnexpandedAction = nullptr;
    QAction *insertExpandedAction = nullptr;

    if (unexpandedText.isEmpty()) {
        insertUnexpandedAction = menu.addAction(VariableChooser::tr("Insert Unexpanded Value"));
        insertUnexpandedAction->setEnabled(false);
    } else {
        insertUnexpandedAction = menu.addAction(insertActionText(unexpandedText));
    }

    if (expandedText.isEmpty()) {
        insertExpandedAction = menu.addAction(VariableChooser::tr("Insert Expanded Value"));
        insertExpandedAction->setEnabled(false);
    } else {
        insertExpandedAction = menu.addAction(insertActionText(expandedText));
    }

    // Null when the menu is dismissed, which matches neither action, so nothing is inserted.
    QAction *act = menu.exec(ev->globalPos());
    if (act == insertUnexpandedAction)
        m_target->insertText(unexpandedText);
    else if (act == insertExpandedAction)
        m_target->insertText(expandedText);
}

void VariableTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class must still see the change, or the view would not update its current row.
    QTreeView::currentChanged(current, previous);
    m_target->updateDescription(current);
}

} // namespace Internal

using namespace Internal;

VariableChooser::VariableChooser(QWidget *parent)
    : QWidget(parent)
    , d(new VariableChooserPrivate(this))
{
    setWindowTitle(tr("Variables"));
    // A window of its own that still has its parent, on which the focus check and the centring
    // rely.
    setWindowFlags(Qt::Tool);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(d->m_variableTree);
    // Added first, so groups added later stand above the global variables. The expander is fetched
    // at each use and not held.
    addMacroExpanderProvider([] { return Utils::globalMacroExpander(); });
}

VariableChooser::~VariableChooser()
{
    // The button may sit in a text control or have no parent at all, so the chooser's own children
    // do not include it. If its editor took it along, the pointer is null and this does nothing.
    delete d->m_iconButton;
    // The view goes before the model it shows.
    delete d->m_variableTree;
    delete d;
}

void VariableChooser::addMacroExpanderProvider(
    const Utils::MacroExpander::MacroExpanderProvider &provider)
{
    // Prepended, so the provider added last is shown at the top.
    d->m_model.rootItem()->prependChild(new VariableGroupItem(d, provider));
}

void VariableChooser::addSupportedWidget(QWidget *textcontrol, const QByteArray &ownName)
{
    ORB_ASSERT(textcontrol, return);
    // Stored as a plain QWidget pointer, because updateCurrentEditor reads it back with exactly
    // that type. Registering a control with a second chooser replaces the first.
    textcontrol->setProperty(supportProperty, QVariant::fromValue<QWidget *>(this));
    textcontrol->setProperty(nameProperty, ownName);
}

// Creates a chooser owned by parent and registers the text controls that exist below it now; later
// ones have to be added separately. The expander is kept as a bare pointer and must outlive the
// chooser.
void VariableChooser::addSupportForChildWidgets(QWidget *parent, Utils::MacroExpander *expander)
{
    auto chooser = new VariableChooser(parent);
    chooser->addMacroExpanderProvider([expander] { return expander; });
    const QList<QWidget *> children = parent->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QTextEdit *>(child)
                || qobject_cast<QPlainTextEdit *>(child)) {
            chooser->addSupportedWidget(child);
        }
    }
}

// Recognises Escape without modifiers, both as a key press and as the ShortcutOverride that Qt
// sends ahead of it. Accepting the latter keeps a shortcut on Escape from taking the key.
static bool isPlainEscape(QEvent *ev)
{
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::ShortcutOverride)
        return false;
    auto ke = static_cast<QKeyEvent *>(ev);
    return ke->key() == Qt::Key_Escape && !ke->modifiers();
}

bool VariableChooser::event(QEvent *ev)
{
    if (isPlainEscape(ev)) {
        ev->accept();
        // Closing waits for the next turn of the event loop, so that the handling of this event is
        // finished first.
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    return QWidget::event(ev);
}

// Watches the current editor. Escape there closes an open chooser and goes no further, while with
// the chooser hidden the editor gets the key as usual.
bool VariableChooser::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj != d->currentWidget())
        return false;
    if (isVisible() && isPlainEscape(ev)) {
        ev->accept();
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    // The button follows the editor's size, and the chooser closes when its editor disappears.
    // Neither event is held back from the editor.
    if (ev->type() == QEvent::Resize)
        d->updateButtonGeometry();
    else if (ev->type() == QEvent::Hide)
        close();
    return false;
}

} // namespace Core
