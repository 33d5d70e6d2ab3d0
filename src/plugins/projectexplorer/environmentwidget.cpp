/*
 * Shows an environment as rows of editable name and value cells, with buttons beside them and a
 * rich-text summary of the changes. The model holds the base environment and the user's changes;
 * the buttons and the cell editors write to it, and its signals drive the button states, the focus
 * and the summary. The tree view turns Enter into cell editing and Tab into a walk over the cells,
 * while the delegate puts a validator on name cells to catch duplicates. On destruction the view
 * has to let go of the model first.
 */
#include "environmentwidget.h"

#include "environmentitemswidget.h"

#include <core/find/itemviewfind.h>
#include <utils/detailswidget.h>
#include <utils/environmentmodel.h>
#include <utils/headerviewstretcher.h>
#include <utils/tooltip.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QValidator>
#include <QVBoxLayout>

namespace ProjectExplorer {

namespace Internal {

// Enter edits the cell instead of reaching the enclosing dialog's default
// button; Tab walks name, value, next name and stops at the edges.
class EnvironmentTreeView : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The main key sends Key_Return and the keypad Key_Enter. edit() returns false when, for
        // example, there is no valid current cell; ignoring the event then offers the key to the
        // parent widgets.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (!edit(currentIndex(), QAbstractItemView::EditKeyPressed, event))
                event->ignore();
            return;
        }
        QTreeView::keyPressEvent(event);
    }

    // Qt asks this for Tab and Backtab while tab key navigation is on, and again when a cell
    // editor closes with a request for the next or previous cell, so both ways of tabbing follow
    // one path.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        if (cursorAction == MoveNext) {
            if (!model())
                return QModelIndex();
            // From (2, 1) this goes to (3, 0), and from the last value cell back to that same
            // cell. With no current cell, row and column are both -1, so the branch is taken too
            // and lands on row -1 + 1 = 0, if there is one.
            if (current.column() != 0) {
                if (current.row() + 1 < model()->rowCount(current.parent()))
                    return model()->index(current.row() + 1, 0, current.parent());
                return current;
            }
            return current.sibling(current.row(), 1);
        }
        // The mirror image: (3, 1) goes to (3, 0), (3, 0) to (2, 1), and (0, 0) stays. An invalid
        // index passes both tests and comes back unchanged.
        if (cursorAction == MovePrevious) {
            if (current.column() == 1)
                return current.sibling(current.row(), 0);
            if (current.row() > 0)
                return current.sibling(current.row() - 1, 1);
            return current;
        }
        return QTreeView::moveCursor(cursorAction, modifiers);
    }
};

} // namespace Internal

namespace {

// Refuses a name another row already has while the user types it.
class EnvironmentValidator : public QValidator
{
public:
    EnvironmentValidator(QWidget *parent, Utils::EnvironmentModel *model, QTreeView *view,
                         const QModelIndex &index)
        : QValidator(parent), m_model(model), m_view(view), m_index(index)
    {
        // Starting a running timer restarts it, so the tip stays for two seconds after the last
        // refusal, not the first.
        m_hideTipTimer.setInterval(2000);
        m_hideTipTimer.setSingleShot(true);
        connect(&m_hideTipTimer, &QTimer::timeout, [] { Utils::ToolTip::hide(); });
    }

    // Intermediate, unlike Invalid, lets the user type on through a taken name: with PATH in
    // another row, PATH_EXTRA can still be entered. The line edit does not accept Intermediate
    // text as finished input. The comparison with m_index lets a row keep its own name.
    State validate(QString &in, int &pos) const override
    {
        Q_UNUSED(pos)
        const QModelIndex existing = m_model->indexOfVariable(in);
        if (existing.isValid() && existing != m_index)
            return QValidator::Intermediate;
        Utils::ToolTip::hide();
        m_hideTipTimer.stop();
        return QValidator::Acceptable;
    }

