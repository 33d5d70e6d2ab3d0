/*
 * Keeps completion items in two lists: the loaded list, which owns them, and the current list,
 * which holds those that passed the last filter, in display order. A caller resets, filters by the
 * typed prefix and then sorts; filtering starts from the loaded list, so the prefix may shrink as
 * well as grow, and sorting reorders what is left. Indexes passed to the accessors refer to the
 * current list and hold until it changes.
 */
#include "genericproposalmodel.h"

#include "assistproposalitem.h"

#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>

#include <QSet>
#include <QVector>

#include <algorithm>
#include <vector>

namespace TextEditor {

namespace {

// Exclusive: 999 current items are sorted, 1000 are not.
const int SortLimit = 1000;
const int PrefixExpansionLimit = 100;

CompletionSettings::CaseSensitivity caseSensitivity()
{
    return TextEditorSettings::completionSettings().caseSensitivity;
}

// '_' goes after every other character, so that "ab" sorts before "a_b".
bool characterLessThan(QChar left, QChar right)
{
    // Testing the left side first makes '_' against '_' false, so a character is never less than
    // itself, as std::stable_sort requires of its comparison.
    if (left == QLatin1Char('_'))
        return false;
    if (right == QLatin1Char('_'))
        return true;
    return left.unicode() < right.unicode();
}

// Numbers compare by value, so that "item9" sorts before "item10". Works on
// raw characters: sorting calls it hundreds of thousands of times.
bool naturalLessThan(const QChar *left, int leftLength, const QChar *right, int rightLength)
{
    const int common = qMin(leftLength, rightLength);
    int i = 0;
    while (i < common && left[i] == right[i])
        ++i;
    if (i == common)
        return leftLength == common && rightLength != common;
    if (!left[i].isDigit() || !right[i].isDigit())
        return characterLessThan(left[i], right[i]);
    // Digits that differ: the longer number is bigger, else the first digit that differed decides.
    const bool smaller = characterLessThan(left[i], right[i]);
    // With "item9" and "item10", i stops at 4, where '9' against '1' gives smaller = false. The
    // loop then ends at once because common is 5; the right text still has the digit '0' there, so
    // its number is longer and the result is true. For "a12" and "a13" no digits are left over and
    // smaller decides.
    for (++i; i < common; ++i) {
        if (left[i] != right[i] && (!left[i].isDigit() || !right[i].isDigit()))
            break;
    }
    if (i < leftLength && left[i].isDigit())
        return false;
    if (i < rightLength && right[i].isDigit())
        return true;
    return smaller;
}

bool naturalLessThan(const QString &left, const QString &right)
{
    return naturalLessThan(left.constData(), left.size(), right.constData(), right.size());
}

bool isHumpCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

bool isAsciiLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Matches a text's start against the typed prefix. Each prefix character
// after the first may follow a camel-case hump ("[a-z0-9_]*" before an
// upper-case letter) or a word ending in '_' ("(?:[a-zA-Z0-9]*_)?" before any
// other character); without case sensitivity both forms of the character are
// tried, each after its own kind of skip. This is the anchored regular
// expression of those pieces, walked as the set of text positions reachable
// after each prefix character, which is many times faster per keystroke.
class PrefixMatcher
{
public:
    // Turns each prefix character into one or two alternatives. The first character gets no skip,
    // which ties the match to the start of the text. Case-sensitive "gB" becomes 'g' in place,
    // then 'B' after a hump; with CaseInsensitive the second step also tries 'b' after a word.
    PrefixMatcher(const QString &prefix, CompletionSettings::CaseSensitivity cs)
    {
        bool first = true;
        for (const QChar c : prefix) {
            Step step;
            if (cs == CompletionSettings::CaseInsensitive
                    || (cs == CompletionSettings::FirstLetterCaseSensitive && !first)) {
                step.alternatives[0] = {first ? None : Hump, c.toUpper()};
                step.alternatives[1] = {first ? None : Word, c.toLower()};
                step.count = 2;
            } else {
                step.alternatives[0] = {first ? None : (c.isUpper() ? Hump : Word), c};
                step.count = 1;
            }
            m_steps.append(step);
            first = false;
        }
    }

