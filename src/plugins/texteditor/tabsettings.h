#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QTextBlock;
class QTextCursor;
QT_END_NAMESPACE

namespace TextEditor {

// How a text editor writes indentation, with the column arithmetic built on it.
class TabSettings
{
public:
    // Stored values are read back as they stand; a fixed type keeps a
    // number outside the list well defined.
    enum TabPolicy : int {
        SpacesOnly = 0,
        TabsOnly = 1,
        Mixed = 2
    };

    enum ContinuationAlignBehavior : int {
        AlignNotAtAll = 0,
        AlignWithSpaces = 1,
        AlignWithRegularIndent = 2
    };

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    // The largest tab and indent size: a line of the longest text an editor
    // shows stays within int columns.
    static constexpr int MaxSize = 20;

    // Both clamp to 1..MaxSize: the column arithmetic divides by them.
    void setTabSize(int size);
    void setIndentSize(int size);

    int columnAt(const QString &text, int position) const;
    int textColumnWidth(const QString &text, int startColumn) const;
    int indentationColumn(const QString &text) const;
    int positionForColumn(const QString &text, int column, int *offset = nullptr,
                          bool allowOverstep = false) const;
    int stepIndentColumn(int column, bool forward) const;
    int alignedIndentPosition(const QString &text) const;
    int trailingIndentSpaces(const QString &text) const;

    bool spacesForTabsAt(const QTextBlock &block) const;
    bool hasCleanIndentation(const QTextBlock &block) const;
    QString indentationText(int startColumn, int targetColumn, const QTextBlock &block) const;
    void indentLine(const QTextBlock &block, int newIndent, int padding = 0) const;
    void shiftIndentation(const QTextBlock &block, int delta) const;

    static int firstNonSpaceIndex(const QString &text);
    static QString leadingWhitespace(const QString &text);
    static bool cursorInLeadingWhitespace(const QTextCursor &cursor);
    static int whitespaceBefore(const QString &text, int position);
    static int trailingWhitespaceLength(const QString &text);
    static void stripTrailingWhitespace(QTextCursor cursor, const QTextBlock &block);

    bool equals(const TabSettings &other) const;
    friend bool operator==(const TabSettings &a, const TabSettings &b) { return a.equals(b); }
    friend bool operator!=(const TabSettings &a, const TabSettings &b) { return !a.equals(b); }

    TabPolicy tabPolicy = SpacesOnly;
    int tabSize = 8;
    int indentSize = 4;
    ContinuationAlignBehavior continuationAlignBehavior = AlignWithSpaces;

private:
    int nextTabStop(int column) const;
    void replaceIndentation(const QTextBlock &block, const QString &indent) const;
};

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::TabSettings)
