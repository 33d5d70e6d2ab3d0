/*
 * Resolves a help identifier to pages and pulls one item's description out of their HTML. The
 * links given at construction, or else those looked up by id, feed both the validity check and the
 * extraction; when there are none, the id itself is tried as a URL. The category picks the
 * extractor call, and the mark tells it which item on the page is meant.
 */
#include "helpitem.h"

#include <core/helpmanager.h>
#include <utils/htmldocextractor.h>

namespace TextEditor {

HelpItem::HelpItem() = default;

HelpItem::HelpItem(const QString &helpId, const QString &docMark, Category category,
                   const Links &helpLinks)
    : m_helpId(helpId)
    , m_docMark(docMark)
    , m_category(category)
    , m_helpLinks(helpLinks)
{
}

QString HelpItem::helpId() const
{
    return m_helpId;
}

QString HelpItem::docMark() const
{
    return m_docMark;
}

HelpItem::Category HelpItem::category() const
{
    return m_category;
}

HelpItem::Links HelpItem::helpLinks() const
{
    // An empty result is not told apart from one not yet fetched, so an id without pages is looked
    // up again on each call. Links passed to the constructor skip the lookup.
    if (m_helpLinks.isEmpty() && !m_helpId.isEmpty())
        m_helpLinks = Core::HelpManager::linksForIdentifier(m_helpId);
    return m_helpLinks;
}

static QUrl idAsUrl(const QString &helpId)
{
    return QUrl(helpId, QUrl::TolerantMode);
}

bool HelpItem::isValid() const
{
    if (m_helpId.isEmpty())
        return false;
    if (!helpLinks().isEmpty())
        return true;
    return idAsUrl(m_helpId).isValid();
}

static QString extract(const Utils::HtmlDocExtractor &extractor, HelpItem::Category category,
                       const QString &html, const QString &mark)
{
    switch (category) {
    case HelpItem::ClassOrNamespace:
    case HelpItem::QmlComponent:
        return extractor.getClassOrNamespaceDescription(html, mark);
    case HelpItem::Enum:
    case HelpItem::Typedef:
    case HelpItem::Macro:
        return extractor.getMemberDescription(html, mark);
    case HelpItem::Brief:
        return extractor.getClassOrNamespaceBrief(html, mark);
    case HelpItem::Function:
        return extractor.getFunctionDescription(html, mark);
    case HelpItem::QmlProperty:
        return extractor.getQmlPropertyDescription(html, mark);
    case HelpItem::QmakeVariableOrFunction:
        return extractor.getQMakeVariableOrFunctionDescription(html, mark);
    // Yields an empty string, which extractContent() takes as no description on this page before
    // it tries the next.
    case HelpItem::Unknown:
        break;
    }
    return QString();
}

QString HelpItem::extractContent(bool extended) const
{
    Utils::HtmlDocExtractor extractor;
    extractor.setMode(extended ? Utils::HtmlDocExtractor::Extended
                               : Utils::HtmlDocExtractor::FirstParagraph);

    // A copy, so that the URL added below does not enter the cached links and change what
    // helpLinks() returns.
    Links links = helpLinks();
    if (links.isEmpty()) {
        const QUrl url = idAsUrl(m_helpId);
        if (url.isValid())
            links.insert(m_helpId, url);
    }

    // A URL that no registered help file serves gives no data: nothing is
    // fetched from the disk or the network here.
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        const QString html = QString::fromUtf8(Core::HelpManager::fileData(it.value()));
        const QString contents = extract(extractor, m_category, html, m_docMark);
        if (!contents.isEmpty())
            return contents;
    }
    return QString();
}

} // namespace TextEditor
