#pragma once

#include <core/id.h>

#include <utils/dropsupport.h>

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QDropEvent;
class QSplitter;
class QStackedLayout;
class QStackedWidget;
QT_END_NAMESPACE

namespace Core {

class EditorToolBar;
class IDocument;
class IEditor;
class InfoBarDisplay;

namespace Internal {

class RichTextView;

class SplitterOrView;

// A remembered place in a document; the guarded document goes null once the
// document is deleted, the file name still reopens it.
struct EditLocation
{
    QPointer<IDocument> document;
    QString fileName;
    Id id;
    QVariant state;
};

// One pane of the editing surface: editors stacked under the tool bar, the
// current one last in the recency list.
class EditorView : public QWidget
{
    Q_OBJECT

public:
    explicit EditorView(SplitterOrView *parentSplitterOrView, QWidget *parent = nullptr);
    ~EditorView() override;

    SplitterOrView *parentSplitterOrView() const;
    void setParentSplitterOrView(SplitterOrView *splitterOrView);
    EditorView *findNextView();

    int editorCount() const;
    void addEditor(IEditor *editor);
    void removeEditor(IEditor *editor);
    IEditor *currentEditor() const;
    void setCurrentEditor(IEditor *editor);
    bool hasEditor(IEditor *editor) const;
    QList<IEditor *> editors() const;
    IEditor *editorForDocument(const IDocument *document) const;

    void setCloseSplitEnabled(bool enable);
    void setCloseSplitIcon(const QIcon &icon);

    // A null state means the current editor's own saved state.
    void addCurrentPositionToNavigationHistory(const QByteArray &saveState = QByteArray());
    void updateCurrentPositionInNavigationHistory();
    void cutForwardNavigationHistory();
    void copyNavigationHistoryFrom(EditorView *other);
    QList<EditLocation> editorHistory() const { return m_editorHistory; }
    bool canGoBack() const { return m_currentNavigationHistoryPosition > 0; }
    bool canGoForward() const
    {
        return m_currentNavigationHistoryPosition < m_navigationHistory.size() - 1;
    }
    static void updateEditorHistory(IEditor *editor, QList<EditLocation> &history);

    // The drop filter; the source is passed in because an event carries one
    // only while a real drag runs.
    bool acceptsDrop(QDropEvent *event, QObject *source) const;

    // Seams for tests: what the view is built of.
    EditorToolBar *toolBar() const { return m_toolBar; }
    QStackedWidget *container() const { return m_container; }
    QList<EditLocation> navigationHistory() const { return m_navigationHistory; }
    int navigationHistoryPosition() const { return m_currentNavigationHistoryPosition; }

public slots:
    void goBackInNavigationHistory();
    void goForwardInNavigationHistory();

signals:
    void currentEditorChanged(Core::IEditor *editor);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *) override;
    void paintEvent(QPaintEvent *) override;

private slots:
    void closeCurrentEditor();
    void listSelectionActivated(int index);
    void splitHorizontally();
    void splitVertically();
    void splitNewWindow();
    void closeSplit();
    void openDroppedFiles(const QList<Utils::DropSupport::FileSpec> &files);

private:
    void closeOnceShownElsewhere(IDocument *document);
    void updateNavigatorActions();
    IEditor *openLocation(const EditLocation &location);
    void setCurrentPage(int index);

    SplitterOrView *m_parentSplitterOrView;
    EditorToolBar *m_toolBar;
    QStackedWidget *m_container;
    InfoBarDisplay *m_infoBarDisplay;
    QList<IEditor *> m_editors;
    QMap<QWidget *, IEditor *> m_widgetEditorMap;
    RichTextView *m_emptyViewLabel;
    QList<EditLocation> m_navigationHistory;
    QList<EditLocation> m_editorHistory;
    int m_currentNavigationHistoryPosition = 0;
};

// A node of an area's split tree: a leaf with one view or an inner node with a
// splitter of exactly two nodes.
class SplitterOrView : public QWidget
{
    Q_OBJECT

public:
    explicit SplitterOrView(IEditor *editor = nullptr);
    explicit SplitterOrView(EditorView *view);
    ~SplitterOrView() override;

    void split(Qt::Orientation orientation);
    void unsplit();

    bool isSplitter() const { return m_splitter; }

    QList<IEditor *> editors() const;
    bool hasEditors() const;
    EditorView *view() const { return m_view; }
    QSplitter *splitter() const { return m_splitter; }
    QSplitter *takeSplitter();
    EditorView *takeView();

    QByteArray saveState() const;
    void restoreState(const QByteArray &state);

    EditorView *findFirstView();
    SplitterOrView *findParentSplitter() const;

    QSize minimumSizeHint() const override;

    void unsplitAll();

signals:
    void splitStateChanged();

private:
    QStackedLayout *m_layout = nullptr;
    EditorView *m_view = nullptr;
    QSplitter *m_splitter = nullptr;
};

} // namespace Internal
} // namespace Core
