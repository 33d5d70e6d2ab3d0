#pragma once

#include "ilocatorfilter.h"

#include <QFutureWatcher>
#include <QMap>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QAction;
class QMenu;
class QTimer;
class QTreeView;
QT_END_NAMESPACE

namespace Utils {
class FancyLineEdit;
class ProgressIndicator;
} // namespace Utils

namespace Core {
namespace Internal {

class CompletionList;
class Locator;
class LocatorModel;

// The locator field of the status bar with its result list. A search never
// waits: a newer text cancels the running search and is searched once the
// cancelled one has ended.
class LocatorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LocatorWidget(Locator *locator);
    ~LocatorWidget() override;

    // Cancels the running search and waits for its end.
    void endRunningSearch();

    void rebuildFilterMenu();
    void show(const QString &text, int selectionStart = -1, int selectionLength = 0);
    void setPlaceholderText(const QString &text);

    // Prefix choice: the filters and the text they search.
    QList<ILocatorFilter *> filtersFor(const QString &text, QString &searchText) const;

    Utils::FancyLineEdit *lineEdit() const { return m_fileLineEdit; }
    // Made when first wanted: most sessions never show it.
    QTreeView *completionList();
    QAbstractItemModel *model() const;
    QMenu *filterMenu() const { return m_filterMenu; }

public slots:
    void showPopup();
    void showPopupNow();
    void acceptCurrentEntry();
    void filterSelected();
    void showConfigureDialog();
    void addSearchResults(int firstIndex, int endIndex);
    void handleSearchFinished();
    void scheduleAcceptCurrentEntry();
    void setFocusToCurrentMode();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    CompletionList *ensureCompletionList();
    void showCompletionList();
    void setUpLineEditImages();
    void startSearch(const QString &text);
    void showProgressIndicator();

    Locator *m_locator = nullptr;
    LocatorModel *m_locatorModel = nullptr;
    CompletionList *m_completionList = nullptr;
    QMenu *m_filterMenu = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_configAction = nullptr;
    Utils::FancyLineEdit *m_fileLineEdit = nullptr;
    QTimer *m_showPopupTimer = nullptr;
    QFutureWatcher<LocatorFilterEntry> *m_entriesWatcher = nullptr;
    QMap<Id, QAction *> m_filterActionMap;
    QString m_requestedSearchText;
    bool m_needsClearResult = true;
    bool m_updateRequested = false;
    bool m_acceptRequested = false;
    bool m_possibleToolTipRequest = false;
    bool m_imagesSetUp = false;
    Utils::ProgressIndicator *m_progressIndicator = nullptr;
    QTimer *m_showProgressTimer = nullptr;
};

} // namespace Internal
} // namespace Core
