#include "changeset.h"

#include "orbassert.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace Utils {

// Range A = (posA, lengthA) against range B; a B of no length is a point that
// collides only when it lies strictly inside A.
static bool overlaps(int posA, int lengthA, int posB, int lengthB)
{
    if (lengthB > 0) {
        return (posA < posB + lengthB && posA + lengthA >= posB + lengthB)
                || (posA <= posB && posA + lengthA > posB)
                || (posB < posA && posB + lengthB > posA + lengthA);
    }
    return posB > posA && posB < posA + lengthA;
}

// The ranges an operation occupies in the unchanged document; a point is a
// range of no length.
struct Occupied
{
    int count = 0;
    int pos[2] = {0, 0};
    int length[2] = {0, 0};
};

static Occupied occupiedBy(const ChangeSet::EditOp &op)
{
    switch (op.type) {
    case ChangeSet::EditOp::Replace:
    case ChangeSet::EditOp::Remove:
        return {1, {op.pos1, 0}, {op.length1, 0}};
    case ChangeSet::EditOp::Insert:
        return {1, {op.pos1, 0}, {0, 0}};
    case ChangeSet::EditOp::Move:
    case ChangeSet::EditOp::Copy:
        return {2, {op.pos1, op.pos2}, {op.length1, 0}};
    case ChangeSet::EditOp::Flip:
        return {2, {op.pos1, op.pos2}, {op.length1, op.length2}};
    case ChangeSet::EditOp::Unset:
        break;
    }
    return {};
}

// Every recorded operation, one by one; needed only for ranges given backwards.
bool ChangeSet::overlapsAnyRecorded(int pos, int length) const
{
    for (const EditOp &op : m_operationList) {
        const Occupied occupied = occupiedBy(op);
        for (int i = 0; i < occupied.count; ++i) {
            if (overlaps(pos, length, occupied.pos[i], occupied.length[i]))
                return true;
        }
    }
    return false;
}

// While nothing collided, the recorded ranges do not overlap, so the one
// starting last before the end of the given range is the only candidate.
bool ChangeSet::hasOverlap(int pos, int length) const
{
    if (length < 0)
        return overlapsAnyRecorded(pos, length);
    const int end = pos + length;
    if (length > 0) {
        const auto point = m_points.upper_bound(pos);
        if (point != m_points.end() && *point < end)
            return true;
    }
    auto range = m_ranges.lower_bound(length > 0 ? end : pos);
    if (range == m_ranges.begin())
        return false;
    --range;
    return range->second > pos;
}

bool ChangeSet::collides(const EditOp &op) const
{
    const Occupied occupied = occupiedBy(op);
    for (int i = 0; i < occupied.count; ++i) {
        if (hasOverlap(occupied.pos[i], occupied.length[i]))
            return true;
    }
    switch (op.type) {
    case EditOp::Move:
    case EditOp::Copy:
        return op.pos1 < op.pos2 && op.pos2 < op.pos1 + op.length1;
    case EditOp::Flip:
        return overlaps(op.pos1, op.length1, op.pos2, op.length2);
    default:
        return false;
    }
}

// After the first collision every call fails anyway, so nothing more is tested.
bool ChangeSet::record(const EditOp &op)
{
    if (!m_error && collides(op))
        m_error = true;
    if (!m_error) {
        const Occupied occupied = occupiedBy(op);
        for (int i = 0; i < occupied.count; ++i) {
            if (occupied.length[i] > 0)
                m_ranges.emplace(occupied.pos[i], occupied.pos[i] + occupied.length[i]);
            else
                m_points.insert(occupied.pos[i]);
        }
    }
    m_operationList.append(op);
    return !m_error;
}

bool ChangeSet::replace(const Range &range, const QString &replacement)
{
    return replace(range.start, range.end, replacement);
}

bool ChangeSet::remove(const Range &range)
{
    return remove(range.start, range.end);
}

bool ChangeSet::move(const Range &range, int to)
{
    return move(range.start, range.end, to);
}

bool ChangeSet::flip(const Range &range1, const Range &range2)
{
    return flip(range1.start, range1.end, range2.start, range2.end);
}

bool ChangeSet::copy(const Range &range, int to)
{
    return copy(range.start, range.end, to);
}

bool ChangeSet::replace(int start, int end, const QString &replacement)
{
    EditOp op(EditOp::Replace);
    op.pos1 = start;
    op.length1 = end - start;
    op.text = replacement;
    return record(op);
}