    // Called by the line edit when editing would finish on text that is not acceptable. The text
    // is left as it is, so it stays refused, and the tip at the cell tells why.
    void fixup(QString &input) const override
    {
        Q_UNUSED(input)
        const QPoint pos = m_view->mapToGlobal(m_view->visualRect(m_index).topLeft())
                           - Utils::ToolTip::tipOffset();
        Utils::ToolTip::show(pos, EnvironmentWidget::tr("Variable already exists."));
        m_hideTipTimer.start();
    }

private:
    Utils::EnvironmentModel *m_model;
    QTreeView *m_view;
    // Persistent, so that the edited row is still recognised as itself if rows are inserted or
    // removed while its editor is open.
    QPersistentModelIndex m_index;
    // Mutable because validate() and fixup() are const in QValidator but have to stop and start
    // it.
    mutable QTimer m_hideTipTimer;
};

// Gives name cells an editor that checks for duplicates; cells of other columns keep the editor of
// the base class.
class EnvironmentDelegate : public QStyledItemDelegate
{
public:
    EnvironmentDelegate(Utils::EnvironmentModel *model, QTreeView *view)
        : QStyledItemDelegate(view), m_model(model), m_view(view)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (index.column() != 0)
            return w;
        // The validator is a child of the editor and is deleted with it, so each editing session
        // gets one bound to its own index.
        if (auto edit = qobject_cast<QLineEdit *>(w))
            edit->setValidator(new EnvironmentValidator(edit, m_model, m_view, index));
        return w;
    }

private:
    Utils::EnvironmentModel *m_model;
    QTreeView *m_view;
};

} // namespace

// additionalDetailsWidget may be null; otherwise the layout reparents it, and it is deleted
// together with this widget.
EnvironmentWidget::EnvironmentWidget(QWidget *parent, QWidget *additionalDetailsWidget)
    : QWidget(parent), m_model(std::make_unique<Utils::EnvironmentModel>())
{
    connect(m_model.get(), &Utils::EnvironmentModel::userChangesChanged,
            this, &EnvironmentWidget::userChangesChanged);
    // A reset makes the old indexes invalid, so the buttons are switched off until a cell becomes
    // current again.
    connect(m_model.get(), &QAbstractItemModel::modelReset,
            this, &EnvironmentWidget::invalidateCurrentIndex);
    connect(m_model.get(), &Utils::EnvironmentModel::focusIndex,
            this, &EnvironmentWidget::focusIndex);

    auto vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);

    m_detailsContainer = new Utils::DetailsWidget(this);
    auto details = new QWidget(m_detailsContainer);
    m_detailsContainer->setWidget(details);
    details->setVisible(false);

    auto vbox2 = new QVBoxLayout(details);
    vbox2->setMargin(0);
    if (additionalDetailsWidget)
        vbox2->addWidget(additionalDetailsWidget);

    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setMargin(0);
    m_environmentView = new Internal::EnvironmentTreeView(this);
    m_environmentView->setModel(m_model.get());
    m_environmentView->setItemDelegate(new EnvironmentDelegate(m_model.get(), m_environmentView));
    m_environmentView->setMinimumHeight(400);
    m_environmentView->setRootIsDecorated(false);
    m_environmentView->setUniformRowHeights(true);
    // Tab walks the cells, see EnvironmentTreeView::moveCursor.
    m_environmentView->setTabKeyNavigation(true);
    new Utils::HeaderViewStretcher(m_environmentView->header(), 1);
    m_environmentView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_environmentView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_environmentView->setFrameShape(QFrame::NoFrame);
    // The wrapper contains the view, so it is the wrapper that goes into the layout and gets the
    // frame; the view itself has had its frame taken away above.
    QWidget *wrapper = Core::ItemViewFind::createSearchableWrapper(
        m_environmentView, Core::ItemViewFind::LightColored, Core::ItemViewFind::DoNotFetchMore);
    if (auto frame = qobject_cast<QFrame *>(wrapper))
        frame->setFrameStyle(QFrame::StyledPanel);
    horizontalLayout->addWidget(wrapper);

    auto buttonLayout = new QVBoxLayout;
    m_editButton = new QPushButton(tr("&Edit"), this);
    buttonLayout->addWidget(m_editButton);
    m_addButton = new QPushButton(tr("&Add"), this);
    buttonLayout->addWidget(m_addButton);
    m_resetButton = new QPushButton(tr("&Reset"), this);
    // Reset and Unset start disabled, as no variable is current yet;
    // environmentCurrentIndexChanged() sets them from then on.
    m_resetButton->setEnabled(false);
    buttonLayout->addWidget(m_resetButton);
    m_unsetButton = new QPushButton(tr("&Unset"), this);
    m_unsetButton->setEnabled(false);
    buttonLayout->addWidget(m_unsetButton);
    m_batchEditButton = new QPushButton(tr("&Batch Edit..."), this);
    buttonLayout->addWidget(m_batchEditButton);
    buttonLayout->addStretch();

    horizontalLayout->addLayout(buttonLayout);
    vbox2->addLayout(horizontalLayout);
    vbox->addWidget(m_detailsContainer);

    // An edit can change what Reset and Unset apply to while the same cell stays current, and
    // currentChanged would not report that.
    connect(m_model.get(), &QAbstractItemModel::dataChanged,
            this, &EnvironmentWidget::updateButtons);
    connect(m_editButton, &QAbstractButton::clicked,
            this, &EnvironmentWidget::editEnvironmentButtonClicked);
    connect(m_addButton, &QAbstractButton::clicked,
            this, &EnvironmentWidget::addEnvironmentButtonClicked);
    connect(m_resetButton, &QAbstractButton::clicked,
            this, &EnvironmentWidget::removeEnvironmentButtonClicked);
    connect(m_unsetButton, &QAbstractButton::clicked,
            this, &EnvironmentWidget::unsetEnvironmentButtonClicked);
    connect(m_batchEditButton, &QAbstractButton::clicked,
            this, &EnvironmentWidget::batchEditEnvironmentButtonClicked);
    // The selection model is created by setModel(), so this must come after it. Giving the view
    // another model would leave the buttons tied to the old selection.
    connect(m_environmentView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &EnvironmentWidget::environmentCurrentIndexChanged);
    connect(m_detailsContainer, &Utils::DetailsWidget::linkActivated,
            this, &EnvironmentWidget::linkActivated);
    connect(m_model.get(), &Utils::EnvironmentModel::userChangesChanged,
            this, &EnvironmentWidget::updateSummaryText);
}

