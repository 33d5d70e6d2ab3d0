/*
 * Opens, switches and closes the pages of the Help mode. A page is added to or removed from the
 * model first and the central widget's stack second, and the model row serves as the stack
 * position, so both must keep the same order. Switching runs the other way for the views: the
 * stack changes first, then the combo box and the side bar list are set from its current index.
 * The list and the switcher only emit signals, and the slots here do the work. At least one page
 * has to stay open, which removePage() asserts.
 */
#include "openpagesmanager.h"

#include "centralwidget.h"
#include "helpviewer.h"
#include "localhelpmanager.h"
#include "openpagesmodel.h"
#include "openpagesswitcher.h"
#include "openpageswidget.h"
#include "qhelpengine.h"

#include <core/modemanager.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>

namespace Help::Internal {

// Set by the constructor and cleared by the destructor; instance() may be called only between the
// two, and a second manager trips the assertion.
static OpenPagesManager *m_instance = nullptr;

OpenPagesManager::OpenPagesManager(QObject *parent)
    : QObject(parent)
    , m_model(new OpenPagesModel(this))
{
    Q_ASSERT(!m_instance);
    m_instance = this;
}

OpenPagesManager::~OpenPagesManager()
{
    m_instance = nullptr;
    // The popup is created without a parent, so no other widget deletes it. If it was never made,
    // deleting the null pointer does nothing.
    delete m_openPagesSwitcher;
    // A box no tool bar took is still ours.
    if (m_comboBox && !m_comboBox->parent())
        delete m_comboBox;
}

OpenPagesManager &OpenPagesManager::instance()
{
    Q_ASSERT(m_instance);
    return *m_instance;
}

QComboBox *OpenPagesManager::comboBox()
{
    if (!m_comboBox) {
        // The QPointer turns null when a tool bar deletes the box, and the next call then builds a
        // new one.
        m_comboBox = new QComboBox;
        m_comboBox->setModel(m_model);
        m_comboBox->setContextMenuPolicy(Qt::CustomContextMenu);
        // activated() fires only for a choice made by the user, so the setCurrentIndex() in
        // selectCurrentPage() does not lead back into setCurrentPage().
        connect(m_comboBox, QOverload<int>::of(&QComboBox::activated),
                this, QOverload<int>::of(&OpenPagesManager::setCurrentPage));
        connect(m_comboBox, &QWidget::customContextMenuRequested,
                this, &OpenPagesManager::openPagesContextMenu);
    }
    return m_comboBox;
}

QWidget *OpenPagesManager::pagesWidget()
{
    if (!m_openPagesWidget) {
        m_openPagesWidget = new OpenPagesWidget(m_model);
        connect(m_openPagesWidget, &OpenPagesWidget::setCurrentPage,
                this, QOverload<const QModelIndex &>::of(&OpenPagesManager::setCurrentPage));
        connect(m_openPagesWidget, &OpenPagesWidget::closePage,
                this, &OpenPagesManager::closePage);
        connect(m_openPagesWidget, &OpenPagesWidget::closePagesExcept,
                this, &OpenPagesManager::closePagesExcept);
    }
    return m_openPagesWidget;
}

OpenPagesSwitcher *OpenPagesManager::switcher()
{
    if (!m_openPagesSwitcher) {
        m_openPagesSwitcher = new OpenPagesSwitcher(m_model);
        // closePagesExcept() needs no connection: the list emits it only from its context menu,
        // which the switcher turns off.
        connect(m_openPagesSwitcher, &OpenPagesSwitcher::closePage,
                this, &OpenPagesManager::closePage);
        connect(m_openPagesSwitcher, &OpenPagesSwitcher::setCurrentPage,
                this, QOverload<const QModelIndex &>::of(&OpenPagesManager::setCurrentPage));
    }
    return m_openPagesSwitcher;
}

// The model appends, so the new page is found in the last row. The central widget is not told
// here; callers hand the viewer to addViewer() themselves.
void OpenPagesManager::addPage(const QUrl &url, qreal zoom)
{
    m_model->addPage(url, zoom);
    HelpViewer *page = m_model->pageAt(m_model->rowCount() - 1);
    connect(page, &HelpViewer::newPageRequested,
            this, QOverload<const QUrl &>::of(&OpenPagesManager::createPage));
}

void OpenPagesManager::restorePages()
{
    const QString homePage = LocalHelpManager::homePage();
    // A page opened from another help widget before the mode was first shown
    // is in the widget already.
    const int first = m_model->rowCount();
    int selected = 0;
    switch (LocalHelpManager::startOption()) {
    case LocalHelpManager::ShowHomePage:
        addPage(QUrl(homePage), 0);
        break;
    case LocalHelpManager::ShowBlankPage:
        addPage(QUrl(QLatin1String("about:blank")), 0);
        break;
    case LocalHelpManager::ShowLastSessionTabs: {
        const QStringList pages = LocalHelpManager::lastShownPages();
        if (pages.isEmpty())
            break;
        QList<float> zooms = LocalHelpManager::lastShownPagesZoom();
        // zooms.at(i) below needs an entry for each page, so a shorter stored list is filled up
        // with 0, the value the other start options pass.
        while (zooms.count() < pages.count())
            zooms.append(0);
        selected = qMax(0, LocalHelpManager::lastSelectedTab());
        const QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
        for (int i = 0; i < pages.count(); ++i) {
            const QUrl url(pages.at(i));
            // A page the help engine cannot find is dropped; about:blank is compared by its text,
            // since no help file stands behind it.
            if (engine.findFile(url).isValid() || pages.at(i) == QLatin1String("about:blank"))
                addPage(url, zooms.at(i));
            else if (selected > 0 && selected >= i)
                --selected;
        }
        break;
    }
    default:
        break;
    }

    // Covers an empty session list, stored pages that were all dropped and an unknown option;
    // setCurrentPage() below needs at least one row.
    if (m_model->rowCount() == 0)
        addPage(QUrl(homePage), 0);

    CentralWidget *central = CentralWidget::instance();
    for (int i = first; i < m_model->rowCount(); ++i)
        central->addViewer(m_model->pageAt(i));
    emit pagesChanged();

    // The restored pages start at row first. With one page open beforehand and no stored page
    // found, first is 1 and selected 0, but the only row is 0; qMin(1, 0) keeps the index inside
    // the model.
    setCurrentPage(qMin(first + selected, m_model->rowCount() - 1));
    if (m_openPagesSwitcher)
        m_openPagesSwitcher->syncSelection();
}

HelpViewer *OpenPagesManager::createPage()
{
    return createPage(QUrl(QLatin1String("about:blank")));
}

HelpViewer *OpenPagesManager::createPage(const QUrl &url)
{
    // Null is a normal result: the URL was opened externally and there is no page. An invalid URL
    // skips this test and gives a page with nothing loaded.
    if (url.isValid() && HelpViewer::openExternally(url))
        return nullptr;

    addPage(url, 0);
    const int index = m_model->rowCount() - 1;
    HelpViewer *page = m_model->pageAt(index);
    CentralWidget::instance()->addViewer(page);
    emit pagesChanged();
    setCurrentPage(index);
    return page;
}

void OpenPagesManager::setCurrentPage(int index)
{
    // The stack has to switch before selectCurrentPage() reads its current index, or the combo box
    // and the list would go back to the old page.
    CentralWidget::instance()->setCurrentViewer(m_model->pageAt(index));
    selectCurrentPage();
}

void OpenPagesManager::setCurrentPage(const QModelIndex &index)
{
    if (index.isValid())
        setCurrentPage(index.row());
}

void OpenPagesManager::selectCurrentPage()
{
    const int index = CentralWidget::instance()->currentIndex();
    comboBox()->setCurrentIndex(index);
    if (m_openPagesWidget)
        m_openPagesWidget->syncSelection();
}

void OpenPagesManager::closeCurrentPage()
{
    // The page to close is the row selected in the side bar list, so nothing happens until
    // pagesWidget() has built that list.
    if (!m_openPagesWidget)
        return;
    const QModelIndexList selected = m_openPagesWidget->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    Q_ASSERT(selected.count() == 1);

    if (m_model->rowCount() == 1) {
        // The last page stays; without return-on-close there is nothing to do.
        if (LocalHelpManager::returnOnClose())
            Core::ModeManager::activateMode("Edit");
        return;
    }
    removePage(selected.first().row());
}

// Callers must make sure that a second page is open; OpenPagesWidget checks the row count before
// it offers or emits a close.
void OpenPagesManager::closePage(const QModelIndex &index)
{
    if (index.isValid())
        removePage(index.row());
}

void OpenPagesManager::closePagesExcept(const QModelIndex &index)
{
    if (!index.isValid() || m_model->rowCount() < 2)
        return;
    // The page is remembered by its viewer because rows shift during the loop. With four pages and
    // row 2 kept, row 0 is removed twice, the kept page is then row 0, i becomes 1 and row 1 is
    // removed.
    const HelpViewer *kept = m_model->pageAt(index.row());
    int i = 0;
    while (m_model->rowCount() > 1) {
        if (m_model->pageAt(i) == kept)
            ++i;
        else
            removePage(i);
    }
}

// Next is one row up the list, previous one row down.
void OpenPagesManager::gotoNextPage()
{
    switchPage(-1);
}

void OpenPagesManager::gotoPreviousPage()
{
    switchPage(1);
}

void OpenPagesManager::switchPage(int step)
{
    // While the popup is visible only its highlight moves, and the page changes once the choice is
    // accepted. Otherwise the highlight first returns to the current page, so that the step counts
    // from there.
    OpenPagesSwitcher *popup = switcher();
    if (popup->isVisible()) {
        popup->moveSelection(step);
        return;
    }
    popup->syncSelection();
    popup->moveSelection(step);
    showSwitcherOrSelect();
}

void OpenPagesManager::removePage(int index)
{
    Q_ASSERT(m_model->rowCount() > 1);
    // The model only schedules the viewer's deletion, so the viewer still exists when the central
    // widget takes it out of the stack.
    m_model->removePage(index);
    CentralWidget::instance()->removeViewerAt(index);
    emit pagesChanged();
    if (m_openPagesWidget)
        m_openPagesWidget->syncSelection();
}

void OpenPagesManager::showSwitcherOrSelect()
{
    OpenPagesSwitcher *popup = switcher();
    // Asks for the keys held right now. If they are already up, the popup would get no release
    // event to close it, so the choice is accepted without showing it.
    if (QApplication::queryKeyboardModifiers() == Qt::NoModifier) {
        popup->acceptCurrentAndHide();
        return;
    }
    const QWidget *central = CentralWidget::instance();
    const QPoint origin = central->mapToGlobal(QPoint(0, 0));
    // The popup is a window of its own and needs screen coordinates. With the central widget at x
    // 100 and 1000 wide, a popup 300 wide goes to 100 + 700 / 2 = 450.
    popup->move(origin.x() + (central->width() - popup->width()) / 2,
                origin.y() + (central->height() - popup->height()) / 2);
    popup->setVisible(true);
}

void OpenPagesManager::openPagesContextMenu(const QPoint &point)
{
    // The model gives the page's URL as its tool tip. It is the current page's, wherever in the
    // box the click fell.
    const QString fileName = m_comboBox->itemData(m_comboBox->currentIndex(),
                                                  Qt::ToolTipRole).toString();
    if (fileName.isEmpty())
        return;

    QMenu menu;
    QAction *copy = menu.addAction(tr("Copy Full Path to Clipboard"));
    if (menu.exec(m_comboBox->mapToGlobal(point)) == copy)
        QApplication::clipboard()->setText(fileName);
}

} // namespace Help::Internal
