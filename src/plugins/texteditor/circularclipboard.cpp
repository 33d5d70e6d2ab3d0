/*
 * Keeps a short history of copied data behind one shared instance, with a cursor that steps
 * through it. Collecting changes the list but not the cursor, so a caller that wants to restart at
 * the newest entry calls toLastCollect() as well.
 */
#include "circularclipboard.h"

#include <utils/orbassert.h>

#include <QMimeData>

namespace TextEditor::Internal {

namespace {

const int maxItems = 10;

} // namespace

CircularClipboard::CircularClipboard() = default;

CircularClipboard *CircularClipboard::instance()
{
    static CircularClipboard clipboard;
    return &clipboard;
}

void CircularClipboard::collect(const QMimeData *mimeData)
{
    collect(QSharedPointer<const QMimeData>(mimeData));
}

void CircularClipboard::collect(const QSharedPointer<const QMimeData> &mimeData)
{
    ORB_ASSERT(mimeData, return);
    const QString text = mimeData->text();
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (*it == mimeData || (*it)->text() == text) {
            m_items.erase(it);
            break;
        }
    }
    // Checked after a duplicate is gone, so collecting an entry again when ten are held pushes no
    // other one out.
    if (m_items.size() >= maxItems)
        m_items.removeLast();
    m_items.prepend(mimeData);
}

QSharedPointer<const QMimeData> CircularClipboard::next()
{
    if (m_items.isEmpty())
        return {};
    // From -1 the first step gives index 0; with three entries, index 2 steps to 3 and wraps to 0.
    if (++m_current >= m_items.size())
        m_current = 0;
    return m_items.at(m_current);
}

void CircularClipboard::toLastCollect()
{
    m_current = -1;
}

int CircularClipboard::size() const
{
    return m_items.size();
}

} // namespace TextEditor::Internal
