/*
 * Finds what a text position has to say, shows it as a tool tip and answers which help topic
 * belongs to it. A request goes through identifyMatch, which empties the stored tip, help item and
 * diagnostic flag, lets the derived class fill them in matchAt and has decorateToolTip finish the
 * text. presentToolTip then shows or hides the result. The stored values stay until the next
 * match, which is what contextHelpId relies on.
 */
#include "basehoverhandler.h"

#include "texteditorwidget.h"

#include <utils/tooltip.h>

#include <QPoint>
#include <QTextDocument>

namespace TextEditor {

BaseHoverHandler::BaseHoverHandler(QObject *parent)
    : QObject(parent)
{
}

BaseHoverHandler::~BaseHoverHandler() = default;

void BaseHoverHandler::showToolTip(TextEditorWidget *widget, const QPoint &point, int pos)
{
    widget->setContextHelpId(QString());
    identifyMatch(widget, pos);
    presentToolTip(widget, point);
}

QString BaseHoverHandler::contextHelpId(TextEditorWidget *widget, int pos)
{
    // The item of a tip still shown answers without a new match.
    if (!Utils::ToolTip::isVisible() || !m_lastHelpItem.isValid())
        identifyMatch(widget, pos);
    return m_lastHelpItem.isValid() ? m_lastHelpItem.helpId() : QString();
}

void BaseHoverHandler::identifyMatch(TextEditorWidget *widget, int pos)
{
    // Must come before matchAt, which may leave a value unset; otherwise the previous position's
    // tip, help item or flag would show through.
    clear();
    matchAt(widget, pos);
    decorateToolTip();
}

void BaseHoverHandler::clear()
{
    m_diagnosticTooltip = false;
    m_toolTip.clear();
    m_lastHelpItem = HelpItem();
}

void BaseHoverHandler::setToolTip(const QString &tooltip)
{
    m_toolTip = tooltip;
}

const QString &BaseHoverHandler::toolTip() const
{
    return m_toolTip;
}

void BaseHoverHandler::setLastHelpItem(const HelpItem &item)
{
    m_lastHelpItem = item;
}

const HelpItem &BaseHoverHandler::lastHelpItem() const
{
    return m_lastHelpItem;
}

void BaseHoverHandler::setDiagnosticToolTip(bool isDiagnostic)
{
    m_diagnosticTooltip = isDiagnostic;
}

bool BaseHoverHandler::isDiagnosticToolTip() const
{
    return m_diagnosticTooltip;
}

void BaseHoverHandler::decorateToolTip()
{
    // Escaped exactly once, so tags of the tip itself show as text.
    bool escaped = false;
    if (Qt::mightBeRichText(m_toolTip)) {
        m_toolTip = m_toolTip.toHtmlEscaped();
        escaped = true;
    }

    if (m_diagnosticTooltip || !m_lastHelpItem.isValid())
        return;

    const QString contents = m_lastHelpItem.extractContent(false);
    if (contents.isEmpty())
        return;
    // A plain tip is escaped only now, when contents follow: "a < b" becomes "a &lt; b" and still
    // reads the same in the combined text.
    if (!escaped)
        m_toolTip = m_toolTip.toHtmlEscaped();
    m_toolTip.append(contents);
}

void BaseHoverHandler::presentToolTip(TextEditorWidget *widget, const QPoint &point)
{
    if (m_toolTip.isEmpty()) {
        // Takes away a tip that is still up for an earlier position.
        Utils::ToolTip::hide();
        return;
    }
    const QString helpId = m_lastHelpItem.isValid() ? m_lastHelpItem.helpId() : QString();
    Utils::ToolTip::show(point, m_toolTip, widget, helpId);
}

} // namespace TextEditor