bool ChangeSet::remove(int start, int end)
{
    EditOp op(EditOp::Remove);
    op.pos1 = start;
    op.length1 = end - start;
    return record(op);
}

bool ChangeSet::move(int start, int end, int to)
{
    EditOp op(EditOp::Move);
    op.pos1 = start;
    op.length1 = end - start;
    op.pos2 = to;
    return record(op);
}

bool ChangeSet::flip(int start1, int end1, int start2, int end2)
{
    EditOp op(EditOp::Flip);
    op.pos1 = start1;
    op.length1 = end1 - start1;
    op.pos2 = start2;
    op.length2 = end2 - start2;
    return record(op);
}

bool ChangeSet::copy(int start, int end, int to)
{
    EditOp op(EditOp::Copy);
    op.pos1 = start;
    op.length1 = end - start;
    op.pos2 = to;
    return record(op);
}

bool ChangeSet::insert(int pos, const QString &text)
{
    // Nothing sensible can be inserted before the document's start.
    ORB_ASSERT(pos >= 0, m_error = true; return false);
    EditOp op(EditOp::Insert);
    op.pos1 = pos;
    op.text = text;
    return record(op);
}

bool ChangeSet::isEmpty() const
{
    return m_operationList.isEmpty();
}

QList<ChangeSet::EditOp> ChangeSet::operationList() const
{
    return m_operationList;
}

void ChangeSet::clear()
{
    m_operationList.clear();
    m_ranges.clear();
    m_points.clear();
    m_cursor = nullptr;
    m_error = false;
}

namespace {

struct Replacement
{
    int pos;
    int length;
    QString text;
};

// How a waiting edit at c moves when an edit at r replacing length characters
// by textLength characters is carried out: one at the same place moves behind
// the new text, one after it shifts by the change in length.
int fixedUpPosition(int c, int r, int length, int textLength)
{
    if (c < r)
        return c;
    if (c == r)
        return c + textLength;
    return c + textLength - length;
}

// The positions at which the edits are carried out, one after the other.
QVector<int> executionPositionsByScanning(const QVector<Replacement> &replacements)
{
    QVector<int> positions;
    positions.reserve(replacements.size());
    for (const Replacement &r : replacements)
        positions.append(r.pos);
    for (int i = 0; i < positions.size(); ++i) {
        const Replacement &done = replacements.at(i);
        for (int j = i + 1; j < positions.size(); ++j) {
            positions[j] = fixedUpPosition(positions.at(j), positions.at(i), done.length,
                                           done.text.size());
        }
    }
    return positions;
}

// Edits that touch at most at their ends keep the order of all positions
// through every fix-up, which lets the fix-ups be added up over suffixes of
// the edits sorted by position instead of being applied one by one.
bool keepsOrder(const QVector<Replacement> &replacements, const QVector<int> &byPosition,
                int documentLength)
{
    int rangesEnd = 0;
    for (int index : byPosition) {
        const Replacement &r = replacements.at(index);
        if (r.pos < 0 || r.length < 0 || r.pos + r.length > documentLength || r.pos < rangesEnd)
            return false;
        rangesEnd = std::max(rangesEnd, r.pos + r.length);
    }
    return true;
}

// Suffix additions and point queries in logarithmic time.
class ShiftTree
{
public:
    explicit ShiftTree(int size) : m_sums(size + 1, 0) {}

    void addFrom(int index, qint64 delta)
    {
        for (int i = index + 1; i < m_sums.size(); i += i & -i)
            m_sums[i] += delta;
    }