// Members are destroyed before the QWidget base deletes its children, so m_model goes while the
// view still exists.
EnvironmentWidget::~EnvironmentWidget()
{
    // The view must not outlive its model.
    m_environmentView->setModel(nullptr);
}

void EnvironmentWidget::focusIndex(const QModelIndex &index)
{
    m_environmentView->setCurrentIndex(index);
    m_environmentView->setFocus(Qt::OtherFocusReason);
}

void EnvironmentWidget::setBaseEnvironment(const Utils::Environment &env)
{
    // Kept for the batch edit dialog, which is told the system of the edited environment instead
    // of assuming the host.
    m_osType = env.osType();
    m_model->setBaseEnvironment(env);
}

void EnvironmentWidget::setBaseEnvironmentText(const QString &text)
{
    m_baseEnvironmentText = text;
    updateSummaryText();
}

QList<Utils::EnvironmentItem> EnvironmentWidget::userChanges() const
{
    return m_model->userChanges();
}

// The summary is rebuilt here as well, so it does not depend on the model signalling this change.
void EnvironmentWidget::setUserChanges(const QList<Utils::EnvironmentItem> &list)
{
    m_model->setUserChanges(list);
    updateSummaryText();
}

void EnvironmentWidget::updateSummaryText()
{
    QList<Utils::EnvironmentItem> list = m_model->userChanges();
    // Sorts a copy, so the order inside the model stays as it is.
    Utils::EnvironmentItem::sortByName(&list);

    QString text;
    for (const Utils::EnvironmentItem &item : qAsConst(list)) {
        // Looked up in the model's translation context, since the comparison has to match the text
        // as the model translates it. A row with this name is left out of the summary.
        if (item.name == Utils::EnvironmentModel::tr("<VARIABLE>"))
            continue;
        text.append(QLatin1String("<br>"));
        // Names and values are the user's text placed in rich text, so both are escaped, and a
        // value like a<b shows as typed. Filling both places with one arg() call keeps a %1 inside
        // a name from being replaced by the value. The name is also the link target that
        // linkActivated() receives.
        const QString name = item.name.toHtmlEscaped();
        if (item.unset)
            text.append(tr("Unset <a href=\"%1\"><b>%1</b></a>").arg(name));
        else
            text.append(tr("Set <a href=\"%1\"><b>%1</b></a> to <b>%2</b>")
                                .arg(name, item.value.toHtmlEscaped()));
    }

    // With the base text System and CC set to clang, this gives "Use System and", then "Set CC to
    // clang" on a new line. Without changes only "Use System" remains.
    if (text.isEmpty())
        text = tr("Use <b>%1</b>").arg(m_baseEnvironmentText);
    else
        text.prepend(tr("Use <b>%1</b> and").arg(m_baseEnvironmentText));
    m_detailsContainer->setSummaryText(text);
}

