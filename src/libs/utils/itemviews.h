#pragma once

#include "utils_global.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace Utils {

// An item view that activates its current row on Return and Enter without
// modifiers, unless an editor is open. Other keys go to FallbackT's handler.
template <class BaseT, class FallbackT = BaseT>
class View : public BaseT
{
public:
    explicit View(QWidget *parent = nullptr) : BaseT(parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex current = BaseT::currentIndex();
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                && event->modifiers() == Qt::NoModifier
                && current.isValid()
                && BaseT::state() != QAbstractItemView::EditingState) {
            emit BaseT::activated(current);
            return;
        }
        FallbackT::keyPressEvent(event);
    }
};

class ORBELIN_UTILS_EXPORT TreeView : public View<QTreeView>
{
    Q_OBJECT

public:
    explicit TreeView(QWidget *parent = nullptr) : View<QTreeView>(parent) {}
};

class ORBELIN_UTILS_EXPORT ListView : public View<QListView, QAbstractItemView>
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr) : View<QListView, QAbstractItemView>(parent) {}
};

class ORBELIN_UTILS_EXPORT ListWidget : public View<QListWidget, QAbstractItemView>
{
    Q_OBJECT

public:
    explicit ListWidget(QWidget *parent = nullptr) : View<QListWidget, QAbstractItemView>(parent) {}
};

// The trees of the navigation side bar: one column that is at least as wide
// as the view and grows with its contents instead of eliding them.
class ORBELIN_UTILS_EXPORT NavigationTreeView : public TreeView
{
    Q_OBJECT

public:
    explicit NavigationTreeView(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// The tree shown as popup of a TreeViewComboBox.
class ORBELIN_UTILS_EXPORT TreeViewComboBoxView : public QTreeView
{
    Q_OBJECT

public:
    explicit TreeViewComboBoxView(QWidget *parent = nullptr);
};

// A combo box whose popup is a tree, so that items at any depth can be chosen.
class ORBELIN_UTILS_EXPORT TreeViewComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TreeViewComboBox(QWidget *parent = nullptr);

    using QComboBox::setCurrentIndex;
    void setCurrentIndex(const QModelIndex &index);
    // Expands every node of the popup's tree before the tree is next used
    // (the popup, the keys and the wheel, which move through it as shown):
    // a big model's full expansion costs its whole layout.
    void expandAllBeforeUse();

    bool eventFilter(QObject *object, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    QModelIndex indexAbove(QModelIndex index) const;
    QModelIndex indexBelow(QModelIndex index) const;
    QModelIndex lastVisibleIndex(const QModelIndex &index) const;
    bool isSelectable(const QModelIndex &index) const;

    void expandIfPending();

    TreeViewComboBoxView *m_view;
    bool m_skipNextHide = false;
    bool m_expandPending = false;
};

// Paints after an item's text a second text, from another role, in the
// disabled colour.
class ORBELIN_UTILS_EXPORT AnnotatedItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AnnotatedItemDelegate(QObject *parent = nullptr);

    void setAnnotationRole(int role) { m_annotationRole = role; }
    int annotationRole() const { return m_annotationRole; }

    void setDelimiter(const QString &delimiter) { m_delimiter = delimiter; }
    const QString &delimiter() const { return m_delimiter; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_annotationRole = Qt::UserRole + 1;
    QString m_delimiter;
};

} // namespace Utils
