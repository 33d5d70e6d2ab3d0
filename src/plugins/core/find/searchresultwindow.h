#pragma once

#include "searchresult.h"

#include <core/ioutputpane.h>

#include <functional>

QT_BEGIN_NAMESPACE
class QFont;
QT_END_NAMESPACE

namespace Core {

namespace Internal { class SearchResultWindowPrivate; }

// The "Search Results" pane: a page for starting a new search and the last
// twelve searches, each reached through the handle startNewSearch returns.
class SearchResultWindow : public IOutputPane
{
    Q_OBJECT

public:
    enum ResultMode {
        FindOnly = 0,
        FindAndReplace = 1
    };

    enum CaseChoice {
        PreserveCaseOffered = 0,
        PreserveCaseHidden = 1
    };

    // The window's stack takes ownership of the new-search panel, which the
    // second form makes only when the pane's widgets are first needed.
    explicit SearchResultWindow(QWidget *newSearchPanel);
    explicit SearchResultWindow(std::function<QWidget *()> newSearchPanel);
    ~SearchResultWindow() override;

    static SearchResultWindow *instance();

    QWidget *outputWidget(QWidget *parent) override;
    QList<QWidget *> toolBarWidgets() const override;
    QString displayName() const override;
    int priorityInStatusBar() const override;
    void visibilityChanged(bool visible) override;
    void setFocus() override;
    bool hasFocus() const override;
    bool canFocus() const override;
    bool canNavigate() const override;
    bool canNext() const override;
    bool canPrevious() const override;
    void goToNext() override;
    void goToPrev() override;

    void setTextEditorFont(const QFont &font, const QColor &textForegroundColor,
                           const QColor &textBackgroundColor,
                           const QColor &highlightForegroundColor,
                           const QColor &highlightBackgroundColor);
    void setTabWidth(int width);

    // The settings group names the "cannot be undone" notice of replace pages.
    SearchResult *startNewSearch(const QString &label, const QString &toolTip,
                                 const QString &searchTerm, ResultMode searchOrSearchAndReplace = FindOnly,
                                 CaseChoice caseChoice = PreserveCaseOffered,
                                 const QString &settingsGroup = QString());

    void popupNewSearchPage();
    void loadExpandSetting();
    void saveExpandSetting();

public slots:
    void clearContents() override;

private:
    Internal::SearchResultWindowPrivate *d;
};

} // namespace Core