void EnvironmentWidget::linkActivated(const QString &name)
{
    // Expanded first, because the cell about to take the focus lies inside the container.
    m_detailsContainer->setState(Utils::DetailsWidget::Expanded);
    focusIndex(m_model->indexOfVariable(name));
}

void EnvironmentWidget::updateButtons()
{
    // dataChanged says which cells changed, not which one is current, so its arguments are dropped
    // and the current index is asked for.
    environmentCurrentIndexChanged(m_environmentView->currentIndex());
}

void EnvironmentWidget::editEnvironmentButtonClicked()
{
    m_environmentView->edit(m_environmentView->currentIndex());
}

void EnvironmentWidget::addEnvironmentButtonClicked()
{
    const QModelIndex index = m_model->addVariable();
    // Made current before the editor opens, so that the buttons already refer to the new variable.
    m_environmentView->setCurrentIndex(index);
    m_environmentView->edit(index);
}

void EnvironmentWidget::removeEnvironmentButtonClicked()
{
    m_model->resetVariable(m_model->variableName(m_environmentView->currentIndex()));
}

// Unsetting a variable that only a change brought in drops that change.
void EnvironmentWidget::unsetEnvironmentButtonClicked()
{
    // Read before the model is changed, since either call below may alter the rows.
    const QString name = m_model->variableName(m_environmentView->currentIndex());
    if (m_model->isInBaseEnvironment(name))
        m_model->unsetVariable(name);
    else
        m_model->resetVariable(name);
}

void EnvironmentWidget::batchEditEnvironmentButtonClicked()
{
    bool ok = false;
    const QList<Utils::EnvironmentItem> changes = EnvironmentItemsDialog::askForEnvironmentItems(
        this, m_model->userChanges(), &ok, m_osType);
    // Only ok tells a confirmed empty list, which clears the changes, from a dialog that was not
    // confirmed, which must leave them alone.
    if (ok)
        m_model->setUserChanges(changes);
}

void EnvironmentWidget::environmentCurrentIndexChanged(const QModelIndex &current)
{
    if (!current.isValid() || !current.model()) {
        m_editButton->setEnabled(false);
        m_resetButton->setEnabled(false);
        m_unsetButton->setEnabled(false);
        return;
    }
    m_editButton->setEnabled(true);
    const QString name = m_model->variableName(current);
    // Reset needs a base value to go back to. With PATH in the base and changed by the user, both
    // buttons are on; once PATH is unset, only Reset is. For a variable that exists through a
    // change alone, modified is false, so Reset is off and Unset is the button that drops it.
    const bool modified = m_model->isInBaseEnvironment(name) && m_model->hasChange(name);
    const bool unset = m_model->isUnset(name);
    m_resetButton->setEnabled(modified || unset);
    m_unsetButton->setEnabled(!unset);
}

void EnvironmentWidget::invalidateCurrentIndex()
{
    environmentCurrentIndexChanged(QModelIndex());
}

} // namespace ProjectExplorer
