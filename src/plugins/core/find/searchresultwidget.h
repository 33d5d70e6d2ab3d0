/*
 * Declares the page of a single search as SearchResultWindow drives it: calls go in through the
 * public methods, and events come back as signals. The window itself reacts to restarted,
 * requestPopup and navigateStateChanged. For the first two it finds the page with sender() and
 * qobject_cast, which needs the Q_OBJECT macro here. Its widget stack owns the page, and the
 * window deletes it when the history is trimmed or cleared.
 */
#pragma once

#include "searchresultitem.h"

#include <core/infobar.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

namespace Core::Internal {

class SearchResultTreeView;

// The page of one search in the results pane: header with count, replace
// row, canceled line, notices and the tree of hits. The searcher sees it only
// through its Core::SearchResult handle.
class SearchResultWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchResultWidget(QWidget *parent = nullptr);
    ~SearchResultWidget() override;

    void addSingleResult(const QString &fileName, int lineNumber, const QString &lineText,
                         int searchTermStart, int searchTermLength,
                         const QVariant &userData = QVariant());
    void addResultItems(QList<SearchResultItem> items, Search::AddMode mode);
    // The pane offers next and previous for the shown page only while this is above 0.
    int resultCount() const;

    void setTextToReplace(const QString &textToReplace);
    QString textToReplace() const;
    void setDescription(const QString &label, const QString &toolTip, const QString &term);
    void setPreserveCaseOffered(bool offered);
    void setReplaceMode(bool supported, const QString &settingsGroup = QString());
    void showReplaceRow(bool show);
    // The window sets this on creation from its expand action, and again when that action is
    // toggled while the page is shown.
    void setAutoExpand(bool expand);
    void expandTree();
    void collapseTree();
    void setTabWidth(int tabWidth);
    void setTextEditorFont(const QFont &font, const ResultColors &colors);
    void setSearchAgainEnabled(bool enabled);
    void setSearchAgainSupported(bool supported);

    bool canTakeFocus() const;
    void focusContent();
    void jumpToNextHit();
    void jumpToPreviousHit();
    // The window calls this with false before another page takes over or this one leaves the
    // history, and with true once it is shown. Showing or hiding the whole pane is passed on here
    // too.
    void announceVisibility(bool visible);
    void resetForRestart();

signals:
    void activated(const Core::SearchResultItem &item);
    void replaceButtonClicked(const QString &replaceText,
                              const QList<Core::SearchResultItem> &checkedItems,
                              bool preserveCase);
    void searchAgainRequested();
    void cancelled();
    void paused(bool paused);
    // The window answers by moving the page to the front of the history, unless it is there
    // already.
    void restarted();
    void visibilityChanged(bool visible);
    void requestPopup(bool focus);
    void navigateStateChanged();

public slots:
    void finishSearch(bool canceled);
    void sendRequestPopup();

private slots:
    void handleJumpToSearchResult(const Core::SearchResultItem &item);
    void handleReplaceButton();
    void cancel();
    void searchAgain();

private:
    void handleFirstResults();
    void showSizeWarning();
    void cancelAfterSizeWarning();
    void continueAfterSizeWarning();
    void removeSizeWarning();
    void updateMatchesFoundLabel();
    QList<SearchResultItem> checkedItems() const;

    SearchResultTreeView *m_searchResultTreeView = nullptr;
    int m_count = 0;
    QString m_dontAskAgainGroup;
    QFrame *m_messageWidget = nullptr;
    // Members are destroyed in reverse order of declaration, so the display goes before the bar.
    InfoBar m_infoBar;
    InfoBarDisplay m_infoBarDisplay;
    QWidget *m_replaceWidget = nullptr;
    QLabel *m_replaceLabel = nullptr;
    Utils::FancyLineEdit *m_replaceTextEdit = nullptr;
    QToolButton *m_replaceButton = nullptr;
    QToolButton *m_searchAgainButton = nullptr;
    QCheckBox *m_preserveCaseCheck = nullptr;
    QWidget *m_descriptionContainer = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_searchTerm = nullptr;
    QToolButton *m_cancelButton = nullptr;
    QLabel *m_matchesFoundLabel = nullptr;
    bool m_preserveCaseSupported = true;
    bool m_isShowingReplaceUI = false;
    bool m_searchAgainSupported = false;
    bool m_replaceSupported = false;
};

} // namespace Core::Internal
