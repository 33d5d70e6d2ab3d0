/*
 * Declares the find support of a plain text edit: overrides for stepping, replacing and scopes on
 * the outside, and a chain of private search helpers beneath them. State sits behind a private
 * pointer, and the edit is reached through cursors and signals. A new incremental find should
 * begin with resetIncrementalSearch(), which forgets the former start position and prepares the
 * text copy.
 */
#pragma once

#include <core/find/ifindsupport.h>

#include <QTextCursor>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace Core {

struct BaseTextFindPrivate;

// Find and replace over a plain text edit, with an optional find scope. The
// edit paints highlights and the scope when the two signals ask it to.
class BaseTextFind : public IFindSupport
{
    Q_OBJECT

public:
    // The edit is not owned and may be destroyed before this object.
    explicit BaseTextFind(QPlainTextEdit *editor);
    ~BaseTextFind() override;

    bool supportsReplace() const override;
    FindFlags supportedFindFlags() const override;
    void resetIncrementalSearch() override;
    void clearHighlights() override;
    QString currentFindString() const override;
    QString completedFindString() const override;

    void highlightAll(const QString &txt, FindFlags findFlags) override;
    Result findIncremental(const QString &txt, FindFlags findFlags) override;
    Result findStep(const QString &txt, FindFlags findFlags) override;
    void replace(const QString &before, const QString &after, FindFlags findFlags) override;
    bool replaceStep(const QString &before, const QString &after, FindFlags findFlags) override;
    int replaceAll(const QString &before, const QString &after, FindFlags findFlags) override;

    void defineFindScope() override;
    void clearFindScope() override;

signals:
    // An empty txt asks for the highlights to be removed.
    void highlightAllRequested(const QString &txt, Core::FindFlags findFlags);
    // Null cursors mean that the scope was cleared; columns of -1 mean a scope without column
    // limits.
    void findScopeChanged(const QTextCursor &start, const QTextCursor &end,
                          int verticalBlockSelectionFirstColumn,
                          int verticalBlockSelectionLastColumn);

private:
    bool find(const QString &txt, FindFlags findFlags, QTextCursor start, bool *wrapped);
    QTextCursor replaceInternal(const QString &before, const QString &after,
                                FindFlags findFlags);
    QTextCursor findOne(const QRegExp &expr, const QTextCursor &from,
                        QTextDocument::FindFlags options) const;
    // Const although it renews the copy, since that lives behind d.
    void updateTextCopy(QTextDocument *doc, bool fill) const;
    bool textCopyCanBeKept(const QTextDocument *doc) const;
    QTextCursor findInDocument(const QRegExp &expr, const QTextCursor &from,
                               QTextDocument::FindFlags options) const;
    bool inScope(int startPosition, int endPosition) const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    QTextDocument *document() const;
    bool isReadOnly() const;

    // Owned; deleted in the destructor.
    BaseTextFindPrivate *d;
};

} // namespace Core
