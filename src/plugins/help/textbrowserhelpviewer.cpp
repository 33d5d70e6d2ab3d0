/*
 * Shows help pages in a text browser widget behind the HelpViewer interface; the simple calls are
 * passed straight on. Clicked links and calls from outside both go through setSource(), where
 * addresses taken by openExternally() never reach the browser. History menus store signed step
 * counts in their actions, and goToHistoryItem() replays them one step at a time. findText()
 * searches with a cursor of its own and sets the visible one at the end.
 */
#include "textbrowserhelpviewer.h"

#include "textbrowserhelpwidget.h"

#include <utils/orbassert.h>

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QVBoxLayout>

namespace Help::Internal {

TextBrowserHelpViewer::TextBrowserHelpViewer(QWidget *parent)
    : HelpViewer(parent)
    , m_textBrowser(new TextBrowserHelpWidget(this))
{
    // Links are followed through setSource(), which decides what leaves the help.
    m_textBrowser->setOpenLinks(false);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textBrowser, 10);

    // A selection looks the same with and without the focus; pages are
    // written for black on white.
    QPalette p = palette();
    p.setBrush(QPalette::Inactive, QPalette::Highlight, p.brush(QPalette::Active, QPalette::Highlight));
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
               p.brush(QPalette::Active, QPalette::HighlightedText));
    p.setBrush(QPalette::Base, Qt::white);
    p.setBrush(QPalette::Text, Qt::black);
    setPalette(p);

    connect(m_textBrowser, &QTextBrowser::anchorClicked, this, &TextBrowserHelpViewer::setSource);
    // A new page brings a new title, so the change of source is passed on as a change of title.
    connect(m_textBrowser, &QTextBrowser::sourceChanged, this, &HelpViewer::titleChanged);
    connect(m_textBrowser, &QTextBrowser::forwardAvailable, this, &HelpViewer::forwardAvailable);
    connect(m_textBrowser, &QTextBrowser::backwardAvailable, this, &HelpViewer::backwardAvailable);
}

// The browser widget is a child of the viewer and is deleted with it.
TextBrowserHelpViewer::~TextBrowserHelpViewer() = default;

QFont TextBrowserHelpViewer::viewerFont() const
{
    return m_textBrowser->font();
}

void TextBrowserHelpViewer::setViewerFont(const QFont &font)
{
    m_textBrowser->setViewerFont(font);
}

qreal TextBrowserHelpViewer::scale() const
{
    return m_textBrowser->zoomCount;
}

void TextBrowserHelpViewer::setScale(qreal scale)
{
    m_textBrowser->setScale(scale);
}

QString TextBrowserHelpViewer::title() const
{
    return m_textBrowser->documentTitle();
}

QUrl TextBrowserHelpViewer::source() const
{
    return m_textBrowser->source();
}

void TextBrowserHelpViewer::setSource(const QUrl &url)
{
    // True means that the address was dealt with elsewhere: the current page stays and no load is
    // reported.
    if (HelpViewer::openExternally(url))
        return;
    slotLoadStarted();
    m_textBrowser->setSource(url);
    // The browser loads the page before setSource() returns, so the end can be reported right
    // away.
    slotLoadFinished();
}

void TextBrowserHelpViewer::scrollToAnchor(const QString &anchor)
{
    m_textBrowser->scrollToAnchor(anchor);
}

void TextBrowserHelpViewer::setHtml(const QString &html)
{
    m_textBrowser->setHtml(html);
}

QString TextBrowserHelpViewer::selectedText() const
{
    // QTextCursor separates paragraphs in this text with U+2029, not with a newline.
    return m_textBrowser->textCursor().selectedText();
}

bool TextBrowserHelpViewer::isForwardAvailable() const
{
    return m_textBrowser->isForwardAvailable();
}

bool TextBrowserHelpViewer::isBackwardAvailable() const
{
    return m_textBrowser->isBackwardAvailable();
}