    bool matches(const QString &text)
    {
        const int length = text.length();
        const QChar *t = text.constData();
        // One entry more than the text has characters, as the position after the last one can be
        // reached too.
        if (m_reachedInStep.size() < size_t(length) + 1) {
            m_reachedInStep.resize(length + 1, 0);
            m_humpEnd.resize(length + 1);
            m_wordEnd.resize(length + 1);
        }
        // A new number makes the run ends cached for earlier texts stale. The first text gets 1,
        // so the 0 of a fresh entry is never taken for a hit.
        ++m_textNumber;
        m_current.clear();
        m_current.push_back(0);
        for (const Step &step : qAsConst(m_steps)) {
            // Counts on across texts too: a restart would let stamps from the previous text pass
            // as already reached and drop valid positions.
            ++m_stepNumber;
            m_next.clear();
            for (const int position : m_current) {
                for (int a = 0; a < step.count; ++a)
                    advance(t, length, position, step.alternatives[a]);
            }
            if (m_next.empty())
                return false;
            m_current.swap(m_next);
        }
        return true;
    }

private:
    enum Skip { None, Hump, Word };
    struct Alternative
    {
        Skip skip = None;
        QChar character;
    };
    struct Step
    {
        Alternative alternatives[2];
        int count = 0;
    };

    void reach(int position)
    {
        if (m_reachedInStep[position] == m_stepNumber)
            return;
        m_reachedInStep[position] = m_stepNumber;
        m_next.push_back(position);
    }

    struct RunEnd
    {
        quint64 textNumber = 0;
        int end = 0;
    };

    // The first position at or after the given one outside a run of
    // characters; all positions of a run share it, so each character of a
    // text is looked at once.
    int runEnd(std::vector<RunEnd> &cache, bool (*inRun)(QChar), const QChar *t, int length,
               int position) const
    {
        if (cache[position].textNumber == m_textNumber)
            return cache[position].end;
        int end = position;
        while (end < length && inRun(t[end]))
            ++end;
        // The position that ends the run is outside it and ends where it is.
        for (int i = position; i <= end; ++i)
            cache[i] = {m_textNumber, end};
        return end;
    }

    void advance(const QChar *t, int length, int position, const Alternative &alternative)
    {
        const QChar c = alternative.character;
        // The word skip is optional, so its character is also tried right here; the hump skip
        // covers this spot itself, since its run may be empty.
        if (alternative.skip != Hump && position < length && t[position] == c)
            reach(position + 1);
        if (alternative.skip == Hump) {
            const int end = runEnd(m_humpEnd, isHumpCharacter, t, length, position);
            // Inside the run only a hump character itself can be the one sought.
            if (isHumpCharacter(c)) {
                // toUpper leaves digits and '_' unchanged, so a hump step can seek a character
                // that its own run contains. Each occurrence is a possible end of the skip:
                // without case sensitivity, "a1" matches "abc1" by passing over "bc".
                for (int i = position; i < end; ++i) {
                    if (t[i] == c)
                        reach(i + 1);
                }
            }
            if (end < length && t[end] == c)
                reach(end + 1);
        } else if (alternative.skip == Word) {
            const int end = runEnd(m_wordEnd, isAsciiLetterOrDigit, t, length, position);
            // "gb" matches "get_bar": from position 1 the run ends at 3, where '_' stands, and 'b'
            // follows at 4, so 5 is reached. One '_' is passed per character, so "gb" does not
            // match "get_foo_bar".
            if (end + 1 < length && t[end] == QLatin1Char('_') && t[end + 1] == c)
                reach(end + 2);
        }
    }

    QVector<Step> m_steps;
    // Stamped with the step that reached a position, so nothing is cleared per step.
    std::vector<quint64> m_reachedInStep;
    quint64 m_stepNumber = 0;
    std::vector<RunEnd> m_humpEnd;
    std::vector<RunEnd> m_wordEnd;
    quint64 m_textNumber = 0;
    std::vector<int> m_current;
    std::vector<int> m_next;
};

// The same characters as text.toLower(), without a string per item for
// the common all-ASCII text.
void appendLowerCase(const QString &text, std::vector<QChar> *buffer)
{
    const size_t start = buffer->size();
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x80) {
            // Lower-casing beyond ASCII can change the length and has to see the whole text, so
            // the characters added so far are dropped and the entire text is converted.
            buffer->resize(start);
            const QString lower = text.toLower();
            buffer->insert(buffer->end(), lower.cbegin(), lower.cend());
            return;
        }
        buffer->push_back(QChar(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
    }
}

// "foo()" becomes "foo", and a text of punctuation alone becomes empty. Half of a surrogate pair
// cannot be classified by itself, so it counts as text and stops the cut.
QString withoutTrailingPunctuation(QString text)
{
    int length = text.length();
    while (length > 0) {
        const QChar c = text.at(length - 1);
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c.isSurrogate())
            break;
        --length;
    }
    text.truncate(length);
    return text;
}

} // namespace

