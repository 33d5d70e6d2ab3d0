#pragma once

#include <QList>
#include <QSharedPointer>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace TextEditor::Internal {

// What the editors copied and cut, shared by all of them: at most ten
// entries, newest first. Circular paste walks it with next().
class CircularClipboard
{
public:
    static CircularClipboard *instance();

    // Takes ownership.
    void collect(const QMimeData *mimeData);
    // The same data or text moves to the front instead of being kept twice.
    void collect(const QSharedPointer<const QMimeData> &mimeData);
    // The entry after the one handed out last, wrapping; null when empty.
    QSharedPointer<const QMimeData> next();
    // Makes next() start again at the newest entry.
    void toLastCollect();
    int size() const;

private:
    CircularClipboard();
    Q_DISABLE_COPY(CircularClipboard)

    int m_current = -1;
    QList<QSharedPointer<const QMimeData>> m_items;
};

} // namespace TextEditor::Internal
