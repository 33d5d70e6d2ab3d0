/*
 * Gives the hooks a default that leaves the text alone: both indenters only log a debug line and
 * fileChanged() is silent, so a subclass overrides just what it needs.
 */
#include "refactoringchangesdata.h"

#include <QDebug>

namespace TextEditor {

RefactoringChangesData::~RefactoringChangesData() = default;

void RefactoringChangesData::indentSelection(const QTextCursor &, const QString &,
                                             const TextDocument *) const
{
    qDebug() << Q_FUNC_INFO << "not implemented";
}

void RefactoringChangesData::reindentSelection(const QTextCursor &, const QString &,
                                               const TextDocument *) const
{
    qDebug() << Q_FUNC_INFO << "not implemented";
}

void RefactoringChangesData::fileChanged(const QString &)
{
}

} // namespace TextEditor
