#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QRect>
#include <QTextCursor>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QPainter;
class QPoint;
QT_END_NAMESPACE

namespace TextEditor {

class TextEditorWidget;

// A clickable icon drawn right after a place in the text; the data is the
// creating language editor's, recognised again when the marker is clicked.
struct RefactorMarker
{
    bool isNull() const { return cursor.isNull(); }

    QTextCursor cursor;
    QString tooltip;
    QIcon icon; // null: the overlay's default icon
    mutable QRect rect; // where painting put it last, in viewport coordinates
    QVariant data;
};

using RefactorMarkers = QList<RefactorMarker>;

// The refactor markers of one editor widget. Painting places the markers, so
// a marker is found under the mouse only where it was painted last.
class RefactorOverlay : public QObject
{
    Q_OBJECT

public:
    explicit RefactorOverlay(TextEditorWidget *editor);

    RefactorMarkers markers() const { return m_markers; }
    // Repainting is the caller's.
    void setMarkers(const RefactorMarkers &markers) { m_markers = markers; }
    bool isEmpty() const { return m_markers.isEmpty(); }

    // The first marker in list order painted over the viewport position.
    RefactorMarker markerAt(const QPoint &pos) const;

    void paint(QPainter *painter, const QRect &clip);

private:
    void paintMarker(const RefactorMarker &marker, QPainter *painter, const QRect &clip);

    RefactorMarkers m_markers;
    TextEditorWidget *m_editor;
    int m_maxWidth = 0;
    const QIcon m_icon;
};

} // namespace TextEditor
