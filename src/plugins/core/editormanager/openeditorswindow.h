#pragma once

#include "editorview.h"

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QTreeWidget>

QT_BEGIN_NAMESPACE
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Core {

class IDocument;

namespace Internal {

// Sized to its rows, so that the popup can shrink around a short list.
class OpenEditorsTreeWidget : public QTreeWidget
{
public:
    explicit OpenEditorsTreeWidget(QWidget *parent = nullptr) : QTreeWidget(parent) {}
    QSize sizeHint() const override;
};

// The Ctrl+Tab popup: documents most recently used first, those of the
// current view, then of the other views, then the restored ones. Releasing the
// modifier opens the selected row.
class OpenEditorsWindow : public QFrame
{
    Q_OBJECT

public:
    explicit OpenEditorsWindow(QWidget *parent = nullptr);

    void setEditors(const QList<EditLocation> &globalHistory, EditorView *view);
    void moveSelectionUp();
    void moveSelectionDown();

    bool eventFilter(QObject *src, QEvent *e) override;
    void setVisible(bool visible) override;
    QSize sizeHint() const override;

    // Seam for tests.
    QTreeWidget *editorList() const { return m_editorList; }

public slots:
    void selectAndHide();

protected:
    void focusInEvent(QFocusEvent *) override;

private slots:
    void editorClicked(QTreeWidgetItem *item);
    void selectEditor(QTreeWidgetItem *item);

private:
    void addHistoryItems(const QList<EditLocation> &history, EditorView *view,
                         QSet<const IDocument *> &documentsDone);
    void addRestoredItems();
    void selectUpDown(bool up);

    const QIcon m_emptyIcon;
    OpenEditorsTreeWidget *m_editorList;
};

} // namespace Internal
} // namespace Core