// One action per step in a direction (-1 back, 1 forward), the step as its data.
void TextBrowserHelpViewer::addHistoryItems(QMenu *menu, int direction)
{
    auto count = [this, direction] {
        return direction < 0 ? m_textBrowser->backwardHistoryCount()
                             : m_textBrowser->forwardHistoryCount();
    };
    // The nearest page comes first: three pages back give actions with the data -1, -2 and -3.
    for (int i = 1; i <= count(); ++i) {
        auto action = new QAction(menu);
        // The title is the page's: its ampersands are text, not mnemonics.
        QString title = m_textBrowser->historyTitle(direction * i);
        action->setText(title.replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setData(direction * i);
        // The slot finds its step through sender(), so the action has to be connected to it
        // directly.
        connect(action, &QAction::triggered, this, &TextBrowserHelpViewer::goToHistoryItem);
        menu->addAction(action);
    }
}

void TextBrowserHelpViewer::addBackHistoryItems(QMenu *menu)
{
    addHistoryItems(menu, -1);
}

void TextBrowserHelpViewer::addForwardHistoryItems(QMenu *menu)
{
    addHistoryItems(menu, 1);
}

void TextBrowserHelpViewer::setOpenInNewPageActionVisible(bool visible)
{
    m_textBrowser->newPageActionVisible = visible;
}

// Searches from the cursor, then once more from the far end, which counts as wrapped. A match
// becomes the visible selection; without one the cursor returns to the start of the old selection
// and the selection is lost.
bool TextBrowserHelpViewer::findText(const QString &text, Core::FindFlags flags, bool incremental,
                                     bool fromSearch, bool *wrapped)
{
    if (wrapped)
        *wrapped = false;
    QTextDocument *doc = m_textBrowser->document();
    QTextCursor cursor = m_textBrowser->textCursor();
    if (!doc || cursor.isNull())
        return false;

    const int position = cursor.selectionStart();
    // While a term is being typed, the match may grow in place: with "he" selected at 10 to 12,
    // the search for "hel" starts at 10 again and can select 10 to 13. Otherwise a forward search
    // goes on behind the selection.
    if (incremental)
        cursor.setPosition(position);

    const QTextDocument::FindFlags documentFlags = Core::textDocumentFlagsForFindFlags(flags);
    QTextCursor found = doc->find(text, cursor, documentFlags);
    if (found.isNull()) {
        // A backward search starts over from the end, a forward one from the beginning. This moves
        // the cursor, which is why the old position was kept.
        cursor.movePosition(flags & Core::FindBackward ? QTextCursor::End : QTextCursor::Start);
        found = doc->find(text, cursor, documentFlags);
        if (!found.isNull() && wrapped)
            *wrapped = true;
    }

    if (fromSearch) {
        // The edit block joins the many format changes into one step. It and the disabled updates
        // must both be undone below, so nothing may return in between.
        cursor.beginEditBlock();
        m_textBrowser->viewport()->setUpdatesEnabled(false);

        QTextCharFormat marker;
        marker.setForeground(Qt::red);
        // find() on the browser moves its visible cursor from hit to hit, so it is first put at
        // the start. It does not wrap, so the loop ends after the last hit.
        cursor.movePosition(QTextCursor::Start);
        m_textBrowser->setTextCursor(cursor);
        while (m_textBrowser->find(text)) {
            QTextCursor hit = m_textBrowser->textCursor();
            // Changing a format moves no text, so the match in found keeps its position.
            hit.mergeCharFormat(marker);
        }

        m_textBrowser->viewport()->setUpdatesEnabled(true);
        cursor.endEditBlock();
    }

    if (found.isNull()) {
        cursor.setPosition(position);
        m_textBrowser->setTextCursor(cursor);
        return false;
    }
    // Set after the marking, which left the visible cursor at its own last hit.
    m_textBrowser->setTextCursor(found);
    return true;
}

void TextBrowserHelpViewer::scaleUp()
{
    m_textBrowser->scaleUp();
}

void TextBrowserHelpViewer::scaleDown()
{
    m_textBrowser->scaleDown();
}

void TextBrowserHelpViewer::resetScale()
{
    m_textBrowser->resetScale();
}

void TextBrowserHelpViewer::copy()
{
    m_textBrowser->copy();
}

void TextBrowserHelpViewer::forward()
{
    m_textBrowser->forward();
}

void TextBrowserHelpViewer::backward()
{
    m_textBrowser->backward();
}

void TextBrowserHelpViewer::goToHistoryItem()
{
    // sender() is only set while a signal is being delivered, so this slot is of use only when an
    // action triggers it.
    auto action = qobject_cast<const QAction *>(sender());
    ORB_ASSERT(action, return);
    bool ok = false;
    const int index = action->data().toInt(&ok);
    ORB_ASSERT(ok, return);
    // The sign picks the loop: -2 goes back twice and skips the second loop, 2 goes forward twice,
    // and 0 does nothing.
    for (int i = index; i < 0; ++i)
        m_textBrowser->backward();
    for (int i = index; i > 0; --i)
        m_textBrowser->forward();
}

} // namespace Help::Internal
