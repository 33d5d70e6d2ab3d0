#pragma once

#include "utils_global.h"

#include <QList>
#include <QString>

#include <map>
#include <set>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace Utils {

// Text edits recorded against positions of one unchanged document and applied
// together in one undo step; colliding edits are flagged, not refused.
class ORBELIN_UTILS_EXPORT ChangeSet
{
public:
    struct EditOp {
        enum Type {
            Unset,
            Replace,
            Move,
            Insert,
            Remove,
            Flip,
            Copy
        };

        EditOp() = default;
        explicit EditOp(Type t) : type(t) {}

        Type type = Unset;
        int pos1 = 0;
        int pos2 = 0;
        int length1 = 0;
        int length2 = 0;
        QString text;
    };

    struct Range {
        Range() = default;
        Range(int start, int end) : start(start), end(end) {}

        int start = 0;
        int end = 0;
    };

    // Each returns false once any recorded edit collided with another.
    bool replace(const Range &range, const QString &replacement);
    bool remove(const Range &range);
    bool move(const Range &range, int to);
    bool flip(const Range &range1, const Range &range2);
    bool copy(const Range &range, int to);
    bool replace(int start, int end, const QString &replacement);
    bool remove(int start, int end);
    bool move(int start, int end, int to);
    bool flip(int start1, int end1, int start2, int end2);
    bool copy(int start, int end, int to);
    bool insert(int pos, const QString &text);

    bool isEmpty() const;
    QList<EditOp> operationList() const;
    void clear();

    // Consumes the recorded edits; the collision flag stays until clear().
    void apply(QTextCursor *textCursor);

private:
    bool overlapsAnyRecorded(int pos, int length) const;
    bool hasOverlap(int pos, int length) const;
    bool collides(const EditOp &op) const;
    bool record(const EditOp &op);

    QTextCursor *m_cursor = nullptr;
    QList<EditOp> m_operationList;
    bool m_error = false;
    // The recorded ranges by start, and the recorded points, while no edit
    // collided; they make each collision test logarithmic.
    std::map<int, int> m_ranges;
    std::set<int> m_points;
};

} // namespace Utils
