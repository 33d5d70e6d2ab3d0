/*
 * Puts the hit tree together with a header for cancelling, repeating and replacing, and turns user
 * actions into signals for whoever runs the search. Batches come in through addResultItems, the
 * first of which sets up focus and the replace row. Once the count passes a limit, the search is
 * paused until the user answers a question in the info bar. finishSearch enables replacing and
 * swaps the cancel button for the one that searches again, and resetForRestart brings the widget
 * back to the running state. The info bar entry for the size warning doubles as the sign that the
 * search is paused.
 */
#include "searchresultwidget.h"

#include "findplugin.h"
#include "itemviewfind.h"
#include "searchresulttreeitems.h"
#include "searchresulttreemodel.h"
#include "searchresulttreeview.h"

#include <aggregation/aggregate.h>

#include <utils/fancylineedit.h>
#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core::Internal {

static const int SearchResultWarningLimit = 200000;
static const char SizeWarningId[] = "sizeWarningLabel";

// The replace field: as wide as its text, and never narrower than 25 'x'.
class WideEnoughLineEdit : public Utils::FancyLineEdit
{
public:
    explicit WideEnoughLineEdit(QWidget *parent)
        : Utils::FancyLineEdit(parent)
    {
        setFiltering(true);
        setPlaceholderText(QString());
        // The layout asks for sizeHint again only after updateGeometry, so without this the field
        // would keep its width while the text grows.
        connect(this, &QLineEdit::textChanged, this, &QWidget::updateGeometry);
    }

    QSize sizeHint() const override
    {
        // The minimum hint brings the height and the room for frame and margins, and the text's
        // width is added to it. With an 'x' of 7 pixels, a text of 100 pixels adds 175 and one of
        // 240 adds 240.
        QSize sh = QLineEdit::minimumSizeHint();
        sh.rwidth() += qMax(25 * fontMetrics().horizontalAdvance(QLatin1Char('x')),
                            fontMetrics().horizontalAdvance(text()));
        return sh;
    }
};

static void applyFrameStyle(QFrame *frame, const QPalette &palette)
{
    const Utils::Theme *theme = Utils::globalTheme();
    if (theme && theme->flag(Utils::Theme::DrawSearchResultWidgetFrame)) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(1);
    }
    // The palette alone would not show as a background: a plain frame fills its area with the
    // window colour only with auto fill on.
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
}

static void setThemeColor(QPalette *palette, QPalette::ColorRole role, Utils::Theme::Color color)
{
    // Without an installed theme keep the style's colour.
    const QColor themeColor = Utils::globalThemeColor(color);
    if (themeColor.isValid())
        palette->setColor(role, themeColor);
}

static QToolButton *createTextButton(const QString &text, QWidget *parent)
{
    auto button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setText(text);
    return button;
}

