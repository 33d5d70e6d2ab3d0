#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QTextCursor>
#include <QVector>

QT_BEGIN_NAMESPACE
class QBrush;
class QPainter;
class QPainterPath;
class QPlainTextEdit;
class QRect;
class QRectF;
class QWidget;
QT_END_NAMESPACE

namespace TextEditor {
class NameMangler;
} // namespace TextEditor

namespace TextEditor::Internal {

// One outlined range; its ends are cursors, so it follows the edits.
struct OverlaySelection
{
    QTextCursor begin;
    QTextCursor end;
    QColor foreground;
    QColor background; // invalid: no fill
    int fixedLength = -1; // not painted while the length differs from this
    bool dropShadow = false;
};

// Rounded, outlined shapes over the text of an editor, apart from the
// document's formats and the real selection. The snippet overlay is also the
// model of the placeholders: it links equal texts and applies the manglers.
class TextEditorOverlay : public QObject
{
    Q_OBJECT

public:
    enum OverlaySelectionFlags : uint {
        FixedLength = 1,
        DropShadow = 2,
        ExpandAtStart = 4
    };

    explicit TextEditorOverlay(QPlainTextEdit *editor);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    void setAlphaEnabled(bool enabled) { m_alphaEnabled = enabled; }
    int dropShadowWidth() const { return m_dropShadowWidth; }

    bool isEmpty() const { return m_selections.isEmpty(); }
    const QList<OverlaySelection> &selections() const { return m_selections; }
    void clear();

    void addOverlaySelection(int begin, int end, const QColor &foreground,
                             const QColor &background, uint flags = 0);
    void addOverlaySelection(const QTextCursor &cursor, const QColor &foreground,
                             const QColor &background, uint flags = 0);

    void paint(QPainter *painter, const QRect &clip);
    void fill(QPainter *painter, const QColor &color, const QRect &clip);

    int indexOfSelectionAt(const QTextCursor &cursor) const;
    bool containsCursor(const QTextCursor &cursor) const;
    bool firstSelectionMoved() const;
    QTextCursor cursorForSelection(int index) const;
    QString selectionText(int index) const;

    void groupEquivalentSelections();
    void syncEquivalentSelections(const QTextCursor &cursor);

    // Entry i belongs to selection i; null entries have no mangler. Not owned.
    void setNameManglers(const QList<const NameMangler *> &manglers);
    void applyNameManglers();

private:
    QVector<int> paintOrder() const;
    QPainterPath createSelectionPath(const QTextCursor &begin, const QTextCursor &end,
                                     const QRect &clip) const;
    QBrush fillBrush(const OverlaySelection &selection, const QRectF &bounds) const;
    void paintSelection(QPainter *painter, const OverlaySelection &selection);
    void fillSelection(QPainter *painter, const OverlaySelection &selection,
                       const QColor &color);
    void replaceSelectionText(int index, const QString &text);
    void update();

    bool m_visible = false;
    bool m_alphaEnabled = true;
    int m_borderWidth = 1;
    int m_dropShadowWidth = 2;
    int m_firstSelectionOriginalBegin = -1;
    QPlainTextEdit *m_editor;
    QWidget *m_viewport;
    QList<OverlaySelection> m_selections;
    QVector<QList<int>> m_equivalentSelections;
    QList<const NameMangler *> m_manglers;
};

} // namespace TextEditor::Internal
