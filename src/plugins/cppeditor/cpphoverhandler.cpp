/*
 * Finds the tool tip and help topic for a position in a C++ editor, then formats the tip. matchAt
 * stores the text, the diagnostic flag and the help item in the base class; decorateToolTip turns
 * that stored state into the final text. Nothing else links the two steps, so decorateToolTip
 * relies on matchAt having run for the same position.
 */
#include "cpphoverhandler.h"

#include "cppeditorwidget.h"
#include "cppelementlookup.h"

#include <core/helpmanager.h>
#include <utils/orbassert.h>

#include <QTextCursor>
#include <QTextDocument>

using TextEditor::HelpItem;

namespace CppEditor::Internal {

CppHoverHandler::CppHoverHandler(QObject *parent)
    : BaseHoverHandler(parent)
{
}

void CppHoverHandler::matchAt(TextEditor::TextEditorWidget *widget, int pos)
{
    // An underline's own text wins and has no help.
    const QString underlineToolTip = widget->extraSelectionTooltip(pos);
    if (!underlineToolTip.isEmpty()) {
        setToolTip(underlineToolTip);
        return;
    }

    auto cppEditor = qobject_cast<CppEditorWidget *>(widget);
    ORB_ASSERT(cppEditor, return);

    QTextCursor tc(widget->document());
    tc.setPosition(pos);
    CppElementLookup lookup(cppEditor);
    lookup.setCursor(tc);
    lookup.run();

    if (lookup.hasDiagnostic()) {
        setToolTip(lookup.diagnostic());
        setDiagnosticToolTip(true);
    }

    if (!lookup.hasElement())
        return;
    const QSharedPointer<CppElement> element = lookup.element();
    // A diagnostic keeps its place as the tip, yet the search for help goes on, so a warning can
    // still carry a help topic.
    if (!isDiagnosticToolTip())
        setToolTip(element->toolTip);

    QStringList candidates = element->helpCandidates;
    candidates.removeDuplicates();
    // The first candidate with links wins, so the list order is a ranking; removeDuplicates keeps
    // the first of equal ids and leaves that order intact.
    for (const QString &candidate : qAsConst(candidates)) {
        if (candidate.isEmpty())
            continue;
        // The help engine binds the id as data.
        const HelpItem::Links links = Core::HelpManager::linksForIdentifier(candidate);
        if (links.isEmpty())
            continue;
        setLastHelpItem(HelpItem(candidate, element->docMark, element->category, links));
        return;
    }
}

void CppHoverHandler::decorateToolTip()
{
    const HelpItem &help = lastHelpItem();
    const bool hasHelp = help.isValid();

    // With a help id the tip is shown as rich text, so plain text is escaped
    // then too; declarations never render as markup.
    if (Qt::mightBeRichText(toolTip()) || hasHelp)
        setToolTip(toolTip().toHtmlEscaped());

    // No documentation is added to a diagnostic, even where a help item was found.
    if (isDiagnosticToolTip() || !hasHelp)
        return;

    const QString helpId = help.helpId().toHtmlEscaped();
    const QString contents = help.extractContent(false);
    if (!contents.isEmpty()) {
        if (help.category() == HelpItem::ClassOrNamespace)
            setToolTip(helpId + contents);
        else
            setToolTip(contents);
        return;
    }

    // With no extracted text the tip is rebuilt from category and id: an Enum with id Color gives
    // "enum Color". Other categories keep the escaped tip from above.
    switch (help.category()) {
    case HelpItem::ClassOrNamespace:
        setToolTip(helpId);
        break;
    case HelpItem::Enum:
        setToolTip(QLatin1String("enum ") + helpId);
        break;
    case HelpItem::Typedef:
        setToolTip(QLatin1String("typedef ") + helpId);
        break;
    default:
        break;
    }
}

} // namespace CppEditor::Internal