SearchResultWidget::SearchResultWidget(QWidget *parent)
    : QWidget(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QPalette headerPalette = palette();
    setThemeColor(&headerPalette, QPalette::Window, Utils::Theme::InfoBarBackground);
    setThemeColor(&headerPalette, QPalette::WindowText, Utils::Theme::InfoBarText);
    auto topWidget = new QFrame;
    applyFrameStyle(topWidget, headerPalette);
    layout->addWidget(topWidget);
    auto topLayout = new QVBoxLayout(topWidget);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->setSpacing(2);

    QPalette canceledPalette = headerPalette;
    setThemeColor(&canceledPalette, QPalette::WindowText, Utils::Theme::CanceledSearchTextColor);
    // Stays hidden until finishSearch reports a canceled search.
    m_messageWidget = new QFrame;
    applyFrameStyle(m_messageWidget, canceledPalette);
    auto messageLayout = new QHBoxLayout(m_messageWidget);
    messageLayout->setContentsMargins(2, 2, 2, 2);
    auto messageLabel = new QLabel(tr("Search was canceled."));
    messageLabel->setPalette(canceledPalette);
    messageLayout->addWidget(messageLabel);
    layout->addWidget(m_messageWidget);
    m_messageWidget->setVisible(false);

    // The frames added so far take places 0 and 1 of the layout and the tree is added later, so 2
    // is the place between them.
    m_infoBarDisplay.setTarget(layout, 2);
    m_infoBarDisplay.setInfoBar(&m_infoBar);

    m_searchResultTreeView = new SearchResultTreeView(this);
    m_searchResultTreeView->setFrameStyle(QFrame::NoFrame);
    m_searchResultTreeView->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The aggregate ties the find support to the tree view, so that code holding the view can look
    // it up there. It searches the text of the rows.
    auto agg = new Aggregation::Aggregate;
    agg->add(m_searchResultTreeView);
    agg->add(new ItemViewFind(m_searchResultTreeView, SearchResultTreeModel::LineTextRole));
    layout->addWidget(m_searchResultTreeView);

    auto findRow = new QWidget(topWidget);
    auto findRowLayout = new QHBoxLayout(findRow);
    findRowLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(findRow);

    m_descriptionContainer = new QWidget(findRow);
    auto descriptionLayout = new QHBoxLayout(m_descriptionContainer);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    m_descriptionContainer->setMinimumWidth(200);
    m_descriptionContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Both show names and search terms: plain text, never markup.
    m_label = new QLabel(m_descriptionContainer);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setVisible(false);
    m_searchTerm = new QLabel(m_descriptionContainer);
    m_searchTerm->setTextFormat(Qt::PlainText);
    m_searchTerm->setVisible(false);
    descriptionLayout->addWidget(m_label);
    descriptionLayout->addWidget(m_searchTerm);

    m_cancelButton = createTextButton(tr("Cancel"), findRow);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &SearchResultWidget::cancel);
    m_searchAgainButton = createTextButton(tr("Search again"), findRow);
    m_searchAgainButton->setToolTip(tr("Repeat the search with same parameters."));
    m_searchAgainButton->setVisible(false);
    connect(m_searchAgainButton, &QAbstractButton::clicked,
            this, &SearchResultWidget::searchAgain);
    m_matchesFoundLabel = new QLabel(findRow);
    // Gives the label its text for zero hits, and needs the label to exist.
    updateMatchesFoundLabel();

    findRowLayout->addWidget(m_descriptionContainer);
    findRowLayout->addWidget(m_cancelButton);
    findRowLayout->addWidget(m_searchAgainButton);
    findRowLayout->addStretch(2);
    findRowLayout->addWidget(m_matchesFoundLabel);

    m_replaceWidget = new QWidget(topWidget);
    auto replaceLayout = new QHBoxLayout(m_replaceWidget);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(m_replaceWidget);
    m_replaceLabel = new QLabel(tr("Replace with:"), m_replaceWidget);
    m_replaceTextEdit = new WideEnoughLineEdit(m_replaceWidget);
    m_replaceTextEdit->setMinimumWidth(120);
    // Field, button and check box start disabled. The field is enabled by the first hits, so that
    // the user can type while the search runs, the other two only by finishSearch.
    m_replaceTextEdit->setEnabled(false);
    setTabOrder(m_replaceTextEdit, m_searchResultTreeView);
    connect(m_replaceTextEdit, &QLineEdit::returnPressed,
            this, &SearchResultWidget::handleReplaceButton);
    m_replaceButton = createTextButton(tr("Replace"), m_replaceWidget);
    m_replaceButton->setToolTip(tr("Replace all occurrences."));
    m_replaceButton->setEnabled(false);
    connect(m_replaceButton, &QAbstractButton::clicked,
            this, &SearchResultWidget::handleReplaceButton);
    m_preserveCaseCheck = new QCheckBox(tr("Preserve case"), m_replaceWidget);
    m_preserveCaseCheck->setEnabled(false);
    // Without the plugin the box just keeps its own state. clicked is sent for user actions and
    // not for setChecked, so presetting the box does not write the flag back.
    if (FindPlugin *plugin = FindPlugin::instance()) {
        m_preserveCaseCheck->setChecked(plugin->hasFindFlag(FindPreserveCase));
        connect(m_preserveCaseCheck, &QAbstractButton::clicked,
                plugin, &FindPlugin::setPreserveCase);
    }
    replaceLayout->addWidget(m_replaceLabel);
    replaceLayout->addWidget(m_replaceTextEdit);
    replaceLayout->addWidget(m_replaceButton);
    replaceLayout->addWidget(m_preserveCaseCheck);
    replaceLayout->addStretch(2);
    m_replaceWidget->setVisible(false);

    connect(m_searchResultTreeView, &SearchResultTreeView::jumpToSearchResult,
            this, &SearchResultWidget::handleJumpToSearchResult);
}

