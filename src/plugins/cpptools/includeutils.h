#pragma once

#include <cplusplus/document.h>

#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace CppTools {
namespace IncludeUtils {

using Include = CPlusPlus::Document::Include;
using IncludeType = CPlusPlus::Client::IncludeType;

// A run of include directives, in document order.
class IncludeGroup
{
public:
    static QList<IncludeGroup> groupsByConsecutiveLines(const QList<Include> &includes);
    static QList<IncludeGroup> groupsByDirectory(const QList<Include> &includes);
    static QList<IncludeGroup> groupsByIncludeType(const QList<Include> &includes);

    // Neither all local nor all global; include_next counts as mixed.
    static QList<IncludeGroup> mixedTypeGroups(const QList<IncludeGroup> &groups);
    static QList<IncludeGroup> groupsOfType(const QList<IncludeGroup> &groups,
                                            IncludeType includeType);

    // "QtCore/QString" gives "QtCore/", "QString" the empty text.
    static QString includeDirectoryOf(const QString &writtenFileName);

    explicit IncludeGroup(const QList<Include> &includes) : m_includes(includes) {}

    QList<Include> includes() const { return m_includes; }
    // Empty records for an empty group.
    Include first() const;
    Include last() const;
    QStringList fileNames() const;

    // Ordinal and case-sensitive on the written names.
    bool isSorted() const;
    bool hasOnlyIncludesOfType(IncludeType includeType) const;
    bool sharesOneDirectory() const;
    QString directory() const;
    QString commonFileNamePrefix() const;

    // The line a new include goes to within the group, -1 for an empty one.
    int insertionLine(const QString &newWrittenFileName, IncludeType newIncludeType) const;

private:
    QList<Include> m_includes;
};

// Where a new include directive goes, with the blank lines that should
// surround it; the document is only read.
class LineForNewIncludeDirective
{
public:
    enum MocIncludeMode {
        KeepMocIncludes,
        SkipMocIncludes
    };

    enum IncludeStyle {
        LocalIncludesFirst,
        GlobalIncludesFirst,
        DetectIncludeStyle
    };

    LineForNewIncludeDirective(const QTextDocument *textDocument,
                               const CPlusPlus::Document::Ptr cppDocument,
                               MocIncludeMode mocIncludeMode,
                               IncludeStyle includeStyle);

    // The name carries its delimiters, "foo.h" or <foo.h>. Returns a 1-based
    // line; the counters tell how many newlines go before and after the
    // directive inserted at the start of that line.
    int operator()(const QString &newIncludeFileName,
                   unsigned *newlinesBefore = nullptr,
                   unsigned *newlinesAfter = nullptr);

    IncludeStyle includeStyle() const { return m_includeStyle; }

private:
    int findInsertLineForVeryFirstInclude(unsigned *newlinesBefore, unsigned *newlinesAfter);
    // 0 when the text does not open with a comment.
    int lineAfterLeadingComment() const;

    const QTextDocument *m_textDocument;
    const CPlusPlus::Document::Ptr m_cppDocument;
    IncludeStyle m_includeStyle;
    QList<Include> m_includes;
};

} // namespace IncludeUtils
} // namespace CppTools
