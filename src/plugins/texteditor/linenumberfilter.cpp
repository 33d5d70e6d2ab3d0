/*
 * Turns typed text such as "12:5" into a single locator entry and jumps there once it is accepted.
 * prepareSearch records whether an editor is open, matchesFor parses the text, checks that flag
 * and packs the target into the entry, and accept unpacks it for whichever editor is current by
 * then.
 */
#include "linenumberfilter.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <QMetaType>

#include <climits>

namespace TextEditor::Internal {

LineNumberFilter::LineNumberFilter(QObject *parent)
    : ILocatorFilter(parent)
{
    qRegisterMetaType<LineColumn>("LineColumn");
    setId("Line in current document");
    setDisplayName(tr("Line in Current Document"));
    setPriority(High);
    setShortcutString("l");
    setIncludedByDefault(true);
}

void LineNumberFilter::prepareSearch(const QString &entry)
{
    Q_UNUSED(entry)
    m_hasCurrentEditor = Core::EditorManager::currentEditor() != nullptr;
}

QList<Core::LocatorFilterEntry> LineNumberFilter::matchesFor(
    QFutureInterface<Core::LocatorFilterEntry> &future, const QString &entry)
{
    Q_UNUSED(future)
    const QStringList parts = entry.split(QLatin1Char(':'));
    bool ok = false;
    const int line = parts.first().toInt(&ok, 10);
    int column = 0;
    // An empty part fails to parse, so "12:" and ":5" give no entry; a column alone is typed as
    // "0:5".
    if (ok && parts.size() > 1)
        column = parts.at(1).toInt(&ok, 10);
    if (!ok || !m_hasCurrentEditor || (line <= 0 && column <= 0))
        return {};

    QString text;
    if (line > 0 && column > 0)
        text = tr("Line %1, Column %2").arg(line).arg(column);
    else if (line > 0)
        text = tr("Line %1").arg(line);
    else
        text = tr("Column %1").arg(column);
    // The smallest typed column has no int below it; it stays before the line.
    const int column0 = column > INT_MIN ? column - 1 : INT_MIN;
    // "12:5" is stored as (12, 4), "12" as (12, -1) and "0:5" as (0, 4).
    return {Core::LocatorFilterEntry(this, text,
                                     QVariant::fromValue(LineColumn(line, column0)))};
}

void LineNumberFilter::accept(Core::LocatorFilterEntry selection) const
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    if (!editor)
        return;
    // Recorded before the jump, so that going back returns to where the cursor was.
    Core::EditorManager::addCurrentPositionToNavigationHistory();
    LineColumn target(editor->currentLine(), 0);
    if (selection.internalData.userType() == qMetaTypeId<LineColumn>()) {
        target = selection.internalData.value<LineColumn>();
        // A column alone applies to the line the cursor is on at acceptance, not during the
        // search.
        if (target.first < 1)
            target.first = editor->currentLine();
    }
    editor->gotoLine(target.first, target.second, true);
    Core::EditorManager::activateEditor(editor);
}

} // namespace TextEditor::Internal