SearchResultWidget::~SearchResultWidget()
{
    // The entry is there only while the question is open and the search waits for an answer.
    // cancelled goes out before the pause is lifted, so receivers learn of the end before they
    // could go on.
    if (m_infoBar.containsInfo(SizeWarningId)) {
        m_infoBar.suppressInfo(SizeWarningId);
        emit cancelled();
        emit paused(false);
    }
}

void SearchResultWidget::addSingleResult(const QString &fileName, int lineNumber,
                                         const QString &lineText, int searchTermStart,
                                         int searchTermLength, const QVariant &userData)
{
    SearchResultItem item;
    // The file name becomes a single path part, so the tree has one node per file with its hits
    // directly below.
    item.pathParts = QStringList(QDir::toNativeSeparators(fileName));
    item.lineNumber = lineNumber;
    item.lineText = lineText;
    item.searchTermStart = searchTermStart;
    item.searchTermLength = searchTermLength;
    item.useEditorFont = true;
    item.userData = userData;
    addResultItems({item}, Search::AppendInOrder);
}

void SearchResultWidget::addResultItems(QList<SearchResultItem> items, Search::AddMode mode)
{
    const bool firstItems = m_count == 0;
    // The size has to be read before the list is moved away in the next call. Moving it also keeps
    // it unshared, which lets the model take the hits over without copying them.
    m_count += items.size();
    m_searchResultTreeView->addResults(std::move(items), mode);
    updateMatchesFoundLabel();
    // m_count was zero before this batch, which is the case for a new widget and again after
    // resetForRestart.
    if (firstItems) {
        handleFirstResults();
        return;
    }
    // The count has to exceed the limit: 200000 hits raise no question, 200001 do. The info bar is
    // asked as well, so an open or already answered question does not come up again with each
    // batch.
    if (m_count > SearchResultWarningLimit && m_infoBar.canInfoBeAdded(SizeWarningId))
        showSizeWarning();
}

void SearchResultWidget::handleFirstResults()
{
    // The id contains the settings group, so turning the warning off for one group leaves it in
    // place for the others.
    if (!m_dontAskAgainGroup.isEmpty()) {
        const Id undoWarningId = Id("warninglabel/").withSuffix(m_dontAskAgainGroup);
        if (m_infoBar.canInfoBeAdded(undoWarningId)) {
            m_infoBar.addInfo(InfoBarEntry(undoWarningId, tr("This change cannot be undone."),
                                           InfoBarEntry::GlobalSuppressionOn));
        }
    }
    // Enabled and shown before it gets the focus, as Qt gives none to a disabled widget.
    m_replaceTextEdit->setEnabled(true);
    // handleReplaceButton hides the row, so the first hits of a repeated search have to bring it
    // back.
    showReplaceRow(m_replaceSupported);
    if (m_replaceSupported) {
        m_replaceTextEdit->setFocus(Qt::OtherFocusReason);
        m_replaceTextEdit->selectAll();
    } else {
        m_searchResultTreeView->setFocus(Qt::OtherFocusReason);
    }
    // Selects the first row without making it the current one. The jump methods start from the
    // current index, not from the selection.
    m_searchResultTreeView->selectionModel()->select(
        m_searchResultTreeView->model()->index(0, 0, QModelIndex()),
        QItemSelectionModel::Select);
    emit navigateStateChanged();
}

void SearchResultWidget::showSizeWarning()
{
    // Paused first, so that the search does not go on delivering while the question is open.
    emit paused(true);
    InfoBarEntry info(SizeWarningId,
                      tr("The search resulted in more than %n items, do you still want to continue?",
                         nullptr, SearchResultWarningLimit));
    info.setCancelButtonInfo(tr("Cancel"), [this] { cancelAfterSizeWarning(); });
    info.setCustomButtonInfo(tr("Continue"), [this] { continueAfterSizeWarning(); });
    m_infoBar.addInfo(info);
    emit requestPopup(false);
}

void SearchResultWidget::cancelAfterSizeWarning()
{
    m_infoBar.suppressInfo(SizeWarningId);
    emit cancelled();
    emit paused(false);
}

void SearchResultWidget::continueAfterSizeWarning()
{
    // Suppressing the entry both closes it and keeps it from returning while the search continues
    // past the limit.
    m_infoBar.suppressInfo(SizeWarningId);
    emit paused(false);
}

