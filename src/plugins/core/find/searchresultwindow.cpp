/*
 * Runs the search results pane: a stack with the new-search panel at index 0 and the kept searches
 * from index 1 on, newest first. Stack, recent-searches box and the two lists must stay in step:
 * page i and box entry i belong to list entry i - 1, and m_currentIndex counts like the stack.
 * startNewSearch puts a page at 1 and returns its handle; signals from the page later move it to
 * the front or bring it up. The widgets are built late, so entry points that may come first call
 * ensureWidgets or cope without them.
 */
#include "searchresultwindow.h"

#include "searchresultwidget.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>

#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>

#include <utility>

namespace Core {

// Counts searches only; with the "New Search" entry the box holds up to 13 entries.
static const int MaxSearchHistory = 12;
static const char SettingsKeySection[] = "SearchResults";
static const char SettingsKeyExpandResults[] = "ExpandResults";

namespace Internal {

// Holds the new-search panel at its own size, scrolling when the pane is
// smaller.
class InternalScrollArea : public QScrollArea
{
public:
    explicit InternalScrollArea(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameStyle(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    // Reports the panel's real size, where QScrollArea would cap its hint, so that room is asked
    // for the whole panel.
    QSize sizeHint() const override
    {
        if (widget())
            return widget()->size();
        return QScrollArea::sizeHint();
    }
};

// Keeps the pane's state and reacts to its pages. It is a QObject so that sender() can tell which
// page emitted, which works only while a slot is run by a signal and not when it is called
// directly.
class SearchResultWindowPrivate : public QObject
{
public:
    SearchResultWindowPrivate(SearchResultWindow *window,
                              std::function<QWidget *()> newSearchPanel);

    // The pane's widgets are made when it is first shown or gets a search.
    void ensureWidgets();

    bool isSearchVisible() const { return m_currentIndex > 0; }
    // Call only when isSearchVisible() holds: at index 0 this would ask the list for entry -1.
    SearchResultWidget *visibleSearchResultWidget() const
    {
        return m_searchResultWidgets.at(m_currentIndex - 1);
    }
    void setCurrentIndex(int index, bool focus);
    void setCurrentIndexWithFocus(int index) { setCurrentIndex(index, true); }
    void moveWidgetToTop();
    void popupRequested(bool focus);
    void handleExpandCollapseToolButton(bool checked);

    SearchResultWindow *q;
    // Both lists run newest first, and the same index in each means the same search.
    QList<SearchResultWidget *> m_searchResultWidgets;
    QList<SearchResult *> m_searchResults;
    int m_currentIndex = 0;
    QAction *m_expandCollapseAction;
    QToolButton *m_expandCollapseButton = nullptr;
    std::function<QWidget *()> m_newSearchPanel;
    QWidget *m_spacer = nullptr;
    QLabel *m_historyLabel = nullptr;
    QWidget *m_spacer2 = nullptr;
    QComboBox *m_recentSearchesBox = nullptr;
    QStackedWidget *m_widget = nullptr;
    // Font, colors and tab width are kept so that pages created later look like those already
    // open.
    QFont m_font;
    ResultColors m_colors;
    int m_tabWidth = 8;
};

SearchResultWindowPrivate::SearchResultWindowPrivate(SearchResultWindow *window,
                                                     std::function<QWidget *()> newSearchPanel)
    : q(window)
    , m_expandCollapseAction(new QAction(SearchResultWindow::tr("Expand All"), window))
    , m_newSearchPanel(std::move(newSearchPanel))
{
    m_expandCollapseAction->setCheckable(true);
    m_expandCollapseAction->setIcon(Utils::ImageCache::icon(":/find/images/expand.png"));
    // ensureWidgets looks the command up by this id for the tool button, so the two spellings must
    // match.
    Command *cmd = ActionManager::registerAction(m_expandCollapseAction, "Find.ExpandAll",
                                                 Context("Global Context"));
    cmd->setAttribute(Command::CA_UpdateText);
    connect(m_expandCollapseAction, &QAction::toggled,
            this, &SearchResultWindowPrivate::handleExpandCollapseToolButton);
}

void SearchResultWindowPrivate::ensureWidgets()
{
    // m_widget also marks that the rest has been built, so the panel function runs no more than
    // once.
    if (m_widget)
        return;
    m_spacer = new QWidget;
    m_historyLabel = new QLabel(SearchResultWindow::tr("History:"));
    m_spacer2 = new QWidget;
    m_recentSearchesBox = new QComboBox;
    m_widget = new QStackedWidget;
    m_spacer->setMinimumWidth(30);
    m_spacer2->setMinimumWidth(5);
    m_recentSearchesBox->setProperty("drawleftborder", true);
    m_recentSearchesBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_recentSearchesBox->addItem(SearchResultWindow::tr("New Search"));
    // activated is emitted for the user's choice and not for setCurrentIndex, so the code can set
    // the box without ending up here again.
    connect(m_recentSearchesBox, QOverload<int>::of(&QComboBox::activated),
            this, &SearchResultWindowPrivate::setCurrentIndexWithFocus);

    m_widget->setWindowTitle(q->displayName());

    QWidget *newSearchPanel = m_newSearchPanel();
    auto newSearchArea = new InternalScrollArea(m_widget);
    newSearchArea->setWidget(newSearchPanel);
    // Callers give the focus to the stack's current widget, which is this area; the proxy sends it
    // on to the panel.
    newSearchArea->setFocusProxy(newSearchPanel);
    // Added first, so it gets index 0, which the rest of the code counts on.
    m_widget->addWidget(newSearchArea);

    m_expandCollapseButton = new QToolButton(m_widget);
    m_expandCollapseButton->setAutoRaise(true);
    if (Command *cmd = ActionManager::command("Find.ExpandAll"))
        m_expandCollapseButton->setDefaultAction(cmd->action());
}

void SearchResultWindowPrivate::setCurrentIndex(int index, bool focus)
{
    ensureWidgets();
    // The old page has to be told before m_currentIndex changes, since that index is how it is
    // found.
    if (isSearchVisible())
        visibleSearchResultWidget()->announceVisibility(false);
    m_currentIndex = index;
    m_widget->setCurrentIndex(index);
    m_recentSearchesBox->setCurrentIndex(index);
    if (!isSearchVisible()) {
        if (focus)
            m_widget->currentWidget()->setFocus(Qt::OtherFocusReason);
        m_expandCollapseButton->setEnabled(false);
    } else {
        if (focus)
            visibleSearchResultWidget()->focusContent();
        visibleSearchResultWidget()->announceVisibility(true);
        m_expandCollapseButton->setEnabled(true);
    }
    // canNext and canPrevious answer for the shown page, so a switch can change both.
    emit q->navigateStateUpdate();
}

// Makes the page of a restarted search the newest one again. Say the page at list index 3 moves:
// if stack index 4 was shown, it is that page and becomes 1; a shown index 2 becomes 3; a shown
// index 5 stays, as only places up to the old one shift.
void SearchResultWindowPrivate::moveWidgetToTop()
{
    auto widget = qobject_cast<SearchResultWidget *>(sender());
    ORB_ASSERT(widget, return);
    // A page at index 0 is already in front and needs no move either.
    const int index = m_searchResultWidgets.indexOf(widget);
    // Not listed: a page on its way out.
    if (index <= 0)
        return;
    // Read before the entry is removed, because the same text is inserted again at the front.
    const QString text = m_recentSearchesBox->itemText(index + 1);
    m_searchResultWidgets.removeAt(index);
    m_widget->removeWidget(widget);
    m_recentSearchesBox->removeItem(index + 1);
    SearchResult *result = m_searchResults.takeAt(index);

    m_searchResultWidgets.prepend(widget);
    m_widget->insertWidget(1, widget);
    m_recentSearchesBox->insertItem(1, text);
    m_searchResults.prepend(result);

    // Taking the current page out makes the stack choose another one, so stack and box are pointed
    // back at the moved page.
    if (index == m_currentIndex - 1) {
        m_currentIndex = 1;
        m_widget->setCurrentIndex(1);
        m_recentSearchesBox->setCurrentIndex(1);
    } else if (m_currentIndex > 0 && m_currentIndex <= index) {
        // The shown page moved one place down.
        ++m_currentIndex;
    }
}

void SearchResultWindowPrivate::popupRequested(bool focus)
{
    auto widget = qobject_cast<SearchResultWidget *>(sender());
    ORB_ASSERT(widget, return);
    // An unknown page gives -1 and so 0 here, which as a stack index would mean the new-search
    // panel.
    const int internalIndex = m_searchResultWidgets.indexOf(widget) + 1;
    // Not listed: a page on its way out, whose searcher reacts to its cancel.
    if (internalIndex == 0)
        return;
    setCurrentIndex(internalIndex, focus);
    q->popup(focus ? IOutputPane::ModeSwitch | IOutputPane::WithFocus
                   : IOutputPane::NoModeSwitch);
}

// Applies the toggle to the shown page only. Other open pages keep what they had, and a new page
// takes the action's state in startNewSearch.
void SearchResultWindowPrivate::handleExpandCollapseToolButton(bool checked)
{
    if (!isSearchVisible())
        return;
    SearchResultWidget *widget = visibleSearchResultWidget();
    widget->setAutoExpand(checked);
    if (checked) {
        m_expandCollapseAction->setText(SearchResultWindow::tr("Collapse All"));
        widget->expandTree();
    } else {
        m_expandCollapseAction->setText(SearchResultWindow::tr("Expand All"));
        widget->collapseTree();
    }
}

} // namespace Internal

using namespace Internal;

static SearchResultWindow *s_instance = nullptr;

// The panel exists already, so the widgets are built at once and the panel has an owner from the
// start.
SearchResultWindow::SearchResultWindow(QWidget *newSearchPanel)
    : SearchResultWindow([newSearchPanel] { return newSearchPanel; })
{
    d->ensureWidgets();
}

SearchResultWindow::SearchResultWindow(std::function<QWidget *()> newSearchPanel)
    : d(new SearchResultWindowPrivate(this, std::move(newSearchPanel)))
{
    s_instance = this;
    loadExpandSetting();
}

SearchResultWindow::~SearchResultWindow()
{
    qDeleteAll(d->m_searchResults);
    delete d->m_widget;
    d->m_widget = nullptr;
    // The tool bar widgets are ours even while the pane manager shows them.
    delete d->m_spacer;
    delete d->m_historyLabel;
    delete d->m_spacer2;
    delete d->m_recentSearchesBox;
    delete d;
    // A window created later may have taken over the pointer, and then it must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

SearchResultWindow *SearchResultWindow::instance()
{
    return s_instance;
}

// Passes on that the pane as a whole appears or goes; a switch between pages is announced by
// setCurrentIndex.
void SearchResultWindow::visibilityChanged(bool visible)
{
    if (d->isSearchVisible())
        d->visibleSearchResultWidget()->announceVisibility(visible);
}

QWidget *SearchResultWindow::outputWidget(QWidget *)
{
    d->ensureWidgets();
    return d->m_widget;
}

QList<QWidget *> SearchResultWindow::toolBarWidgets() const
{
    d->ensureWidgets();
    return {d->m_expandCollapseButton, d->m_spacer, d->m_historyLabel, d->m_spacer2,
            d->m_recentSearchesBox};
}

QString SearchResultWindow::displayName() const
{
    return tr("Search Results");
}

int SearchResultWindow::priorityInStatusBar() const
{
    return 80;
}

// Puts a new page in front, shows it with focus and returns its handle. The pane keeps ownership
// of the handle and deletes it when the search drops out of the history, on clearContents and with
// the window, so callers must neither delete it nor use it after that.
SearchResult *SearchResultWindow::startNewSearch(const QString &label, const QString &toolTip,
                                                 const QString &searchTerm,
                                                 ResultMode searchOrSearchAndReplace,
                                                 CaseChoice caseChoice,
                                                 const QString &settingsGroup)
{
    d->ensureWidgets();
    if (d->m_searchResults.size() >= MaxSearchHistory) {
        // The history is consistent again before the page goes: a page with
        // its size warning up cancels, and its searcher may call back.
        SearchResultWidget *oldest = d->m_searchResultWidgets.takeLast();
        SearchResult *oldestResult = d->m_searchResults.takeLast();
        oldest->announceVisibility(false);
        d->m_recentSearchesBox->removeItem(d->m_recentSearchesBox->count() - 1);
        // Needed when the oldest page is the shown one. With 12 searches the box has 13 entries;
        // after the removal 12 are left, so index 12 steps back to 11.
        if (d->m_currentIndex >= d->m_recentSearchesBox->count())
            d->m_currentIndex = d->m_recentSearchesBox->count() - 1;
        // The page goes before its handle, so the handle still exists if the page calls back while
        // it is being destroyed.
        delete oldest;
        delete oldestResult;
    }
    auto widget = new SearchResultWidget;
    d->m_searchResultWidgets.prepend(widget);
    // Inserting at 1 leaves index 0 to the new-search panel. The stack becomes the owner of the
    // page.
    d->m_widget->insertWidget(1, widget);
    connect(widget, &SearchResultWidget::navigateStateChanged,
            this, &SearchResultWindow::navigateStateUpdate);
    connect(widget, &SearchResultWidget::restarted,
            d, &SearchResultWindowPrivate::moveWidgetToTop);
    connect(widget, &SearchResultWidget::requestPopup,
            d, &SearchResultWindowPrivate::popupRequested);
    widget->setTextEditorFont(d->m_font, d->m_colors);
    widget->setTabWidth(d->m_tabWidth);
    widget->setPreserveCaseOffered(caseChoice == PreserveCaseOffered);
    const bool supportsReplace = searchOrSearchAndReplace != FindOnly;
    widget->setReplaceMode(supportsReplace, supportsReplace ? settingsGroup : QString());
    widget->setAutoExpand(d->m_expandCollapseAction->isChecked());
    widget->setDescription(label, toolTip, searchTerm);
    auto result = new SearchResult(widget);
    d->m_searchResults.prepend(result);
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside the label or
    // the search term is left as it is.
    d->m_recentSearchesBox->insertItem(1, tr("%1 %2").arg(label, searchTerm));
    // The page shown so far has moved one place down. The index follows it, so that
    // setCurrentIndex tells the right page that it is hidden.
    if (d->m_currentIndex > 0)
        ++d->m_currentIndex;
    d->setCurrentIndex(1, true);
    return result;
}

// Drops the searches with their handles and goes back to the new-search panel. Without widgets
// there has been no search yet, so there is nothing to drop.
void SearchResultWindow::clearContents()
{
    if (!d->m_widget)
        return;
    // Counts down so that a removal does not shift the entries still to go. Entry 0, "New Search",
    // stays.
    for (int i = d->m_recentSearchesBox->count() - 1; i > 0; --i)
        d->m_recentSearchesBox->removeItem(i);
    // The pane is empty before the pages go: a page with its size warning up
    // cancels, and its searcher may call back.
    const QList<SearchResultWidget *> widgets = std::exchange(d->m_searchResultWidgets, {});
    const QList<SearchResult *> results = std::exchange(d->m_searchResults, {});
    d->m_currentIndex = 0;
    for (SearchResultWidget *widget : widgets)
        widget->announceVisibility(false);
    qDeleteAll(widgets);
    qDeleteAll(results);

    // With the pages deleted, the new-search area is the current widget of the stack.
    d->m_widget->currentWidget()->setFocus(Qt::OtherFocusReason);
    d->m_expandCollapseButton->setEnabled(false);
    emit navigateStateUpdate();
}

bool SearchResultWindow::hasFocus() const
{
    if (!d->m_widget)
        return false;
    // This names the child that last got the focus inside the stack, even if the focus has since
    // moved elsewhere in the window, hence the comparison with the window's own focus widget.
    QWidget *widget = d->m_widget->focusWidget();
    return widget && widget->window()->focusWidget() == widget;
}

bool SearchResultWindow::canFocus() const
{
    if (d->isSearchVisible())
        return d->visibleSearchResultWidget()->canTakeFocus();
    return true;
}

void SearchResultWindow::setFocus()
{
    d->ensureWidgets();
    if (!d->isSearchVisible())
        d->m_widget->currentWidget()->setFocus(Qt::OtherFocusReason);
    else
        d->visibleSearchResultWidget()->focusContent();
}

// Keeps the look for later pages and hands it to the open ones. An invalid highlight color falls
// back to the matching plain text color, so if both are invalid, matches get the same colors as
// the rest of the line.
void SearchResultWindow::setTextEditorFont(const QFont &font,
                                           const QColor &textForegroundColor,
                                           const QColor &textBackgroundColor,
                                           const QColor &highlightForegroundColor,
                                           const QColor &highlightBackgroundColor)
{
    d->m_font = font;
    ResultColors colors;
    colors.plainBackground = textBackgroundColor;
    colors.plainForeground = textForegroundColor;
    colors.matchBackground = highlightBackgroundColor.isValid() ? highlightBackgroundColor
                                                                : textBackgroundColor;
    colors.matchForeground = highlightForegroundColor.isValid() ? highlightForegroundColor
                                                                : textForegroundColor;
    d->m_colors = colors;
    for (SearchResultWidget *widget : qAsConst(d->m_searchResultWidgets))
        widget->setTextEditorFont(font, colors);
}

void SearchResultWindow::setTabWidth(int width)
{
    d->m_tabWidth = width;
    for (SearchResultWidget *widget : qAsConst(d->m_searchResultWidgets))
        widget->setTabWidth(width);
}

void SearchResultWindow::popupNewSearchPage()
{
    d->setCurrentIndex(0, true);
    popup(ModeSwitch | WithFocus | EnsureSizeHint);
}

// A missing key counts as false. During construction no search is shown yet, so the toggled
// handler returns without touching a page.
void SearchResultWindow::loadExpandSetting()
{
    QSettings *settings = ICore::settings();
    d->m_expandCollapseAction->setChecked(
        settings->value(QLatin1String(SettingsKeySection) + '/' + SettingsKeyExpandResults,
                        false).toBool());
}

void SearchResultWindow::saveExpandSetting()
{
    QSettings *settings = ICore::settings();
    settings->setValue(QLatin1String(SettingsKeySection) + '/' + SettingsKeyExpandResults,
                       d->m_expandCollapseAction->isChecked());
}

// Asks whether there are results at all, not where the selection is, which is why canPrevious can
// share the answer.
bool SearchResultWindow::canNext() const
{
    if (d->isSearchVisible())
        return d->visibleSearchResultWidget()->resultCount() > 0;
    return false;
}

bool SearchResultWindow::canPrevious() const
{
    return canNext();
}

void SearchResultWindow::goToNext()
{
    if (d->isSearchVisible())
        d->visibleSearchResultWidget()->jumpToNextHit();
}

void SearchResultWindow::goToPrev()
{
    if (d->isSearchVisible())
        d->visibleSearchResultWidget()->jumpToPreviousHit();
}

bool SearchResultWindow::canNavigate() const
{
    return true;
}

} // namespace Core