GenericProposalModel::GenericProposalModel() = default;

GenericProposalModel::~GenericProposalModel()
{
    // m_currentItems holds pointers to these same items, so deleting through both lists would free
    // them twice.
    qDeleteAll(m_loadedItems);
}

void GenericProposalModel::reset()
{
    m_currentItems = m_loadedItems;
}

int GenericProposalModel::size() const
{
    return m_currentItems.size();
}

QString GenericProposalModel::text(int index) const
{
    return m_currentItems.at(index)->text();
}

QIcon GenericProposalModel::icon(int index) const
{
    return m_currentItems.at(index)->icon();
}

QString GenericProposalModel::detail(int index) const
{
    return m_currentItems.at(index)->detail();
}

int GenericProposalModel::persistentId(int index) const
{
    return m_idByText.value(m_currentItems.at(index)->text(), 0);
}

void GenericProposalModel::removeDuplicates()
{
    QHash<QString, QVariant> dataByText;
    QSet<const AssistProposalItem *> removed;
    for (auto it = m_loadedItems.begin(); it != m_loadedItems.end(); ) {
        AssistProposalItem *item = *it;
        const auto found = dataByText.constFind(item->text());
        if (found != dataByText.cend() && found.value() == item->data()) {
            removed.insert(item);
            delete item;
            it = m_loadedItems.erase(it);
        } else {
            dataByText.insert(item->text(), item->data());
            ++it;
        }
    }
    if (removed.isEmpty())
        return;
    // The deleted items may still stand in the current list. Their pointers are compared by
    // address alone here and not followed.
    m_currentItems.erase(std::remove_if(m_currentItems.begin(), m_currentItems.end(),
                                        [&removed](const AssistProposalItem *item) {
                                            return removed.contains(item);
                                        }),
                         m_currentItems.end());
}

// Picks from all loaded items, whatever the last filter left. An empty prefix leaves the current
// list untouched, so a caller that goes back to no prefix has to call reset first, as
// updateAndCheck in the widget does.
void GenericProposalModel::filter(const QString &prefix)
{
    if (prefix.isEmpty())
        return;

    PrefixMatcher matcher(prefix, caseSensitivity());
    m_currentItems.clear();
    for (AssistProposalItem *item : qAsConst(m_loadedItems)) {
        if (matcher.matches(item->text()))
            m_currentItems.append(item);
    }
}

// Counts the current items, so a list too long at first can become sortable once filter has
// narrowed it.
bool GenericProposalModel::isSortable(const QString &prefix) const
{
    Q_UNUSED(prefix)
    return m_currentItems.size() < SortLimit;
}