void SearchResultWidget::removeSizeWarning()
{
    // Undoes the suppression too, so that a repeated search can ask again.
    m_infoBar.removeInfo(SizeWarningId);
    m_infoBar.enableInfo(SizeWarningId);
}

int SearchResultWidget::resultCount() const
{
    return m_count;
}

void SearchResultWidget::setTextToReplace(const QString &textToReplace)
{
    m_replaceTextEdit->setText(textToReplace);
}

QString SearchResultWidget::textToReplace() const
{
    return m_replaceTextEdit->text();
}

void SearchResultWidget::setDescription(const QString &label, const QString &toolTip,
                                        const QString &term)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
    m_descriptionContainer->setToolTip(toolTip);
    m_searchTerm->setText(term);
    m_searchTerm->setVisible(!term.isEmpty());
}

void SearchResultWidget::setPreserveCaseOffered(bool offered)
{
    // Kept apart from the box's own state, since a hidden box can still be checked.
    m_preserveCaseSupported = offered;
    m_preserveCaseCheck->setVisible(offered);
}

void SearchResultWidget::setReplaceMode(bool supported, const QString &settingsGroup)
{
    m_replaceSupported = supported;
    showReplaceRow(supported);
    m_dontAskAgainGroup = settingsGroup;
}

void SearchResultWidget::showReplaceRow(bool show)
{
    // Check boxes, replace row and flag change only together, here. focusContent relies on the
    // flag to know whether the row is in use.
    m_searchResultTreeView->model()->setShowCheckBoxes(show);
    m_replaceWidget->setVisible(show);
    m_isShowingReplaceUI = show;
}

void SearchResultWidget::setAutoExpand(bool expand)
{
    m_searchResultTreeView->setAutoExpand(expand);
}

void SearchResultWidget::expandTree()
{
    m_searchResultTreeView->expandAll();
}

void SearchResultWidget::collapseTree()
{
    m_searchResultTreeView->collapseAll();
}

void SearchResultWidget::setTabWidth(int tabWidth)
{
    m_searchResultTreeView->setTabWidth(tabWidth);
}

void SearchResultWidget::setTextEditorFont(const QFont &font, const ResultColors &colors)
{
    m_searchResultTreeView->setTextEditorFont(font, colors);
}

void SearchResultWidget::setSearchAgainEnabled(bool enabled)
{
    m_searchAgainButton->setEnabled(enabled);
}

void SearchResultWidget::setSearchAgainSupported(bool supported)
{
    m_searchAgainSupported = supported;
    // The cancel button stands for a running search, and the two buttons take turns. isVisibleTo
    // also works while this widget itself is hidden, when isVisible would be false for every
    // child.
    m_searchAgainButton->setVisible(supported && !m_cancelButton->isVisibleTo(this));
}

bool SearchResultWidget::canTakeFocus() const
{
    return m_count > 0;
}

