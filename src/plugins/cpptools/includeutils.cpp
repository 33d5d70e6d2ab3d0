#include "includeutils.h"

#include <cplusplus/macro.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace CPlusPlus;

namespace CppTools {
namespace IncludeUtils {

namespace {

bool includeLineLessThan(const Include &left, const Include &right)
{
    return left.line() < right.line();
}

// Must order names as isSorted() does, because the binary search in insertionLine() works only on
// a list sorted by this same comparison.
bool includeFileNameLessThan(const Include &left, const Include &right)
{
    return left.unresolvedFileName() < right.unresolvedFileName();
}

// Compares neighbours only and keeps the order, so equal includes that are apart land in separate
// groups. An empty list gives no groups, and no group in the result is empty; callers take first()
// and last() of them on that ground.
template <typename StartsNewGroup>
QList<IncludeGroup> splitIncludes(const QList<Include> &includes, StartsNewGroup startsNewGroup)
{
    QList<IncludeGroup> groups;
    QList<Include> current;
    for (int i = 0; i < includes.size(); ++i) {
        if (i > 0 && startsNewGroup(includes.at(i - 1), includes.at(i))) {
            groups.append(IncludeGroup(current));
            current.clear();
        }
        current.append(includes.at(i));
    }
    if (!current.isEmpty())
        groups.append(IncludeGroup(current));
    return groups;
}

} // namespace

QList<IncludeGroup> IncludeGroup::groupsByConsecutiveLines(const QList<Include> &includes)
{
    return splitIncludes(includes, [](const Include &previous, const Include &include) {
        return include.line() != previous.line() + 1;
    });
}

// A directory that returns later starts a new group: "a/x.h", "b/y.h", "a/z.h" give three.
QList<IncludeGroup> IncludeGroup::groupsByDirectory(const QList<Include> &includes)
{
    return splitIncludes(includes, [](const Include &previous, const Include &include) {
        return includeDirectoryOf(include.unresolvedFileName())
                != includeDirectoryOf(previous.unresolvedFileName());
    });
}

QList<IncludeGroup> IncludeGroup::groupsByIncludeType(const QList<Include> &includes)
{
    return splitIncludes(includes, [](const Include &previous, const Include &include) {
        return include.type() != previous.type();
    });
}

QList<IncludeGroup> IncludeGroup::mixedTypeGroups(const QList<IncludeGroup> &groups)
{
    QList<IncludeGroup> result;
    for (const IncludeGroup &group : groups) {
        if (!group.hasOnlyIncludesOfType(Client::QuotedInclude)
                && !group.hasOnlyIncludesOfType(Client::AngleInclude)) {
            result.append(group);
        }
    }
    return result;
}

QList<IncludeGroup> IncludeGroup::groupsOfType(const QList<IncludeGroup> &groups,
                                               IncludeType includeType)
{
    // Whatever is not a quoted include is looked up as an angle include.
    const IncludeType wanted = includeType == Client::QuotedInclude ? Client::QuotedInclude
                                                                    : Client::AngleInclude;
    QList<IncludeGroup> result;
    for (const IncludeGroup &group : groups) {
        if (group.hasOnlyIncludesOfType(wanted))
            result.append(group);
    }
    return result;
}

// Works on the written text, so the file need not exist: "a/b.h" gives "a/", while "b.h", whose
// path is ".", gives an empty text.
QString IncludeGroup::includeDirectoryOf(const QString &writtenFileName)
{
    const QString path = QFileInfo(writtenFileName).path();
    if (path == QLatin1String("."))
        return QString();
    return path + QLatin1Char('/');
}

Include IncludeGroup::first() const
{
    return m_includes.isEmpty() ? Include() : m_includes.first();
}

Include IncludeGroup::last() const
{
    return m_includes.isEmpty() ? Include() : m_includes.last();
}

QStringList IncludeGroup::fileNames() const
{
    QStringList names;
    for (const Include &include : m_includes)
        names.append(include.unresolvedFileName());
    return names;
}

// Equal neighbours are allowed, and a group of one counts as sorted, so a new include is also
// placed by name next to a single one.
bool IncludeGroup::isSorted() const
{
    for (int i = 1; i < m_includes.size(); ++i) {
        if (m_includes.at(i).unresolvedFileName() < m_includes.at(i - 1).unresolvedFileName())
            return false;
    }
    return true;
}

// True for an empty group, unlike sharesOneDirectory().
bool IncludeGroup::hasOnlyIncludesOfType(IncludeType includeType) const
{
    return std::all_of(m_includes.cbegin(), m_includes.cend(), [includeType](const Include &i) {
        return i.type() == includeType;
    });
}

bool IncludeGroup::sharesOneDirectory() const
{
    if (m_includes.isEmpty())
        return false;
    const QString firstDirectory = directory();
    return std::all_of(m_includes.cbegin(), m_includes.cend(), [&](const Include &include) {
        return includeDirectoryOf(include.unresolvedFileName()) == firstDirectory;
    });
}

QString IncludeGroup::directory() const
{
    return m_includes.isEmpty() ? QString()
                                : includeDirectoryOf(m_includes.first().unresolvedFileName());
}

// The prefix starts as the whole first name and can only shrink: "cppmodel.h" and "cppmodeltest.h"
// give "cppmodel". A single include has nothing to share and gives an empty text.
QString IncludeGroup::commonFileNamePrefix() const
{
    if (m_includes.size() < 2)
        return QString();
    const QString firstName = m_includes.first().unresolvedFileName();
    int length = firstName.size();
    for (int i = 1; i < m_includes.size() && length > 0; ++i) {
        const QString name = m_includes.at(i).unresolvedFileName();
        int common = 0;
        const int limit = qMin(length, name.size());
        while (common < limit && name.at(common) == firstName.at(common))
            ++common;
        length = common;
    }
    return firstName.left(length);
}

int IncludeGroup::insertionLine(const QString &newWrittenFileName, IncludeType newIncludeType) const
{
    if (m_includes.isEmpty())
        return -1;
    if (isSorted()) {
        const Include newInclude(newWrittenFileName, QString(), 0, newIncludeType);
        const auto it = std::lower_bound(m_includes.cbegin(), m_includes.cend(), newInclude,
                                         includeFileNameLessThan);
        if (it != m_includes.cend())
            return int(it->line());
    }
    return int(m_includes.last().line()) + 1;
}

LineForNewIncludeDirective::LineForNewIncludeDirective(const QTextDocument *textDocument,
                                                       const Document::Ptr cppDocument,
                                                       MocIncludeMode mocIncludeMode,
                                                       IncludeStyle includeStyle)
    : m_textDocument(textDocument)
    , m_cppDocument(cppDocument)
    , m_includeStyle(includeStyle)
{
    if (m_cppDocument)
        m_includes = m_cppDocument->resolvedIncludes() + m_cppDocument->unresolvedIncludes();
    // Resolved and unresolved includes come as two lists; without this sort the grouping by
    // consecutive lines would tear neighbours apart.
    std::stable_sort(m_includes.begin(), m_includes.end(), includeLineLessThan);

    // Such an include often stands at the end of a source file, where it would pass for the last
    // group and draw new includes down to it.
    if (mocIncludeMode == SkipMocIncludes) {
        m_includes.erase(std::remove_if(m_includes.begin(), m_includes.end(),
                                        [](const Include &include) {
                                            return include.unresolvedFileName().endsWith(
                                                QLatin1String(".moc"));
                                        }),
                         m_includes.end());
    }

    if (m_includeStyle != DetectIncludeStyle)
        return;
    m_includeStyle = LocalIncludesFirst;
    if (m_includes.size() < 2)
        return;
    // Exactly one change of type shows a clear order: <a>, <b>, "c" means global includes first.
    // With no change, or with two or more, the local-first default stays; counting further than
    // two would not alter that.
    int typeChanges = 0;
    for (int i = 1; i < m_includes.size() && typeChanges < 2; ++i) {
        if (m_includes.at(i).type() != m_includes.at(i - 1).type())
            ++typeChanges;
    }
    if (typeChanges == 1 && m_includes.first().type() != Client::QuotedInclude)
        m_includeStyle = GlobalIncludesFirst;
}

// The name comes with its quotes or angle brackets, since the opening character tells the type.
// Both counters may be null; otherwise they are reset first, so a return that leaves them alone
// means no blank lines.
int LineForNewIncludeDirective::operator()(const QString &newIncludeFileName,
                                           unsigned *newlinesBefore,
                                           unsigned *newlinesAfter)
{
    if (newlinesBefore)
        *newlinesBefore = 0;
    if (newlinesAfter)
        *newlinesAfter = 0;

    // Strips one character at each end: "a/b.h" with its quotes has 7 characters, and the 5 from
    // index 1 remain.
    const QString pureName = newIncludeFileName.mid(1, newIncludeFileName.size() - 2);
    const IncludeType newType = newIncludeFileName.startsWith(QLatin1Char('"'))
            ? Client::QuotedInclude
            : Client::AngleInclude;

    if (m_includes.isEmpty())
        return findInsertLineForVeryFirstInclude(newlinesBefore, newlinesAfter);

    const QList<IncludeGroup> lineGroups = IncludeGroup::groupsByConsecutiveLines(m_includes);
    const bool atTop = (newType == Client::QuotedInclude && m_includeStyle == LocalIncludesFirst)
            || (newType == Client::AngleInclude && m_includeStyle == GlobalIncludesFirst);

    // Joining a piece of a mixed group means no blank lines around the new one.
    bool mayAddNewlines = true;
    // Captures the flag by reference, so clearing it below also silences the later calls.
    const auto raise = [&mayAddNewlines](unsigned *counter) {
        if (counter && mayAddNewlines)
            ++*counter;
    };

    QList<IncludeGroup> candidates = IncludeGroup::groupsOfType(lineGroups, newType);
    if (candidates.isEmpty()) {
        const QList<IncludeGroup> mixed = IncludeGroup::mixedTypeGroups(lineGroups);
        if (mixed.isEmpty()) {
            if (atTop) {
                raise(newlinesAfter);
                return int(lineGroups.first().first().line());
            }
            raise(newlinesBefore);
            return int(lineGroups.last().last().line()) + 1;
        }
        // Cuts the last mixed group into runs of one type, so the new include joins includes of
        // its own type within it.
        candidates = IncludeGroup::groupsOfType(
            IncludeGroup::groupsByIncludeType(mixed.last().includes()), newType);
        mayAddNewlines = false;
    }

    QList<IncludeGroup> oneDirectoryGroups;
    QList<IncludeGroup> manyDirectoryGroups;
    for (const IncludeGroup &group : qAsConst(candidates)) {
        if (group.sharesOneDirectory())
            oneDirectoryGroups.append(group);
        else
            manyDirectoryGroups.append(group);
    }

    const QString newDirectory = IncludeGroup::includeDirectoryOf(pureName);
    const IncludeGroup *bestMatch = nullptr;
    int bestPrefixLength = -1;
    // Among groups of the new directory the longest common prefix wins, and on a tie the later
    // group. Starting at -1 lets a group with no common prefix win as well. The result points into
    // oneDirectoryGroups, so that list must stay unchanged until it is used.
    for (const IncludeGroup &group : qAsConst(oneDirectoryGroups)) {
        if (group.directory() != newDirectory)
            continue;
        const int prefixLength = group.commonFileNamePrefix().size();
        if (prefixLength >= bestPrefixLength) {
            bestPrefixLength = prefixLength;
            bestMatch = &group;
        }
    }
    if (bestMatch)
        return bestMatch->insertionLine(pureName, newType);

    if (manyDirectoryGroups.isEmpty()) {
        if (!atTop) {
            raise(newlinesBefore);
            return int(lineGroups.last().last().line()) + 1;
        }
        if (oneDirectoryGroups.isEmpty()) {
            raise(newlinesAfter);
            return int(lineGroups.first().first().line());
        }
        raise(newlinesBefore);
        return int(oneDirectoryGroups.last().last().line()) + 1;
    }

    IncludeGroup chosen = manyDirectoryGroups.last();
    for (const IncludeGroup &group : qAsConst(manyDirectoryGroups)) {
        for (const IncludeGroup &piece : IncludeGroup::groupsByDirectory(group.includes())) {
            if (piece.directory() == newDirectory)
                chosen = piece;
        }
    }
    return chosen.insertionLine(pureName, newType);
}

int LineForNewIncludeDirective::findInsertLineForVeryFirstInclude(unsigned *newlinesBefore,
                                                                  unsigned *newlinesAfter)
{
    const QByteArray guard = m_cppDocument ? m_cppDocument->includeGuardName() : QByteArray();
    if (!guard.isEmpty()) {
        int insertLine = 1;
        // An #undef of the guard says nothing about where the guard starts.
        const QList<Macro> macros = m_cppDocument->definedMacros();
        for (const Macro &macro : macros) {
            if (macro.name() == guard && !macro.isUndefinition())
                insertLine = int(macro.line()) + 1;
        }
        if (insertLine == 1) {
            Utils::writeAssertLocation("insertLine != 1", "cpptools/includeutils", 191);
            return 1;
        }
        if (newlinesBefore)
            *newlinesBefore = 1;
        if (newlinesAfter)
            *newlinesAfter = 1;
        return insertLine;
    }

    // A line of 0 means there is no usable leading comment, and the include then goes to the top
    // of the file.
    if (const int line = lineAfterLeadingComment()) {
        if (newlinesBefore)
            *newlinesBefore = 1;
        return line;
    }
    if (newlinesAfter)
        *newlinesAfter = 1;
    return 1;
}

int LineForNewIncludeDirective::lineAfterLeadingComment() const
{
    if (!m_textDocument)
        return 0;
    QTextBlock block = m_textDocument->firstBlock();
    while (block.isValid() && block.text().trimmed().isEmpty())
        block = block.next();
    if (!block.isValid())
        return 0;

    const QString firstText = block.text().trimmed();
    if (firstText.startsWith(QLatin1String("/*"))) {
        for (; block.isValid(); block = block.next()) {
            if (block.text().contains(QLatin1String("*/")))
                return block.blockNumber() + 2;
        }
        return 0;
    }
    if (firstText.startsWith(QLatin1String("//"))) {
        for (block = block.next(); block.isValid(); block = block.next()) {
            if (!block.text().trimmed().startsWith(QLatin1String("//")))
                return block.blockNumber() + 1;
        }
    }
    return 0;
}

} // namespace IncludeUtils
} // namespace CppTools
