/*
 * Lets the user pick one of several titled links from a list that a filter field narrows. The
 * constructor fills a source model and m_links side by side, and a filter proxy stands between
 * that model and the list view. Display takes the current row, activating a row takes that one;
 * both store its proxy index and accept the dialog. link() maps the stored index back to a source
 * row, so it has to be asked before the filter changes again.
 */
#include "topicchooser.h"

#include <utils/fancylineedit.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSizeGrip>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

TopicChooser::TopicChooser(QWidget *parent, const QString &keyword,
                           const QMap<QString, QUrl> &links)
    : QDialog(parent)
    , m_filterModel(new QSortFilterProxyModel(this))
{
    // Has to come first: everything below uses the widgets it creates.
    setupUi();

    setFocusProxy(m_lineEdit);
    m_lineEdit->setFiltering(true);
    m_lineEdit->installEventFilter(this);
    m_lineEdit->setPlaceholderText(tr("Filter"));
    // The keyword comes from a help file.
    m_label->setText(tr("Choose a topic for <b>%1</b>:").arg(keyword.toHtmlEscaped()));

    auto model = new QStandardItemModel(this);
    m_filterModel->setSourceModel(model);
    m_filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);

    // Source row and position in m_links must stay the same number, since link() looks the URL up
    // by row. Equal titles get a row each, told apart by the tool tip.
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        m_links.append(it.value());
        auto item = new QStandardItem(it.key());
        item->setToolTip(it.value().toString());
        model->appendRow(item);
    }

    m_listWidget->setModel(m_filterModel);
    m_listWidget->setUniformItemSizes(true);
    m_listWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_filterModel->rowCount() != 0)
        m_listWidget->setCurrentIndex(m_filterModel->index(0, 0));

    connect(m_buttonDisplay, &QAbstractButton::clicked, this, &TopicChooser::acceptDialog);
    connect(m_buttonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_listWidget, &QAbstractItemView::activated, this, &TopicChooser::activated);
    connect(m_lineEdit, &Utils::FancyLineEdit::filterChanged, this, &TopicChooser::setFilter);
}

void TopicChooser::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TopicChooser"));
    resize(393, 218);
    setSizeGripEnabled(true);
    setWindowTitle(tr("Choose Topic"));

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_label = new QLabel(tr("&Topics"), this);
    m_label->setObjectName(QStringLiteral("label"));
    verticalLayout->addWidget(m_label);

    m_lineEdit = new Utils::FancyLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    verticalLayout->addWidget(m_lineEdit);

    m_listWidget = new QListView(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    verticalLayout->addWidget(m_listWidget);
    m_label->setBuddy(m_listWidget);

    auto buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("unnamed"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_buttonDisplay = new QPushButton(tr("&Display"), this);
    m_buttonDisplay->setObjectName(QStringLiteral("buttonDisplay"));
    m_buttonDisplay->setAutoDefault(true);
    m_buttonDisplay->setDefault(true);
    buttons->addWidget(m_buttonDisplay);

    m_buttonCancel = new QPushButton(tr("&Close"), this);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    m_buttonCancel->setAutoDefault(true);
    buttons->addWidget(m_buttonCancel);

    verticalLayout->addLayout(buttons);
}

QUrl TopicChooser::link() const
{
    // Still invalid after a cancel, or when the dialog was accepted with no row left in the list.
    if (!m_activedIndex.isValid())
        return QUrl();
    return m_links.value(m_filterModel->mapToSource(m_activedIndex).row());
}

void TopicChooser::acceptDialog()
{
    m_activedIndex = m_listWidget->currentIndex();
    accept();
}

void TopicChooser::setFilter(const QString &pattern)
{
    m_filterModel->setFilterFixedString(pattern);
    // A filter that matches nothing leaves no current row. Once rows come back the first one is
    // chosen, so that Display has something to accept.
    if (m_filterModel->rowCount() != 0 && !m_listWidget->currentIndex().isValid())
        m_listWidget->setCurrentIndex(m_filterModel->index(0, 0));
}

void TopicChooser::activated(const QModelIndex &index)
{
    m_activedIndex = index;
    accept();
}

bool TopicChooser::eventFilter(QObject *object, QEvent *event)
{
    // Moves the list selection from the filter field, so the user can type and choose without
    // changing focus.
    if (object == m_lineEdit && event->type() == QEvent::KeyPress) {
        int step = 0;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Down: step = 1; break;
        case Qt::Key_PageUp: step = -5; break;
        case Qt::Key_PageDown: step = 5; break;
        default: break;
        }
        if (step != 0) {
            const QModelIndex current = m_listWidget->currentIndex();
            // Clamped to the filtered rows: with 3 rows, Page Down on row 0 asks for row 5 and
            // gets row 2. With no rows the index comes out invalid and nothing is selected.
            const int row = qBound(0, current.row() + step, m_filterModel->rowCount() - 1);
            // Without a current row the step starts above the first one.
            const QModelIndex next = m_filterModel->index(row, qMax(0, current.column()),
                                                          current.parent());
            if (next.isValid())
                m_listWidget->setCurrentIndex(next);
            // Consumed even when the selection could not move, so the key does not reach the line
            // edit as well.
            return true;
        }
    } else if (object == m_lineEdit && event->type() == QEvent::FocusIn
               && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
        // Focus gained by keyboard or by code selects the old filter, so typing replaces it; a
        // mouse click keeps the caret where the user put it.
        m_lineEdit->selectAll();
        m_lineEdit->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::eventFilter(object, event);
}