void SearchResultWidget::focusContent()
{
    if (m_count <= 0)
        return;
    if (!m_isShowingReplaceUI) {
        m_searchResultTreeView->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With the replace row shown, the field is the default. If another child had the focus last,
    // the tree gets it instead.
    if (focusWidget() && focusWidget() != m_replaceTextEdit) {
        m_searchResultTreeView->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_replaceTextEdit->setFocus(Qt::OtherFocusReason);
    m_replaceTextEdit->selectAll();
}

void SearchResultWidget::jumpToNextHit()
{
    if (m_count <= 0)
        return;
    const QModelIndex index = m_searchResultTreeView->model()->nextHit(
        m_searchResultTreeView->currentIndex());
    if (!index.isValid())
        return;
    // Making the row current does not activate it, so the jump is sent explicitly. It also sets
    // the starting point for the next call. Without a current row the first call goes to the first
    // hit.
    m_searchResultTreeView->setCurrentIndex(index);
    m_searchResultTreeView->emitJumpToSearchResult(index);
}

void SearchResultWidget::jumpToPreviousHit()
{
    if (m_searchResultTreeView->model()->rowCount() == 0)
        return;
    const QModelIndex index = m_searchResultTreeView->model()->previousHit(
        m_searchResultTreeView->currentIndex());
    if (!index.isValid())
        return;
    m_searchResultTreeView->setCurrentIndex(index);
    m_searchResultTreeView->emitJumpToSearchResult(index);
}

void SearchResultWidget::announceVisibility(bool visible)
{
    emit visibilityChanged(visible);
}

void SearchResultWidget::finishSearch(bool canceled)
{
    // A search can end with the question still open, and the answer would then have nothing left
    // to act on.
    removeSizeWarning();
    const bool haveHits = m_count > 0;
    // Without hits there is nothing to replace, so the controls stay off.
    m_replaceTextEdit->setEnabled(haveHits);
    m_replaceButton->setEnabled(haveHits);
    m_preserveCaseCheck->setEnabled(haveHits);
    m_cancelButton->setVisible(false);
    m_messageWidget->setVisible(canceled);
    m_searchAgainButton->setVisible(m_searchAgainSupported);
}

void SearchResultWidget::resetForRestart()
{
    m_replaceTextEdit->setEnabled(false);
    m_replaceButton->setEnabled(false);
    m_searchResultTreeView->clear();
    // Zero makes the next batch count as the first, and it has to be set before the label below is
    // updated.
    m_count = 0;
    removeSizeWarning();
    m_cancelButton->setVisible(true);
    m_searchAgainButton->setVisible(false);
    m_messageWidget->setVisible(false);
    updateMatchesFoundLabel();
    // Sent last, when the tree is empty and the controls are set, so receivers can start
    // delivering at once.
    emit restarted();
}

void SearchResultWidget::sendRequestPopup()
{
    emit requestPopup(true);
}

void SearchResultWidget::handleJumpToSearchResult(const SearchResultItem &item)
{
    emit activated(item);
}

void SearchResultWidget::handleReplaceButton()
{
    // Return in the replace field reaches here before the search has ended.
    if (!m_replaceButton->isEnabled())
        return;
    m_infoBar.clear();
    // Hiding the row before the hits are collected loses nothing: check states are kept in the
    // tree's nodes, and only the display of the boxes is switched off.
    showReplaceRow(false);
    // The box is preset from the find flags even where it is not offered, so its state counts only
    // together with m_preserveCaseSupported.
    const bool preserveCase = m_preserveCaseSupported && m_preserveCaseCheck->isChecked();
    emit replaceButtonClicked(m_replaceTextEdit->text(), checkedItems(), preserveCase);
}

void SearchResultWidget::cancel()
{
    m_cancelButton->setVisible(false);
    // While the question is open the search is paused, and cancelling also has to close the entry
    // and lift the pause. In the other case the signal is enough.
    if (m_infoBar.containsInfo(SizeWarningId)) {
        cancelAfterSizeWarning();
        return;
    }
    emit cancelled();
}

void SearchResultWidget::searchAgain()
{
    emit searchAgainRequested();
}

// Collects the hits to replace from two levels, the top rows and the rows directly below them, as
// addSingleResult builds them. They come in the order of the rows.
QList<SearchResultItem> SearchResultWidget::checkedItems() const
{
    QList<SearchResultItem> result;
    SearchResultTreeModel *model = m_searchResultTreeView->model();
    const int fileCount = model->rowCount();
    for (int i = 0; i < fileCount; ++i) {
        const QModelIndex fileIndex = model->index(i, 0);
        // For an invalid index treeItemAtIndex returns the root, which would pass for a file here,
        // so validity is tested first.
        SearchResultTreeItem *fileItem = fileIndex.isValid()
                ? model->treeItemAtIndex(fileIndex) : nullptr;
        ORB_ASSERT(fileItem != 0, continue);
        for (int rowIndex = 0; rowIndex < fileItem->childCount(); ++rowIndex) {
            const QModelIndex textIndex = model->index(rowIndex, 0, fileIndex);
            SearchResultTreeItem *rowItem = textIndex.isValid()
                    ? model->treeItemAtIndex(textIndex) : nullptr;
            ORB_ASSERT(rowItem != 0, continue);
            // A partially checked row counts as checked.
            if (rowItem->checkState() != Qt::Unchecked)
                result << rowItem->item;
        }
    }
    return result;
}

void SearchResultWidget::updateMatchesFoundLabel()
{
    if (m_count == 0)
        m_matchesFoundLabel->setText(tr("No matches found."));
    else
        m_matchesFoundLabel->setText(tr("%n matches found.", nullptr, m_count));
}

} // namespace Core::Internal
