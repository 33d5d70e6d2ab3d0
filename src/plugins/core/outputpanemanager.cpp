/*
 * Shows one output pane at a time in a stack with a shared tool bar, and drives the numbered
 * status buttons, menu commands and shortcuts that choose the pane. Clicks, shortcuts and pane
 * signals lead to showPage or slotHide, which act on the current mode's placeholder, while
 * setCurrentIndex swaps the page. One index stands for the same pane in m_panes, m_buttons,
 * m_actions, m_ids, m_pageBuilt and both stacks, so these must stay in step. Call create first,
 * and init once the panes are in the plugin manager's pool. The button classes at the end paint
 * themselves and leave decisions to the manager.
 */
#include "outputpanemanager.h"

#include "icore.h"
#include "ioutputpane.h"
#include "modemanager.h"
#include "outputpane.h"
#include "actionmanager/actioncontainer.h"
#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "find/findtoolbarplaceholder.h"
#include "roridareredada.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/styledbar.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimeLine>
#include <QVBoxLayout>

#include <algorithm>

using namespace ExtensionSystem;

namespace Core {
namespace Internal {

namespace {

const char kGlobalContext[] = "Global Context";
const char kMenuWindow[] = "Vortane.Menu.Window";
const char kGroupWindowPanes[] = "Vortane.Group.Window.Panes";
const char kMenuPanes[] = "Vortane.Menu.Window.Panes";
const char kActionsGroup[] = "Coreplugin.OutputPane.ActionsGroup";
const char kPanesGroup[] = "Coreplugin.OutputPane.PanesGroup";
const char kEditModeId[] = "Edit";
// These two keys name values in the user's settings; changing one makes readSettings miss what was
// stored under the old name.
const char kVisibilityKey[] = "OutputPaneVisibility";
const char kHeightKey[] = "OutputPanePlaceHolder/Height";

// Width of the number area at the left of a toggle button, and the border
// width of the panel images.
const int kNumberAreaWidth = 19;
const int kButtonBorderWidth = 3;

OutputPaneManager *m_instance = nullptr;

QImage loadPanelImage(const char *baseName)
{
    // The base name "panel_button" becomes ":/core/images/panel_button.png" before the lookup of a
    // file for the screen's resolution.
    const QString fileName = QLatin1String(":/core/images/") + QLatin1String(baseName)
            + QLatin1String(".png");
    return Utils::ImageCache::image(Utils::StyleHelper::dpiSpecificImageFile(fileName));
}

// The tool bar's one-colour glyphs are dark in their files and would vanish
// on the dark bar; they take the colour that the style gives panel texts.
QIcon toolBarGlyph(const char *fileName)
{
    const QColor color = RoridarerEdada::makePanelPalette(QPalette(), false)
            .color(QPalette::Active, QPalette::ButtonText);
    return Utils::ImageCache::icon(QLatin1String(fileName), color);
}

} // namespace

// OutputPaneManager

void OutputPaneManager::create()
{
    ORB_ASSERT(!m_instance, return);
    m_instance = new OutputPaneManager;
}

void OutputPaneManager::destroy()
{
    // Deleting null does nothing, so a call without an instance is harmless.
    delete m_instance;
    m_instance = nullptr;
}

OutputPaneManager *OutputPaneManager::instance()
{
    return m_instance;
}

// Builds the parts that need no pane. Pages, status buttons and pane commands follow in init, and
// the clear, previous, next and min/max tool buttons get their actions in setupCommands.
OutputPaneManager::OutputPaneManager()
    : m_titleLabel(new QLabel),
      m_manageButton(new OutputPaneManageButton),
      m_closeButton(new QToolButton),
      m_minMaxButton(new QToolButton),
      m_clearButton(new QToolButton),
      m_prevToolButton(new QToolButton),
      m_nextToolButton(new QToolButton),
      m_outputWidgetPane(new QStackedWidget),
      m_opToolBarWidgets(new QStackedWidget),
      m_buttonsWidget(new QWidget),
      m_minimizeIcon(toolBarGlyph(":/core/images/arrowdown.png")),
      m_maximizeIcon(toolBarGlyph(":/core/images/arrowup.png"))
{
    setWindowTitle(tr("Output"));

    m_titleLabel->setContentsMargins(5, 0, 5, 0);

    m_clearAction = new QAction(this);
    m_clearAction->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/clean_pane_small.png")));
    m_clearAction->setText(tr("Clear"));
    connect(m_clearAction, &QAction::triggered, this, &OutputPaneManager::clearPage);

    m_nextAction = new QAction(this);
    m_nextAction->setIcon(toolBarGlyph(":/core/images/next.png"));
    m_nextAction->setText(tr("Next Item"));
    connect(m_nextAction, &QAction::triggered, this, &OutputPaneManager::slotNext);

    m_prevAction = new QAction(this);
    m_prevAction->setIcon(toolBarGlyph(":/core/images/prev.png"));
    m_prevAction->setText(tr("Previous Item"));
    connect(m_prevAction, &QAction::triggered, this, &OutputPaneManager::slotPrev);

    m_minMaxAction = new QAction(this);
    m_minMaxAction->setIcon(m_maximizeIcon);
    m_minMaxAction->setText(tr("Maximize Output Pane"));

    m_closeButton->setIcon(toolBarGlyph(":/core/images/splitbutton_closebottom.png"));
    connect(m_closeButton, &QAbstractButton::clicked, this, &OutputPaneManager::slotHide);

    if (ICore *core = ICore::instance())
        connect(core, &ICore::saveSettingsRequested, this, &OutputPaneManager::saveSettings);

    auto mainlayout = new QVBoxLayout;
    mainlayout->setSpacing(0);
    mainlayout->setContentsMargins(0, 0, 0, 0);
    auto toolBar = new Utils::StyledBar;
    auto toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    toolLayout->addWidget(m_titleLabel);
    toolLayout->addWidget(new Utils::StyledSeparator);
    toolLayout->addWidget(m_clearButton);
    toolLayout->addWidget(m_prevToolButton);
    toolLayout->addWidget(m_nextToolButton);
    toolLayout->addWidget(m_opToolBarWidgets);
    toolLayout->addWidget(m_minMaxButton);
    toolLayout->addWidget(m_closeButton);
    mainlayout->addWidget(toolBar);
    // The stretch factor gives spare height to the pane stack; the tool bar above and the find bar
    // below have none.
    mainlayout->addWidget(m_outputWidgetPane, 10);
    mainlayout->addWidget(new FindToolBarPlaceHolder(this));
    setLayout(mainlayout);

    // This widget is not a child of the manager, so that it can be placed elsewhere through
    // buttonsWidget(). Its layout stays empty until init.
    auto buttonsLayout = new QHBoxLayout(m_buttonsWidget);
    buttonsLayout->setContentsMargins(5, 0, 0, 0);
    buttonsLayout->setSpacing(4);
}

OutputPaneManager::~OutputPaneManager()
{
    // The panes own their widgets and may be gone already, so only our
    // containers are walked; what they hold is handed back unparented.
    for (int i = 0; i < m_opToolBarWidgets->count(); ++i) {
        const QWidget *container = m_opToolBarWidgets->widget(i);
        // Direct children only: whatever sits inside a pane's tool bar widget has to stay with
        // that widget. The search returns a list of its own, so unparenting does not disturb the
        // loop.
        for (QWidget *toolButton : container->findChildren<QWidget *>(QString(),
                                                                      Qt::FindDirectChildrenOnly))
            toolButton->setParent(nullptr);
    }
    for (int i = 0; QWidget *w = m_outputWidgetPane->widget(0); ++i) {
        m_outputWidgetPane->removeWidget(w);
        if (i < m_pageBuilt.size() && !m_pageBuilt.at(i))
            delete w;
        else
            w->setParent(nullptr);
    }
    // The status bar may still hold the buttons; they are ours.
    delete m_buttonsWidget;
}

QWidget *OutputPaneManager::buttonsWidget()
{
    return m_buttonsWidget;
}

bool OutputPaneManager::isMaximized() const
{
    return m_maximized;
}

// Creates the panes menu that init later looks up by its id, so it has to run before the pane loop
// there. The groups are appended before anything is added to them.
void OutputPaneManager::setupCommands()
{
    ActionContainer *mwindow = ActionManager::actionContainer(kMenuWindow);
    ActionContainer *mpanes = ActionManager::createMenu(kMenuPanes);
    // Without a window menu the panes menu is still created and filled; it is just not attached.
    if (mwindow)
        mwindow->addMenu(mpanes, kGroupWindowPanes);
    mpanes->menu()->setTitle(tr("Output &Panes"));
    mpanes->appendGroup(kActionsGroup);
    mpanes->appendGroup(kPanesGroup);

    const Context globalContext(kGlobalContext);

    Command *cmd = ActionManager::registerAction(m_clearAction, "Coreplugin.OutputPane.clear",
                                                 globalContext);
    m_clearButton->setDefaultAction(cmd->action());
    mpanes->addAction(cmd, kActionsGroup);

    cmd = ActionManager::registerAction(m_prevAction, "Coreplugin.OutputPane.previtem",
                                        globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Shift+F6")));
    m_prevToolButton->setDefaultAction(cmd->action());
    mpanes->addAction(cmd, kActionsGroup);

    cmd = ActionManager::registerAction(m_nextAction, "Coreplugin.OutputPane.nextitem",
                                        globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("F6")));
    m_nextToolButton->setDefaultAction(cmd->action());
    mpanes->addAction(cmd, kActionsGroup);

    cmd = ActionManager::registerAction(m_minMaxAction, "Coreplugin.OutputPane.minmax",
                                        globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Alt+9")));
    // slotMinMax changes the text and icon of the registered action. These attributes let the
    // command's own action, which the tool button shows, follow those changes.
    cmd->setAttribute(Command::CA_UpdateText);
    cmd->setAttribute(Command::CA_UpdateIcon);
    mpanes->addAction(cmd, kActionsGroup);
    connect(m_minMaxAction, &QAction::triggered, this, &OutputPaneManager::slotMinMax);
    m_minMaxButton->setDefaultAction(cmd->action());

    mpanes->addSeparator(globalContext, kActionsGroup);
}

// Reads the list of panes once. A pane added to the pool later gets no page, button or command.
void OutputPaneManager::init()
{
    setupCommands();

    m_panes = PluginManager::objectsOfType<IOutputPane>();
    // Stable, so that panes of equal priority keep the order they were added in.
    std::stable_sort(m_panes.begin(), m_panes.end(), [](IOutputPane *a, IOutputPane *b) {
        // Higher priority comes first: 10, -1 and 50 end up as 50, 10, -1. The resulting position
        // fixes the pane's stack index, its button number and its default shortcut.
        return a->priorityInStatusBar() > b->priorityInStatusBar();
    });

    ActionContainer *mpanes = ActionManager::actionContainer(kMenuPanes);
    const Context globalContext(kGlobalContext);
    const QFontMetrics titleFm(m_titleLabel->font());
    int minTitleWidth = 0;
    int shortcutNumber = 1;

    for (int i = 0; i < m_panes.size(); ++i) {
        IOutputPane *outPane = m_panes.at(i);
        // A stand-in until the pane is first shown: most panes are never
        // opened in a session, and their views are not cheap.
        const int idx = m_outputWidgetPane->addWidget(new QWidget);
        ORB_CHECK(idx == i);
        m_pageBuilt.append(false);
        connect(outPane, &IOutputPane::showPage,
                this, qOverload<int>(&OutputPaneManager::showPage));
        connect(outPane, &IOutputPane::hidePage, this, &OutputPaneManager::slotHide);
        connect(outPane, &IOutputPane::togglePage, this, &OutputPaneManager::togglePage);
        connect(outPane, &IOutputPane::navigateStateUpdate,
                this, &OutputPaneManager::updateNavigateState);
        connect(outPane, &IOutputPane::flashButton, this, &OutputPaneManager::flashButton);
        connect(outPane, &IOutputPane::setBadgeNumber, this, &OutputPaneManager::setBadgeNumber);

        auto toolButtonsContainer = new QWidget(m_opToolBarWidgets);
        // The stack is as wide as its widest page; a pane's tool bar may be
        // cut off, but must not set the window's minimum width.
        toolButtonsContainer->setMinimumWidth(1);
        m_opToolBarWidgets->addWidget(toolButtonsContainer);

        const QString displayName = outPane->displayName();
        minTitleWidth = qMax(minTitleWidth, titleFm.horizontalAdvance(displayName));

        // A display name "Compile Output" gives the suffix "CompileOutput" and the id
        // "Vortane.Pane.CompileOutput". The same id is the key for the stored button visibility,
        // so a renamed pane starts again from its default.
        QString suffix = displayName.simplified();
        suffix.remove(QLatin1Char(' '));
        const Id id = Id("Vortane.Pane.").withSuffix(suffix);
        auto action = new QAction(displayName, this);
        Command *cmd = ActionManager::registerAction(action, id, globalContext);
        if (mpanes)
            mpanes->addAction(cmd, kPanesGroup);
        m_actions.append(action);
        m_ids.append(id);
        // Only the digits have keys of their own; later panes go without a default.
        if (shortcutNumber <= 9)
            cmd->setDefaultKeySequence(QKeySequence(Qt::ALT + Qt::Key_0 + shortcutNumber));

        // The number counts from 1 while the index counts from 0: the pane at index 2 gets the
        // button "3" and Alt+3.
        auto button = new OutputPaneToggleButton(shortcutNumber, displayName, cmd->action());
        ++shortcutNumber;
        m_buttonsWidget->layout()->addWidget(button);
        m_buttons.append(button);
        connect(button, &QAbstractButton::clicked,
                this, qOverload<>(&OutputPaneManager::buttonTriggered));

        // A priority of -1 starts the pane without a status button. Its command and shortcut still
        // work, and a stored choice read at the end of init can override this default.
        const bool visible = outPane->priorityInStatusBar() != -1;
        button->setVisible(visible);
        m_buttonVisibility.insert(id, visible);

        connect(action, &QAction::triggered, this, &OutputPaneManager::shortcutTriggered);
    }

    // The label is made as wide as the longest pane name, so the tool buttons beside it keep their
    // place when the title changes. A longest name of 80 pixels with margins of 5 on each side
    // gives 90.
    const QMargins margins = m_titleLabel->contentsMargins();
    m_titleLabel->setMinimumWidth(minTitleWidth + margins.left() + margins.right());

    m_buttonsWidget->layout()->addWidget(m_manageButton);
    connect(m_manageButton, &QAbstractButton::clicked, this, &OutputPaneManager::popupMenu);

    // Comes last because it sets the visibility of the buttons made above and has to win over
    // their defaults.
    readSettings();
}

// Lays the stored visibilities over the defaults from init, so a pane without a stored entry keeps
// its default. Entries for panes that are not loaded enter the hash but match no button.
void OutputPaneManager::readSettings()
{
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    const int num = settings->beginReadArray(QLatin1String(kVisibilityKey));
    for (int i = 0; i < num; ++i) {
        settings->setArrayIndex(i);
        m_buttonVisibility.insert(Id::fromSetting(settings->value(QLatin1String("id"))),
                                  settings->value(QLatin1String("visible")).toBool());
    }
    settings->endArray();
    for (int i = 0; i < m_ids.size(); ++i) {
        const auto it = m_buttonVisibility.constFind(m_ids.at(i));
        if (it != m_buttonVisibility.constEnd())
            m_buttons.at(i)->setVisible(it.value());
    }
    // A missing height becomes 0, which growToHeight ignores, so the splitter's own size stands
    // until a height is known.
    m_outputPaneHeightSetting = settings->value(QLatin1String(kHeightKey), 0).toInt();
}

// Writes the remembered choices rather than what is on screen: a button that appeared merely
// because it flashed is still stored as hidden. Just the panes of this session are written.
void OutputPaneManager::saveSettings() const
{
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    settings->beginWriteArray(QLatin1String(kVisibilityKey), m_panes.size());
    for (int i = 0; i < m_ids.size(); ++i) {
        settings->setArrayIndex(i);
        settings->setValue(QLatin1String("id"), m_ids.at(i).toSetting());
        settings->setValue(QLatin1String("visible"), m_buttonVisibility.value(m_ids.at(i), false));
    }
    settings->endArray();
    settings->setValue(QLatin1String(kHeightKey), m_outputPaneHeightSetting);
}

// Valid only in a slot that a pane's signal invoked. With any other sender, or none, the cast
// gives null and the result is -1, which showPage, flashButton and setBadgeNumber turn away by
// assertion.
int OutputPaneManager::indexOfSenderPane() const
{
    return m_panes.indexOf(qobject_cast<IOutputPane *>(sender()));
}

// This is -1 while the stack is empty. QStackedWidget makes its first page current by itself, so
// after init the result can be 0 although no pane was shown yet and m_lastIndex is still -1.
int OutputPaneManager::currentIndex() const
{
    return m_outputWidgetPane->currentIndex();
}

void OutputPaneManager::showPage(int flags)
{
    showPage(indexOfSenderPane(), flags);
}

// Brings a pane on screen, or just flashes its button when there is no place for it or when it
// would push aside a pane the user is working in. Of the flags, ModeSwitch allows leaving the
// current mode, WithFocus moves the focus and EnsureSizeHint asks for more room.
void OutputPaneManager::showPage(int idx, int flags)
{
    ORB_ASSERT(idx >= 0, return);
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    // Switching the mode makes that mode's placeholder register itself through currentModeChanged,
    // which is why the current placeholder is fetched a second time. Without ModeSwitch the mode
    // stays and the button flashes instead.
    if (!ph && (flags & IOutputPane::ModeSwitch)) {
        ModeManager::activateMode(kEditModeId);
        ph = OutputPanePlaceHolder::getCurrent();
    }

    const int current = currentIndex();
    const bool currentHasFocus = current >= 0 && m_panes.at(current)->hasFocus();
    // If pane 0 has the focus and pane 2 asks to be shown without WithFocus, pane 0 stays and
    // button 2 flashes. A request for the pane already in front goes through.
    if (!ph || (currentHasFocus && !(flags & IOutputPane::WithFocus) && idx != current)) {
        m_buttons.at(idx)->flash();
        return;
    }

    // The placeholder must be visible before setCurrentIndex runs, which checks the button
    // according to isCurrentVisible(); in the other order the button would stay unchecked.
    ph->setVisible(true);
    setCurrentIndex(idx);
    IOutputPane *out = m_panes.at(idx);
    out->visibilityChanged(true);
    // The window is raised even when the pane itself cannot take the focus.
    if (flags & IOutputPane::WithFocus) {
        if (out->canFocus())
            out->setFocus();
        ICore::raiseWindow(m_outputWidgetPane);
    }
    // This can enlarge the pane but not shrink it: with a remembered height of 200, a pane 300
    // high stays at 300. The size hint is applied afterwards and may enlarge it further.
    ph->growToHeight(m_outputPaneHeightSetting);
    if (flags & IOutputPane::EnsureSizeHint)
        ph->ensureSizeHintAsMinimum();
}

void OutputPaneManager::togglePage(int flags)
{
    const int idx = indexOfSenderPane();
    // Being the stack's current page is not enough to hide: a current pane whose placeholder is
    // hidden gets shown.
    if (OutputPanePlaceHolder::isCurrentVisible() && currentIndex() == idx)
        slotHide();
    else
        showPage(idx, flags);
}

// Asks the pane for its view and tool bar widgets the first time it is shown.
void OutputPaneManager::ensurePageBuilt(int idx)
{
    if (m_pageBuilt.at(idx))
        return;
    // Set before the pane is asked for anything, so a call that comes back here while the pane
    // makes its widgets does not build the page twice.
    m_pageBuilt[idx] = true;
    IOutputPane *pane = m_panes.at(idx);
    QWidget *standIn = m_outputWidgetPane->widget(idx);
    m_outputWidgetPane->insertWidget(idx, pane->outputWidget(this));
    m_outputWidgetPane->removeWidget(standIn);
    // removeWidget takes the page out of the stack without deleting it.
    delete standIn;

    auto toolButtonsLayout = new QHBoxLayout(m_opToolBarWidgets->widget(idx));
    toolButtonsLayout->setContentsMargins(0, 0, 0, 0);
    toolButtonsLayout->setSpacing(0);
    for (QWidget *toolButton : pane->toolBarWidgets())
        toolButtonsLayout->addWidget(toolButton);
    // The trailing stretch takes up the free width and keeps the pane's widgets together at the
    // left.
    toolButtonsLayout->addStretch(5);
}

// Tells the previous pane that it is hidden before the new one learns that it is visible. Choosing
// the same index again sends that pane both calls, first false and then true.
void OutputPaneManager::setCurrentIndex(int idx)
{
    if (m_lastIndex != -1) {
        m_buttons.at(m_lastIndex)->setChecked(false);
        m_panes.at(m_lastIndex)->visibilityChanged(false);
    }

    // Drops the selection in our own bookkeeping; the page of the stack stays as it is.
    if (idx == -1) {
        m_lastIndex = -1;
        return;
    }

    // Has to precede both stack calls, since building replaces the page at this index and fills
    // its tool bar container.
    ensurePageBuilt(idx);
    m_outputWidgetPane->setCurrentIndex(idx);
    m_opToolBarWidgets->setCurrentIndex(idx);

    IOutputPane *pane = m_panes.at(idx);
    pane->visibilityChanged(true);
    updateNavigateActions(idx);
    // navigate can arrive here while the placeholder is hidden; the page then changes but its
    // button stays unchecked.
    m_buttons.at(idx)->setChecked(OutputPanePlaceHolder::isCurrentVisible());
    m_titleLabel->setText(pane->displayName());
    m_lastIndex = idx;
}

void OutputPaneManager::updateNavigateActions(int idx)
{
    IOutputPane *pane = m_panes.at(idx);
    const bool canNavigate = pane->canNavigate();
    m_prevAction->setEnabled(canNavigate && pane->canPrevious());
    m_nextAction->setEnabled(canNavigate && pane->canNext());
}

void OutputPaneManager::updateNavigateState()
{
    const int idx = indexOfSenderPane();
    // The previous and next actions are shared by all panes, so just the one in front may set
    // them. Changes in another pane are picked up when setCurrentIndex brings it forward.
    if (idx >= 0 && idx == currentIndex())
        updateNavigateActions(idx);
}

void OutputPaneManager::buttonTriggered()
{
    auto button = qobject_cast<OutputPaneToggleButton *>(sender());
    buttonTriggered(m_buttons.indexOf(button));
}

// A click on the button of the pane on screen hides it. Otherwise the flags allow a switch to the
// edit mode if the current mode has no placeholder, and the pane gets the focus.
void OutputPaneManager::buttonTriggered(int idx)
{
    ORB_ASSERT(idx >= 0, return);
    if (idx == currentIndex() && OutputPanePlaceHolder::isCurrentVisible())
        slotHide();
    else
        showPage(idx, IOutputPane::ModeSwitch | IOutputPane::WithFocus);
}

// Does one of three things: a pane that is not on screen is shown, one on screen without the focus
// receives it, and one that has the focus or cannot take it is hidden. Pressed from the editor
// with the pane open, the shortcut first moves the focus there and, pressed again, closes it.
void OutputPaneManager::shortcutTriggered()
{
    auto action = qobject_cast<QAction *>(sender());
    ORB_ASSERT(action, return);
    const int idx = m_actions.indexOf(action);
    ORB_ASSERT(idx != -1, return);
    IOutputPane *outputPane = m_panes.at(idx);
    if (!OutputPanePlaceHolder::isCurrentVisible() || currentIndex() != idx) {
        buttonTriggered(idx);
    } else if (!outputPane->hasFocus() && outputPane->canFocus()) {
        outputPane->setFocus();
        ICore::raiseWindow(m_outputWidgetPane);
    } else {
        slotHide();
    }
}

// Hides the placeholder rather than this widget, so the choice belongs to the current mode and the
// selected page survives for the next show.
void OutputPaneManager::slotHide()
{
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    if (!ph)
        return;
    ph->setVisible(false);
    const int idx = currentIndex();
    ORB_ASSERT(idx >= 0, return);
    m_buttons.at(idx)->setChecked(false);
    m_panes.at(idx)->visibilityChanged(false);
    if (IEditor *editor = EditorManager::currentEditor()) {
        if (QWidget *w = editor->widget()) {
            // An editor can consist of several widgets; the focus returns to the inner one that
            // held it last, not to the outer frame.
            if (QWidget *focus = w->focusWidget())
                w = focus;
            w->setFocus();
        }
    }
}

void OutputPaneManager::slotNext()
{
    navigate(true);
}

void OutputPaneManager::slotPrev()
{
    navigate(false);
}

void OutputPaneManager::navigate(bool forward)
{
    const int idx = currentIndex();
    if (idx < 0)
        return;
    setCurrentIndex(idx);
    IOutputPane *out = m_panes.at(idx);
    if (forward && out->canNext())
        out->goToNext();
    else if (!forward && out->canPrevious())
        out->goToPrev();
}

void OutputPaneManager::clearPage()
{
    const int idx = currentIndex();
    if (idx >= 0)
        m_panes.at(idx)->clearContents();
}

void OutputPaneManager::flashButton()
{
    const int idx = indexOfSenderPane();
    ORB_ASSERT(idx >= 0, return);
    m_buttons.at(idx)->flash();
}

void OutputPaneManager::setBadgeNumber(int number)
{
    const int idx = indexOfSenderPane();
    ORB_ASSERT(idx >= 0, return);
    m_buttons.at(idx)->setIconBadgeNumber(number);
}

void OutputPaneManager::popupMenu()
{
    QMenu menu;
    for (int i = 0; i < m_panes.size(); ++i) {
        QAction *act = menu.addAction(m_panes.at(i)->displayName());
        act->setCheckable(true);
        // A flash shows a button without the user asking: offer what is on screen.
        act->setChecked(!m_buttons.at(i)->isHidden());
        // The entry carries its pane index, so the result can be mapped back even if two panes
        // have the same name.
        act->setData(i);
    }
    QAction *result = menu.exec(QCursor::pos());
    if (!result)
        return;
    const int idx = result->data().toInt();
    ORB_ASSERT(idx >= 0 && idx < m_buttons.size(), return);
    OutputPaneToggleButton *button = m_buttons.at(idx);
    // isHidden() asks whether the button itself was hidden, whereas isVisible() would also be
    // false when a parent such as the status bar is out of sight.
    if (!button->isHidden()) {
        m_panes.at(idx)->visibilityChanged(false);
        button->setChecked(false);
        button->hide();
        m_buttonVisibility.insert(m_ids.at(idx), false);
    } else {
        button->show();
        m_buttonVisibility.insert(m_ids.at(idx), true);
        // Without WithFocus, another pane that holds the focus keeps its place and the newly shown
        // button flashes.
        showPage(idx, IOutputPane::ModeSwitch);
    }
}

void OutputPaneManager::slotMinMax()
{
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    ORB_ASSERT(ph, return);
    // The flag may flip only while the placeholder can be resized on screen; otherwise m_maximized
    // would no longer agree with the layout. OutputPanePlaceHolder::unmaximize relies on this same
    // toggle.
    if (!ph->isVisible())
        return;
    m_maximized = !m_maximized;
    ph->maximizeOrMinimize(m_maximized);
    m_minMaxAction->setIcon(m_maximized ? m_minimizeIcon : m_maximizeIcon);
    m_minMaxAction->setText(m_maximized ? tr("Minimize Output Pane")
                                        : tr("Maximize Output Pane"));
}

// Called by placeholders after they have changed m_current, which decides about the min/max
// action: with no current placeholder, or one without a splitter, the action disappears.
void OutputPaneManager::updateStatusButtons(bool visible)
{
    const int idx = currentIndex();
    if (idx == -1)
        return;
    ORB_ASSERT(m_panes.size() == m_buttons.size(), return);
    m_buttons.at(idx)->setChecked(visible);
    m_panes.at(idx)->visibilityChanged(visible);
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    m_minMaxAction->setVisible(ph && ph->canMaximizeOrMinimize());
}

void OutputPaneManager::focusInEvent(QFocusEvent *event)
{
    // The manager has nothing to type into, so it hands the focus to the page in front and keeps
    // the reason for the change.
    if (QWidget *w = m_outputWidgetPane->currentWidget())
        w->setFocus(event->reason());
}

void OutputPaneManager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A height of 0 is skipped so that a collapsed pane does not erase the last usable height,
    // which showPage and saveSettings read.
    if (height() != 0)
        m_outputPaneHeightSetting = height();
}

// BadgeLabel

BadgeLabel::BadgeLabel()
{
    m_font = QApplication::font();
    m_font.setBold(true);
    m_font.setPixelSize(11);
}

void BadgeLabel::paint(QPainter *p, int x, int y, bool isChecked)
{
    const QRectF rect(QRect(QPoint(x, y), m_size));
    // The toggle button goes on drawing its text with this painter, so the badge's font, pen and
    // brush must not remain set.
    p->save();

    p->setBrush(Utils::globalThemeColor(isChecked ? Utils::Theme::BadgeLabelBackgroundColorChecked
                                     : Utils::Theme::BadgeLabelBackgroundColorUnchecked));
    p->setPen(Qt::NoPen);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->drawRoundedRect(rect, m_padding, m_padding, Qt::AbsoluteSize);

    p->setFont(m_font);
    p->setPen(Utils::globalThemeColor(isChecked ? Utils::Theme::BadgeLabelTextColorChecked
                                   : Utils::Theme::BadgeLabelTextColorUnchecked));
    p->drawText(rect, Qt::AlignCenter, m_text);

    p->restore();
}

void BadgeLabel::setText(const QString &text)
{
    m_text = text;
    // Both sizeHint and paint use the stored size, so it has to be renewed with every new text.
    calculateSize();
}

QString BadgeLabel::text() const
{
    return m_text;
}

QSize BadgeLabel::sizeHint() const
{
    return m_size;
}

// The height depends on the padding alone, which is also the corner radius, so the ends come out
// nearly round. With a padding of 6, a text 14 pixels wide gives 14 + 9 = 23 by 13.
void BadgeLabel::calculateSize()
{
    const QFontMetrics fm(m_font);
    m_size = fm.size(Qt::TextSingleLine, m_text);
    m_size.setWidth(m_size.width() + m_padding * 3 / 2);
    m_size.setHeight(2 * m_padding + 1);
}

// OutputPaneToggleButton

OutputPaneToggleButton::OutputPaneToggleButton(int number, const QString &text,
                                               QAction *action, QWidget *parent)
    : QToolButton(parent),
      m_number(QString::number(number)),
      m_text(text),
      m_action(action),
      m_flashTimer(new QTimeLine(1000, this))
{
    // A click must not take the focus away from the editor or a pane, since showPage and
    // shortcutTriggered decide by who has it.
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setFont(QApplication::font());
    if (m_action) {
        // The tool tip comes from the command's action and is read again whenever that action
        // changes.
        connect(m_action, &QAction::changed, this, &OutputPaneToggleButton::updateToolTip);
        updateToolTip();
    }

    m_flashTimer->setDirection(QTimeLine::Forward);
    // The sine curve rises and falls within one loop, and the frame number serves as the alpha
    // value when painting: 0 at the start, 46 after 250 ms, 92 at 500 ms and 0 again at 1000 ms.
    m_flashTimer->setEasingCurve(QEasingCurve::SineCurve);
    m_flashTimer->setFrameRange(0, 92);
    auto repaint = [this] { update(); };
    connect(m_flashTimer, &QTimeLine::valueChanged, this, repaint);
    // Needed besides valueChanged: the flash is painted only while the timer runs, so this last
    // repaint removes it.
    connect(m_flashTimer, &QTimeLine::finished, this, repaint);
}

void OutputPaneToggleButton::updateToolTip()
{
    ORB_ASSERT(m_action, return);
    setToolTip(m_action->toolTip());
}

QSize OutputPaneToggleButton::sizeHint() const
{
    ensurePolished();

    QSize s = fontMetrics().size(Qt::TextSingleLine, m_text);
    // A text 60 pixels wide needs 60 + 19 + 1 + 6 = 86. A badge 23 wide adds 24, which makes 110.
    s.rwidth() += kNumberAreaWidth + 1 + 2 * kButtonBorderWidth;
    if (!m_badgeNumberLabel.text().isNull())
        s.rwidth() += m_badgeNumberLabel.sizeHint().width() + 1;
    return s.expandedTo(QApplication::globalStrut());
}

void OutputPaneToggleButton::paintEvent(QPaintEvent *)
{
    // Loaded at the first paint and shared by all toggle buttons from then on.
    static const QImage panelButton = loadPanelImage("panel_button");
    static const QImage panelButtonHover = loadPanelImage("panel_button_hover");
    static const QImage panelButtonPressed = loadPanelImage("panel_button_pressed");
    static const QImage panelButtonChecked = loadPanelImage("panel_button_checked");
    static const QImage panelButtonCheckedHover = loadPanelImage("panel_button_checked_hover");

    const QFontMetrics fm = fontMetrics();
    // Centres the line of text vertically: a height of 24 with a font height of 15 and an ascent
    // of 12 gives 5 + 12 = 17.
    const int baseLine = (height() - fm.height() + 1) / 2 + fm.ascent();
    const int numberWidth = fm.horizontalAdvance(m_number);

    QPainter p(this);

    QStyleOption styleOption;
    styleOption.initFrom(this);
    const bool hovered = styleOption.state & QStyle::State_MouseOver;

    if (Utils::isFlatThemeStyle()) {
        Utils::Theme::Color c = Utils::Theme::BackgroundColorDark;
        if (isChecked())
            c = hovered ? Utils::Theme::BackgroundColorHover
                        : Utils::Theme::BackgroundColorSelected;
        else if (isDown())
            c = Utils::Theme::BackgroundColorSelected;
        else if (hovered)
            c = Utils::Theme::BackgroundColorHover;
        p.fillRect(rect(), Utils::globalThemeColor(c));
    } else {
        // Here pressed wins over checked, while in the flat style above checked is tested first.
        // An image that failed to load is skipped, and the text is still drawn.
        const QImage *image = nullptr;
        if (isDown())
            image = &panelButtonPressed;
        else if (isChecked())
            image = hovered ? &panelButtonCheckedHover : &panelButtonChecked;
        else
            image = hovered ? &panelButtonHover : &panelButton;
        if (!image->isNull())
            Utils::StyleHelper::drawCornerImage(*image, &p, rect(), kNumberAreaWidth,
                                                kButtonBorderWidth, kButtonBorderWidth,
                                                kButtonBorderWidth);
    }

    if (m_flashTimer->state() == QTimeLine::Running) {
        QColor c = Utils::globalThemeColor(Utils::Theme::OutputPaneButtonFlashColor);
        // An alpha of at most 92 out of 255 lets the background show through, and the text is
        // drawn later, on top. Outside the flat style the number area is left out of the flash.
        c.setAlpha(m_flashTimer->currentFrame());
        const QRect r = Utils::isFlatThemeStyle() ? rect() : rect().adjusted(kNumberAreaWidth, 1, -1, -1);
        p.fillRect(r, c);
    }

    p.setFont(font());
    // The number keeps this colour in both states; the pen changes below for the label of an
    // unchecked button.
    p.setPen(Utils::globalThemeColor(Utils::Theme::OutputPaneToggleButtonTextColorChecked));
    p.drawText((kNumberAreaWidth - numberWidth) / 2, baseLine, m_number);
    if (!isChecked())
        p.setPen(Utils::globalThemeColor(Utils::Theme::OutputPaneToggleButtonTextColorUnchecked));

    int leftPart = kNumberAreaWidth + kButtonBorderWidth;
    int labelWidth = 0;
    if (!m_badgeNumberLabel.text().isEmpty()) {
        const QSize labelSize = m_badgeNumberLabel.sizeHint();
        // With a width of 110 and a badge 23 wide, 26 pixels are reserved and the badge starts at
        // 84. The text begins at 22 and may take 110 - 22 - 1 - 26 = 61 before it is elided.
        labelWidth = labelSize.width() + 3;
        m_badgeNumberLabel.paint(&p, width() - labelWidth, (height() - labelSize.height()) / 2,
                                 isChecked());
    }
    p.drawText(leftPart, baseLine,
               fm.elidedText(m_text, Qt::ElideRight, width() - leftPart - 1 - labelWidth));
}

void OutputPaneToggleButton::checkStateSet()
{
    QToolButton::checkStateSet();
    // setChecked leads here, so a flash ends as soon as the manager sets the button's state.
    m_flashTimer->stop();
}

// The manager alone decides the checked state: a click that only makes the
// button flash must not leave it checked.
void OutputPaneToggleButton::nextCheckState()
{
}

void OutputPaneToggleButton::flash(int count)
{
    // Brings back a button the user had hidden, without touching the remembered choice, so it is
    // hidden again in the next session.
    setVisible(true);
    if (isChecked())
        return;
    // A flash already under way is not restarted; it just takes over the new loop count.
    m_flashTimer->setLoopCount(count);
    if (m_flashTimer->state() != QTimeLine::Running)
        m_flashTimer->start();
    update();
}

void OutputPaneToggleButton::setIconBadgeNumber(int number)
{
    // Zero becomes a null string, which sizeHint and paintEvent take as having no badge. The width
    // then changes, so the layout has to ask for the hint again.
    m_badgeNumberLabel.setText(number ? QString::number(number) : QString());
    updateGeometry();
}

// OutputPaneManageButton

OutputPaneManageButton::OutputPaneManageButton()
{
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    // Its hint is only as high as the global strut, often 0: take the row's height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize OutputPaneManageButton::sizeHint() const
{
    ensurePolished();
    return QSize(kNumberAreaWidth, QApplication::globalStrut().height());
}

void OutputPaneManageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!Utils::isFlatThemeStyle()) {
        static const QImage button = loadPanelImage("panel_manage_button");
        if (!button.isNull())
            Utils::StyleHelper::drawCornerImage(button, &p, rect(), kButtonBorderWidth,
                                                kButtonBorderWidth, kButtonBorderWidth,
                                                kButtonBorderWidth);
    }
    QStyle *s = style();
    QStyleOption arrowOpt;
    arrowOpt.initFrom(this);
    const int c = rect().center().y();
    // Two arrow boxes 8 pixels high overlap a little around the middle: at a height of 24, c is
    // 11, the upper one covers rows 5 to 12 and the lower one rows 11 to 18.
    arrowOpt.rect = QRect(6, c - 6, 8, 8);
    s->drawPrimitive(QStyle::PE_IndicatorArrowUp, &arrowOpt, &p, this);
    arrowOpt.rect = QRect(6, c, 8, 8);
    s->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOpt, &p, this);
}

} // namespace Internal
} // namespace Core
