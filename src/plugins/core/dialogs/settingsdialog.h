#pragma once

#include <core/id.h>

#include <QDialog>
#include <QList>
#include <QSet>

QT_BEGIN_NAMESPACE
class QEventLoop;
class QLabel;
class QModelIndex;
class QStackedLayout;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

namespace Core {

class IOptionsPage;

namespace Internal {

class Category;
class CategoryFilterModel;
class CategoryListView;
class CategoryModel;

// The settings dialog over every option page in the plugin pool. Only one
// exists at a time; each opening builds it, and its page widgets, anew.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // The running dialog, or a new one, switched to the page (the last shown
    // page when the id is invalid).
    static SettingsDialog *dialogFor(QWidget *parent, Id initialPage);

    // Runs the dialog; a second caller waits until it closes. True when
    // Apply or OK was pressed.
    bool runModal();

    QSize sizeHint() const override;

public slots:
    void done(int result) override;
    void accept() override;
    void reject() override;

private slots:
    void categoryRowChanged(const QModelIndex &current);
    void pageTabChanged(int tab);
    void applyFilter(const QString &text);
    void applyVisitedPages();

private:
    explicit SettingsDialog(QWidget *parent);

    void buildLayout();
    void selectPage(Id pageId);
    void selectCategory(int row);
    void buildCategoryTabs(Category *category);
    void enableMatchingTabs(Category *category, const QString &text);
    void detachTabSignals();

    const QList<IOptionsPage *> m_pages;
    QSet<IOptionsPage *> m_visitedPages;
    CategoryFilterModel *m_proxyModel = nullptr;
    CategoryModel *m_model = nullptr;
    Id m_currentPage;
    QStackedLayout *m_pageStack = nullptr;
    Utils::FancyLineEdit *m_filterLineEdit = nullptr;
    CategoryListView *m_categoryList = nullptr;
    QLabel *m_headerLabel = nullptr;
    bool m_running = false;
    bool m_applied = false;
    bool m_finished = false;
    QList<QEventLoop *> m_eventLoops;
};

} // namespace Internal
} // namespace Core
