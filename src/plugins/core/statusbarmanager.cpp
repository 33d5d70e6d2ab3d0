/*
 * Splits the status bar into four places and fills them with the widgets of StatusBarWidget
 * objects that enter the object pool. A constructor builds the places at once; init() then
 * connects to the pool, so an object is placed only if it is added after that call. The list of
 * place widgets is indexed by position, which ties their order of creation to the numbers the
 * views carry. The width of the left part is written when the core asks for settings to be saved,
 * and restoreSettings() reads it back.
 */
#include "statusbarmanager.h"

#include "icore.h"
#include "mainwindow.h"
#include "minisplitter.h"
#include "statusbarwidget.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSettings>
#include <QStatusBar>

using ExtensionSystem::PluginManager;

namespace Core {
namespace Internal {

static const char kSettingsGroup[] = "StatusBar";
static const char kLeftSplitWidthKey[] = "LeftSplitWidth";

// Keeps the width of the left part when the status bar grows, so that only
// the right part takes the new space.
class NonResizingSplitter : public MiniSplitter
{
public:
    explicit NonResizingSplitter(QWidget *parent)
        : MiniSplitter(parent, MiniSplitter::Light)
    {
    }

protected:
    void resizeEvent(QResizeEvent *ev) override
    {
        // With a left part of 200, a bar 1000 wide gives 200 and 800, and one 150 wide gives 150
        // and 0.
        const int leftSplitWidth = qMin(sizes().value(0), ev->size().width());
        const int rightSplitWidth = qMax(0, ev->size().width() - leftSplitWidth);
        setSizes({leftSplitWidth, rightSplitWidth});
        // Calls past QSplitter, whose own handler would distribute the width over the parts again.
        QWidget::resizeEvent(ev);
    }
};

static QWidget *createWidget(QWidget *parent)
{
    auto w = new QWidget(parent);
    w->setLayout(new QHBoxLayout);
    w->setVisible(true);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    return w;
}

StatusBarManager::StatusBarManager(MainWindow *mainWnd)
    : QObject(mainWnd)
{
    setupPlaces(mainWnd->statusBar());
}

StatusBarManager::StatusBarManager(QStatusBar *statusBar, QObject *parent)
    : QObject(parent)
{
    setupPlaces(statusBar);
}

StatusBarManager::~StatusBarManager() = default;

void StatusBarManager::setupPlaces(QStatusBar *statusBar)
{
    m_splitter = new NonResizingSplitter(statusBar);
    // Stretch 10 against 0 for the corner gives the splitter the spare width.
    statusBar->insertPermanentWidget(0, m_splitter, 10);
    m_splitter->setChildrenCollapsible(false);

    // position 0
    QWidget *w = createWidget(m_splitter);
    w->layout()->setContentsMargins(0, 0, 3, 0);
    m_splitter->addWidget(w);
    m_statusBarWidgets.append(w);

    // positions 1 and 2, kept at the left of the right part
    QWidget *w2 = createWidget(m_splitter);
    // Ignored keeps the contents of these two places from dictating the width of the right part.
    w2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_splitter->addWidget(w2);
    w = createWidget(w2);
    w2->layout()->addWidget(w);
    m_statusBarWidgets.append(w);
    w = createWidget(w2);
    w2->layout()->addWidget(w);
    m_statusBarWidgets.append(w);
    // The cast holds because createWidget() installs a QHBoxLayout.
    static_cast<QBoxLayout *>(w2->layout())->addStretch(1);

    // position 3, the right corner
    w = createWidget(statusBar);
    statusBar->insertPermanentWidget(1, w, 0);
    m_statusBarWidgets.append(w);
}

void StatusBarManager::init()
{
    connect(PluginManager::instance(), &PluginManager::objectAdded,
            this, &StatusBarManager::objectAdded);
    connect(PluginManager::instance(), &PluginManager::aboutToRemoveObject,
            this, &StatusBarManager::aboutToRemoveObject);
    if (ICore *core = ICore::instance())
        connect(core, &ICore::saveSettingsRequested, this, &StatusBarManager::saveSettings);
}

QWidget *StatusBarManager::place(int position) const
{
    return m_statusBarWidgets.value(position);
}

void StatusBarManager::objectAdded(QObject *obj)
{
    auto view = qobject_cast<StatusBarWidget *>(obj);
    if (!view)
        return;

    // value() yields null for a position outside 0 to 3, where at() would be out of range.
    QWidget *place = m_statusBarWidgets.value(view->position());
    ORB_ASSERT(place, return);
    if (view->widget())
        place->layout()->addWidget(view->widget());

    ICore::addContextObject(view);
}

void StatusBarManager::aboutToRemoveObject(QObject *obj)
{
    auto view = qobject_cast<StatusBarWidget *>(obj);
    if (!view)
        return;
    // Only the context is withdrawn here; the widget leaves its place when the view's destructor
    // deletes it.
    ICore::removeContextObject(view);
}

void StatusBarManager::saveSettings()
{
    QSettings *s = ICore::settings();
    // The guarded pointer is null once the status bar has destroyed the splitter.
    if (!s || !m_splitter)
        return;
    s->beginGroup(QLatin1String(kSettingsGroup));
    s->setValue(QLatin1String(kLeftSplitWidthKey), m_splitter->sizes().value(0));
    s->endGroup();
}

void StatusBarManager::restoreSettings()
{
    if (!m_splitter)
        return;
    int leftSplitWidth = -1;
    if (QSettings *s = ICore::settings()) {
        s->beginGroup(QLatin1String(kSettingsGroup));
        leftSplitWidth = s->value(QLatin1String(kLeftSplitWidthKey), -1).toInt();
        s->endGroup();
    }
    if (leftSplitWidth < 0) {
        // First start: the preferred width of the left place.
        leftSplitWidth = m_statusBarWidgets.at(0)->sizeHint().width();
    }
    // If the parts now total 300 + 700 = 1000, a stored width of 250 gives 250 and 750.
    int sum = 0;
    for (int w : m_splitter->sizes())
        sum += w;
    m_splitter->setSizes({leftSplitWidth, sum - leftSplitWidth});
}

} // namespace Internal
} // namespace Core