    qint64 shiftAt(int index) const
    {
        qint64 sum = 0;
        for (int i = index + 1; i > 0; i -= i & -i)
            sum += m_sums.at(i);
        return sum;
    }

private:
    QVector<qint64> m_sums;
};

QVector<int> executionPositionsBySums(const QVector<Replacement> &replacements,
                                      const QVector<int> &byPosition)
{
    const int count = replacements.size();
    QVector<int> rank(count);
    for (int i = 0; i < count; ++i)
        rank[byPosition.at(i)] = i;
    ShiftTree shifts(count);
    const auto valueAt = [&](int sortedIndex) {
        return replacements.at(byPosition.at(sortedIndex)).pos + shifts.shiftAt(sortedIndex);
    };
    // The edits at the same position as the one carried out lie next to it.
    const auto firstReaching = [&](int from, qint64 value, bool inclusive) {
        const auto reaches = [&](int i) {
            return inclusive ? valueAt(i) >= value : valueAt(i) > value;
        };
        int low = from;
        int high = from;
        int step = 1;
        while (low > 0 && reaches(low - 1)) {
            high = low;
            low = std::max(0, low - step);
            step *= 2;
        }
        while (high < count && !reaches(high)) {
            low = high + 1;
            high = std::min(count, high + step);
            step *= 2;
        }
        // Now the first reaching index lies in [low, high].
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (reaches(mid))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };

    QVector<int> positions(count);
    for (int i = 0; i < count; ++i) {
        const Replacement &r = replacements.at(i);
        const int sortedIndex = rank.at(i);
        const qint64 position = valueAt(sortedIndex);
        positions[i] = int(position);
        const int firstSame = firstReaching(sortedIndex, position, true);
        const int firstAfter = firstReaching(sortedIndex, position, false);
        shifts.addFrom(firstSame, r.text.size());
        shifts.addFrom(firstAfter, -qint64(r.length));
    }
    return positions;
}

QVector<int> executionPositions(const QVector<Replacement> &replacements, int documentLength)
{
    QVector<int> byPosition(replacements.size());
    std::iota(byPosition.begin(), byPosition.end(), 0);
    std::stable_sort(byPosition.begin(), byPosition.end(), [&](int a, int b) {
        const Replacement &ra = replacements.at(a);
        const Replacement &rb = replacements.at(b);
        return ra.pos < rb.pos || (ra.pos == rb.pos && ra.length < rb.length);
    });
    if (keepsOrder(replacements, byPosition, documentLength))
        return executionPositionsBySums(replacements, byPosition);
    return executionPositionsByScanning(replacements);
}

int documentLength(const QTextCursor *cursor)
{
    return cursor->document()->characterCount() - 1;
}

// Colliding edits can be fixed up to places outside the document; they are
// carried out at its nearest end rather than wherever the cursor was.
void select(QTextCursor *cursor, int pos, int length)
{
    const int last = documentLength(cursor);
    cursor->setPosition(qBound(0, pos, last));
    cursor->setPosition(qBound(0, pos + length, last), QTextCursor::KeepAnchor);
}

QString textAt(QTextCursor *cursor, int pos, int length)
{
    select(cursor, pos, length);
    return cursor->selectedText();
}

} // namespace

void ChangeSet::apply(QTextCursor *textCursor)
{
    ORB_ASSERT(textCursor, return);
    m_cursor = textCursor;

    QVector<Replacement> replacements;
    replacements.reserve(m_operationList.size());
    for (const EditOp &op : qAsConst(m_operationList)) {
        switch (op.type) {
        case EditOp::Replace:
            replacements.append({op.pos1, op.length1, op.text});
            break;
        case EditOp::Move:
            replacements.append({op.pos1, op.length1, QString()});
            replacements.append({op.pos2, 0, textAt(m_cursor, op.pos1, op.length1)});
            break;
        case EditOp::Insert:
            replacements.append({op.pos1, 0, op.text});
            break;
        case EditOp::Remove:
            replacements.append({op.pos1, op.length1, QString()});
            break;
        case EditOp::Flip: {
            const QString text1 = textAt(m_cursor, op.pos1, op.length1);
            const QString text2 = textAt(m_cursor, op.pos2, op.length2);
            replacements.append({op.pos1, op.length1, text2});
            replacements.append({op.pos2, op.length2, text1});
            break;
        }
        case EditOp::Copy:
            replacements.append({op.pos2, 0, textAt(m_cursor, op.pos1, op.length1)});
            break;
        case EditOp::Unset:
            break;
        }
    }
    m_operationList.clear();
    m_ranges.clear();
    m_points.clear();

    const QVector<int> positions = executionPositions(replacements, documentLength(m_cursor));
    m_cursor->beginEditBlock();
    for (int i = 0; i < replacements.size(); ++i) {
        const Replacement &r = replacements.at(i);
        select(m_cursor, positions.at(i), r.length);
        if (r.text.isEmpty())
            m_cursor->removeSelectedText();
        else
            m_cursor->insertText(r.text);
    }
    m_cursor->endEditBlock();
    m_cursor = nullptr;
}

} // namespace Utils