void GenericProposalModel::sort(const QString &prefix)
{
    // Everything a comparison needs, computed once per item: the lower-case
    // texts in one buffer, the prefix tests folded into a rank.
    struct Key
    {
        // An offset and not a pointer, because lowerTexts may move while it is being filled.
        int lowerStart;
        int lowerLength;
        int rank;
        int order;
        AssistProposalItem *item;
    };
    const QString lowerPrefix = prefix.toLower();
    QVector<Key> keys;
    keys.reserve(m_currentItems.size());
    std::vector<QChar> lowerTexts;
    lowerTexts.reserve(size_t(m_currentItems.size()) * 16);
    for (AssistProposalItem *item : qAsConst(m_currentItems)) {
        const QString text = item->text();
        const int start = int(lowerTexts.size());
        appendLowerCase(text, &lowerTexts);
        const int length = int(lowerTexts.size()) - start;
        // An empty text keeps the null and empty distinctions of QString::startsWith.
        const bool startsWithLowerPrefix = text.isEmpty()
                ? text.toLower().startsWith(lowerPrefix)
                : length >= lowerPrefix.size()
                      && std::equal(lowerPrefix.cbegin(), lowerPrefix.cend(),
                                    lowerTexts.cbegin() + start);
        // For the prefix "Fo", "Foo" gets 0, "foo" 1 and "FileOpen", where its humps match, 3.
        // Lower ranks come first, so direct continuations of the typed text stand above hump
        // matches.
        const int rank = (startsWithLowerPrefix ? 0 : 2) + (text.startsWith(prefix) ? 0 : 1);
        keys.append({start, length, rank, item->order(), item});
    }

    const QChar *lower = lowerTexts.data();
    // Rank decides first, then the higher order, then the lower-case text by natural order. Texts
    // that differ just in case fall back to their original spelling, where "Foo" precedes "foo";
    // whatever still ties keeps its place, as the sort is stable.
    std::stable_sort(keys.begin(), keys.end(), [lower](const Key &a, const Key &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.order != b.order)
            return a.order > b.order;
        const QChar *aLower = lower + a.lowerStart;
        const QChar *bLower = lower + b.lowerStart;
        if (a.lowerLength == b.lowerLength && std::equal(aLower, aLower + a.lowerLength, bLower))
            return naturalLessThan(a.item->text(), b.item->text());
        return naturalLessThan(aLower, a.lowerLength, bLower, b.lowerLength);
    });

    for (int i = 0; i < keys.size(); ++i)
        m_currentItems[i] = keys.at(i).item;
}

bool GenericProposalModel::supportsPrefixExpansion() const
{
    return true;
}

QString GenericProposalModel::proposalPrefix() const
{
    if (m_currentItems.size() >= PrefixExpansionLimit || m_currentItems.isEmpty())
        return QString();

    QString commonPrefix = m_currentItems.first()->text();
    for (int i = 1; i < m_currentItems.size() && !commonPrefix.isEmpty(); ++i) {
        const QString text = m_currentItems.at(i)->text();
        const int length = qMin(commonPrefix.length(), text.length());
        int common = 0;
        while (common < length && commonPrefix.at(common) == text.at(common))
            ++common;
        commonPrefix.truncate(common);
    }
    return commonPrefix;
}

bool GenericProposalModel::keepPerfectMatch(AssistReason reason) const
{
    // With Idle the widget closes the list as soon as the typed text equals an item; with other
    // reasons it stays open.
    return reason != Idle;
}

AssistProposalItem *GenericProposalModel::proposalItem(int index) const
{
    return m_currentItems.at(index);
}

void GenericProposalModel::loadContent(const QList<AssistProposalItem *> &items)
{
    m_loadedItems = items;
    m_currentItems = items;
    // The load index is the id. When a text occurs twice, the later index replaces the earlier, so
    // both items answer with the same id.
    for (int i = 0; i < items.size(); ++i)
        m_idByText.insert(items.at(i)->text(), i);
}

Qt::TextFormat GenericProposalModel::detailTextFormat() const
{
    return m_detailTextFormat;
}

bool isPerfectMatch(const QString &prefix, const GenericProposalModel *model)
{
    // Also guards prefix.at(0) below, which needs at least one character.
    if (prefix.isEmpty())
        return false;

    const CompletionSettings::CaseSensitivity cs = caseSensitivity();
    for (int i = 0; i < model->size(); ++i) {
        const QString current = withoutTrailingPunctuation(model->text(i));
        if (current.isEmpty())
            continue;
        switch (cs) {
        case CompletionSettings::CaseSensitive:
            if (current == prefix)
                return true;
            break;
        case CompletionSettings::CaseInsensitive:
            if (current.compare(prefix, Qt::CaseInsensitive) == 0)
                return true;
            break;
        case CompletionSettings::FirstLetterCaseSensitive:
            // The first characters must be identical while the rest may differ in case: "Foo"
            // matches the prefix "FOO" but not "fOO".
            if (current.at(0) == prefix.at(0)
                    && current.midRef(1).compare(prefix.midRef(1), Qt::CaseInsensitive) == 0) {
                return true;
            }
            break;
        }
    }
    return false;
}

} // namespace TextEditor
