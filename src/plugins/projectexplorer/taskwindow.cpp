/*
 * Shows the hub's tasks in a list view with custom-drawn rows, lets the user filter and step
 * through them, and hands the current task to the registered handlers. The hub's signals change
 * the task model, the filter model follows it, and the view and the badge follow the filter. Rows
 * in the view and the delegate are filter rows, so a task id from the hub is first turned into a
 * source row and then mapped. The hub must exist before the pane is built, and signals it sent
 * earlier are not repeated. Filter settings are written and read with the session.
 */
#include "taskwindow.h"

#include "itaskhandler.h"
#include "sessionmanager.h"
#include "task.h"
#include "taskhub.h"
#include "taskmodel.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>
#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/imagecache.h>
#include <utils/itemviews.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolButton>

#include <map>

namespace ProjectExplorer {
namespace Internal {

const char SESSION_FILTER_CATEGORIES[] = "TaskWindow.Categories";
const char SESSION_FILTER_WARNINGS[] = "TaskWindow.IncludeWarnings";

static const int ELLIPSIS_GRADIENT_WIDTH = 16;
static const int MINIMUM_ROW_HEIGHT = 20; // the icon and two margins

// One line per task; the current one shows its whole description.
class TaskView : public Utils::ListView
{
public:
    explicit TaskView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *e) override;
};

// Draws a task in one of two forms. Collapsed rows show the first line of the description and
// share one height; the view's current row shows the whole description and a further line with the
// file path. sizeHint and paint both test for the current index and lay the text out through
// layoutDescription. They have to agree, or text would be cut off or blank space left.
class TaskDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TaskDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The current row is drawn expanded, so both rows change size.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous)
    {
        emit sizeHintChanged(current);
        emit sizeHintChanged(previous);
    }

    void relayout(const QModelIndex &index) { emit sizeHintChanged(index); }

private:
    // Columns of a row, x counted from the view's left edge: icon, text,
    // file name, line number.
    class Positions
    {
    public:
        // Take a row 400 wide with a line column of 40 and a widest file name of 300. The line
        // column spans x 358 to 398 and the text starts at 22, which leaves (358 - 22 - 4) / 2 =
        // 166 for the name. The name then starts at 188 and the text ends at 184, 162 wide.
        Positions(const QStyleOptionViewItem &options, TaskModel *model)
            : m_totalWidth(options.rect.width()),
              m_fileWidth(model->sizeOfFile(options.font)),
              m_lineWidth(model->sizeOfLineNumber(options.font)),
              m_top(options.rect.top()),
              m_fontHeight(QFontMetrics(options.font).height())
        {
            // The file name takes at most half of what the text and it share.
            m_fileWidth = qMin(m_fileWidth, (lineAreaLeft() - textAreaLeft() - SPACING) / 2);
        }

        int top() const { return m_top + MARGIN; }
        int left() const { return MARGIN; }
        int firstLineHeight() const { return m_fontHeight + 1; }
        static int iconSize() { return ICON_SIZE; }

        int textAreaLeft() const { return MARGIN + ICON_SIZE + SPACING; }
        int textAreaRight() const { return fileAreaLeft() - SPACING; }
        int textAreaWidth() const { return textAreaRight() - textAreaLeft(); }
        QRect textArea() const { return QRect(textAreaLeft(), top(), textAreaWidth(), firstLineHeight()); }

        int fileAreaLeft() const { return fileAreaRight() - m_fileWidth; }
        int fileAreaRight() const { return lineAreaLeft() - SPACING; }
        int fileAreaWidth() const { return m_fileWidth; }
        QRect fileArea() const { return QRect(fileAreaLeft(), top(), m_fileWidth, firstLineHeight()); }

        int lineAreaLeft() const { return lineAreaRight() - m_lineWidth; }
        int lineAreaRight() const { return m_totalWidth - MARGIN; }
        QRect lineArea() const { return QRect(lineAreaLeft(), top(), m_lineWidth, firstLineHeight()); }

    private:
        static const int ICON_SIZE = 16;
        static const int MARGIN = 2;
        static const int SPACING = 2 * MARGIN;

        const int m_totalWidth;
        // Not const: the limit is worked out in the constructor body, from functions that read the
        // other members.
        int m_fileWidth;
        const int m_lineWidth;
        const int m_top;
        const int m_fontHeight;
    };

    // The description laid out in lines as wide as the text area.
    static int layoutDescription(QTextLayout &layout, const QString &description,
                                 const QVector<QTextLayout::FormatRange> &formats,
                                 const QFontMetrics &fm, int width);

    // Height of a collapsed row in m_cachedFont, 0 until the first one is computed. Collapsed rows
    // in one font share it, whatever their text.
    mutable int m_cachedHeight = 0;
    mutable QFont m_cachedFont;
};

TaskView::TaskView(QWidget *parent)
    : Utils::ListView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    const QFontMetrics fm(font());
    // A single step equals the height of a collapsed row, by the same formula as in
    // TaskDelegate::sizeHint; the two have to change together.
    verticalScrollBar()->setSingleStep(qMax(fm.height() + 3, MINIMUM_ROW_HEIGHT));
}

void TaskView::resizeEvent(QResizeEvent *e)
{
    Utils::ListView::resizeEvent(e);
    // The expanded row wraps anew for the new width.
    if (auto delegate = qobject_cast<TaskDelegate *>(itemDelegate()))
        delegate->relayout(currentIndex());
}

int TaskDelegate::layoutDescription(QTextLayout &layout, const QString &description,
                                    const QVector<QTextLayout::FormatRange> &formats,
                                    const QFontMetrics &fm, int width)
{
    // QTextLayout breaks lines at the line separator and not at a newline. The replacement swaps
    // one character for one, so the start and length in the formats still fit the text.
    QString text = description;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFormats(formats);
    const int leading = fm.leading();
    int height = 0;
    layout.beginLayout();
    while (true) {
        // createLine returns an invalid line once the text is used up. The font's leading is added
        // before each line: three lines of 15 with a leading of 1 give a height of 48.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        height += leading;
        line.setPosition(QPoint(0, height));
        height += int(line.height());
    }
    layout.endLayout();
    return height;
}

QSize TaskDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool current = view && view->selectionModel()->currentIndex() == index;
    QSize s;
    s.setWidth(option.rect.width());

    // Collapsed rows alone use and fill the cache; the current row's height depends on its text
    // and on the width.
    if (!current && option.font == m_cachedFont && m_cachedHeight > 0) {
        s.setHeight(m_cachedHeight);
        return s;
    }

    const QFontMetrics fm(option.font);
    const int fontHeight = fm.height();
    const int fontLeading = fm.leading();

    if (current) {
        auto filterModel = static_cast<const TaskFilterModel *>(index.model());
        const Positions positions(option, filterModel->taskModel());
        const QString description = index.data(TaskModel::DescriptionRole).toString();
        const Task task = filterModel->task(index);
        QTextLayout tl(description);
        tl.setFont(option.font);
        const int height = layoutDescription(tl, description, task.formats, fm,
                                             positions.textAreaWidth());
        // The extra font height is for the path line below the description. With a description of
        // 48, a leading of 1 and a font height of 15 the row is 67 high.
        s.setHeight(qMax(height + fontLeading + fontHeight + 3, MINIMUM_ROW_HEIGHT));
        return s;
    }

    // A font height of 15 gives 18, which is raised to 20; a font height of 19 gives 22.
    s.setHeight(qMax(fontHeight + 3, MINIMUM_ROW_HEIGHT));
    m_cachedHeight = s.height();
    m_cachedFont = option.font;
    return s;
}

void TaskDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Clip, pen and font are changed several times below; the restore at the end hands the painter
    // back to the view as it was.
    painter->save();

    const QFontMetrics fm(opt.font);
    QColor backgroundColor;
    QColor textColor;

    auto view = qobject_cast<const QAbstractItemView *>(opt.widget);
    const bool selected = view && view->selectionModel()->currentIndex() == index;

    if (selected) {
        painter->setBrush(opt.palette.highlight().color());
        backgroundColor = opt.palette.highlight().color();
    } else {
        painter->setBrush(opt.palette.window().color());
        backgroundColor = opt.palette.window().color();
    }
    painter->setPen(Qt::NoPen);
    painter->drawRect(opt.rect);

    if (selected) {
        painter->setPen(opt.palette.highlightedText().color());
        textColor = opt.palette.highlightedText().color();
    } else {
        painter->setPen(opt.palette.text().color());
        textColor = opt.palette.text().color();
    }

    // The delegate works with a TaskFilterModel as the view's model; the static cast does not
    // check it.
    auto filterModel = static_cast<const TaskFilterModel *>(index.model());
    TaskModel *model = filterModel->taskModel();
    const Positions positions(opt, model);

    // Icon
    const QIcon icon = index.data(TaskModel::IconRole).value<QIcon>();
    painter->drawPixmap(positions.left(), positions.top(),
                        icon.pixmap(Positions::iconSize(), Positions::iconSize()));

    // Description
    QString description = index.data(TaskModel::DescriptionRole).toString();
    if (!selected) {
        // A collapsed row has room for one line, so the text is cut at the first line break.
        const int newlinePos = description.indexOf(QLatin1Char('\n'));
        if (newlinePos != -1)
            description = description.left(newlinePos);
        const int descriptionWidth = fm.horizontalAdvance(description);
        painter->setClipRect(positions.textArea());
        painter->drawText(positions.textAreaLeft(), positions.top() + fm.ascent(), description);
        if (descriptionWidth > positions.textAreaWidth()) {
            // Fade the text out at the area's end.
            QLinearGradient gradient(QPoint(positions.textAreaRight() - ELLIPSIS_GRADIENT_WIDTH,
                                            positions.top()),
                                     QPoint(positions.textAreaRight(), positions.top()));
            gradient.setColorAt(0, Qt::transparent);
            gradient.setColorAt(1, backgroundColor);
            painter->fillRect(positions.textAreaRight() - ELLIPSIS_GRADIENT_WIDTH, positions.top(),
                              ELLIPSIS_GRADIENT_WIDTH, positions.firstLineHeight(), gradient);
        }
    } else {
        const Task task = filterModel->task(index);
        QTextLayout tl(description);
        tl.setFont(opt.font);
        const int height = layoutDescription(tl, description, task.formats, fm,
                                             positions.textAreaWidth());
        tl.draw(painter, QPoint(positions.textAreaLeft(), positions.top()));

        QColor mix;
        // The path is drawn in 70 percent text and 30 percent background colour per channel: white
        // text (255) on black gives 178.
        mix.setRgb(int(0.7 * textColor.red() + 0.3 * backgroundColor.red()),
                   int(0.7 * textColor.green() + 0.3 * backgroundColor.green()),
                   int(0.7 * textColor.blue() + 0.3 * backgroundColor.blue()));
        painter->setPen(mix);

        const QString directory
                = QDir::toNativeSeparators(index.data(TaskModel::FileRole).toString());
        // One line below the description, matching the extra line that sizeHint allows for.
        const int secondBaseLine = positions.top() + fm.ascent() + height + fm.leading();
        // triggerDefaultHandler sets the flag when the default handler refuses a task whose file
        // does not exist. A task without a file has no path to name, so it does not get the note
        // even when flagged.
        if (index.data(TaskModel::FileNotFoundRole).toBool() && !directory.isEmpty()) {
            const QString fileNotFound = tr("File not found: %1").arg(directory);
            painter->setPen(Qt::red);
            painter->drawText(positions.textAreaLeft(), secondBaseLine, fileNotFound);
        } else {
            painter->drawText(positions.textAreaLeft(), secondBaseLine, directory);
        }
    }
    // The expanded branch may have left a dimmed or red pen.
    painter->setPen(textColor);

    // File name
    QString file = index.data(TaskModel::FileRole).toString();
    const int pos = file.lastIndexOf(QLatin1Char('/'));
    if (pos != -1)
        file = file.mid(pos + 1);
    const int realFileWidth = fm.horizontalAdvance(file);
    painter->setClipRect(positions.fileArea());
    // A name that fits starts at the area's left edge. A longer one is aligned by its end, so that
    // the clip cuts its start: in an area from 188 to 354, a name 200 wide is drawn from 154 and
    // loses its first 34 pixels.
    painter->drawText(qMin(positions.fileAreaLeft(), positions.fileAreaRight() - realFileWidth),
                      positions.top() + fm.ascent(), file);
    if (realFileWidth > positions.fileAreaWidth()) {
        // Fade the start of a name that does not fit.
        QLinearGradient gradient(QPoint(positions.fileAreaLeft() - 1, positions.top()),
                                 QPoint(positions.fileAreaLeft() - 1 + ELLIPSIS_GRADIENT_WIDTH,
                                        positions.top()));
        gradient.setColorAt(0, backgroundColor);
        gradient.setColorAt(1, Qt::transparent);
        painter->fillRect(positions.fileAreaLeft() - 1, positions.top(), ELLIPSIS_GRADIENT_WIDTH,
                          positions.firstLineHeight(), gradient);
    }

    // Line number
    const int line = index.data(TaskModel::LineRole).toInt();
    const int movedLine = index.data(TaskModel::MovedLineRole).toInt();
    QString lineText;
    if (line == -1) {
        // No line to show.
    } else if (movedLine == -1) {
        // The line was deleted in the editor.
        QFont f = painter->font();
        f.setItalic(true);
        painter->setFont(f);
        lineText = QLatin1Char('(') + QString::number(line) + QLatin1Char(')');
    } else if (movedLine != line) {
        QFont f = painter->font();
        f.setItalic(true);
        painter->setFont(f);
        lineText = QString::number(movedLine);
    } else {
        lineText = QString::number(line);
    }
    painter->setClipRect(positions.lineArea());
    // Measured with the painter's font, which may be italic by now, and not with fm.
    const int realLineWidth = QFontMetrics(painter->font()).horizontalAdvance(lineText);
    painter->drawText(positions.lineAreaRight() - realLineWidth, positions.top() + fm.ascent(),
                      lineText);
    // Widens the clip from the line column to the row again, or the separator would show under the
    // line number alone.
    painter->setClipRect(opt.rect);

    // Separator lines
    painter->setPen(QColor::fromRgb(150, 150, 150));
    painter->drawLine(0, opt.rect.bottom(), opt.rect.right(), opt.rect.bottom());
    painter->restore();
}

// Ties the list view to the pane's context, in which visibilityChanged registers the handlers'
// commands.
class TaskWindowContext : public Core::IContext
{
public:
    explicit TaskWindowContext(QWidget *widget)
    {
        setWidget(widget);
        setContext(Core::Context("Core.ProblemPane"));
    }
};

class TaskWindowPrivate
{
public:
    // Reverses what visibilityChanged stores: the handler sits in a property of its action as a
    // QObject pointer. The result is null if the property holds no handler, so callers test it.
    ITaskHandler *handler(const QAction *action) const
    {
        ITaskHandler *handler = qobject_cast<ITaskHandler *>(
                    action->property("ITaskHandler").value<QObject *>());
        ORB_CHECK(handler);
        return handler;
    }

    TaskModel *m_model = nullptr;
    TaskFilterModel *m_filter = nullptr;
    // Guarded: the output pane area reparents the widgets and may go first.
    QPointer<TaskView> m_listview;
    TaskWindowContext *m_taskWindowContext = nullptr;
    // The first handler found that calls itself the default. It is null until visibilityChanged
    // has collected the handlers, and activating a row does nothing until then.
    ITaskHandler *m_defaultHandler = nullptr;
    QPointer<QToolButton> m_filterWarningsButton;
    QPointer<QToolButton> m_categoriesButton;
    QMenu *m_categoriesMenu = nullptr;
    // The handlers' own actions, which currentChanged enables or disables; the view may hold a
    // command's action instead.
    QList<QAction *> m_actions;
};

// The handlers are collected once per process, the first time a pane shows.
static bool s_handlersCollected = false;

TaskWindow::TaskWindow()
    : d(std::make_unique<TaskWindowPrivate>())
{
    d->m_model = new TaskModel(this);
    d->m_filter = new TaskFilterModel(d->m_model);
    d->m_listview = new TaskView;
    // Gives the view its selection model, so this has to come before the connections to that model
    // below.
    d->m_listview->setModel(d->m_filter);
    d->m_listview->setFrameStyle(QFrame::NoFrame);
    d->m_listview->setWindowTitle(displayName());
    d->m_listview->setSelectionMode(QAbstractItemView::SingleSelection);
    auto tld = new TaskDelegate(this);
    d->m_listview->setItemDelegate(tld);
    d->m_listview->setWindowIcon(
        Utils::ImageCache::icon(QLatin1String(":/projectexplorer/images/window.png")));
    // With this policy the context menu consists of the actions that visibilityChanged adds to the
    // view.
    d->m_listview->setContextMenuPolicy(Qt::ActionsContextMenu);
    d->m_listview->setAttribute(Qt::WA_MacShowFocusRect, false);

    d->m_taskWindowContext = new TaskWindowContext(d->m_listview);
    Core::ICore::addContextObject(d->m_taskWindowContext);

    connect(d->m_listview->selectionModel(), &QItemSelectionModel::currentChanged,
            tld, &TaskDelegate::currentChanged);
    connect(d->m_listview->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &TaskWindow::currentChanged);
    connect(d->m_listview, &QAbstractItemView::activated,
            this, &TaskWindow::triggerDefaultHandler);

    d->m_filterWarningsButton = new QToolButton;
    d->m_filterWarningsButton->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/warning.png")));
    d->m_filterWarningsButton->setToolTip(tr("Show Warnings"));
    d->m_filterWarningsButton->setCheckable(true);
    d->m_filterWarningsButton->setChecked(true);
    d->m_filterWarningsButton->setAutoRaise(true);
    d->m_filterWarningsButton->setEnabled(true);
    connect(d->m_filterWarningsButton, &QToolButton::toggled, this, &TaskWindow::setShowWarnings);

    d->m_categoriesButton = new QToolButton;
    d->m_categoriesButton->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/filtericon.png")));
    d->m_categoriesButton->setToolTip(tr("Filter by categories"));
    d->m_categoriesButton->setProperty("noArrow", true);
    d->m_categoriesButton->setAutoRaise(true);
    d->m_categoriesButton->setPopupMode(QToolButton::InstantPopup);

    d->m_categoriesMenu = new QMenu(d->m_categoriesButton);
    // The menu is refilled each time it opens, so categories added later need no update here.
    connect(d->m_categoriesMenu, &QMenu::aboutToShow, this, &TaskWindow::updateCategoriesMenu);
    d->m_categoriesButton->setMenu(d->m_categoriesMenu);

    TaskHub *hub = TaskHub::instance();
    connect(hub, &TaskHub::categoryAdded, this, &TaskWindow::addCategory);
    connect(hub, &TaskHub::taskAdded, this, &TaskWindow::addTask);
    connect(hub, &TaskHub::taskRemoved, this, &TaskWindow::removeTask);
    connect(hub, &TaskHub::taskLineNumberUpdated, this, &TaskWindow::updatedTaskLineNumber);
    connect(hub, &TaskHub::taskFileNameUpdated, this, &TaskWindow::updatedTaskFileName);
    connect(hub, &TaskHub::tasksCleared, this, &TaskWindow::clearTasks);
    connect(hub, &TaskHub::categoryVisibilityChanged, this, &TaskWindow::setCategoryVisibility);
    connect(hub, &TaskHub::popupRequested, this, &Core::IOutputPane::popup);
    connect(hub, &TaskHub::showTask, this, &TaskWindow::showTask);
    connect(hub, &TaskHub::openTask, this, &TaskWindow::openTask);

    // The badge counts the rows the filter shows, not the tasks in the model.
    const auto updateBadge = [this] { emit setBadgeNumber(d->m_filter->rowCount()); };
    connect(d->m_filter, &QAbstractItemModel::rowsRemoved, this, updateBadge);
    connect(d->m_filter, &QAbstractItemModel::rowsInserted, this, updateBadge);
    connect(d->m_filter, &QAbstractItemModel::modelReset, this, updateBadge);

    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::aboutToSaveSession, this, &TaskWindow::saveSettings);
        connect(session, &SessionManager::sessionLoaded, this, &TaskWindow::loadSettings);
    }
}

TaskWindow::~TaskWindow()
{
    // The context points at the view, so it is taken out and deleted first. The view goes before
    // the filter it shows, and the filter before the source model it points to. Widgets that a
    // parent has already deleted read as null through their QPointer, and deleting null does
    // nothing.
    Core::ICore::removeContextObject(d->m_taskWindowContext);
    delete d->m_taskWindowContext;
    delete d->m_filterWarningsButton;
    delete d->m_categoriesButton;
    delete d->m_listview;
    delete d->m_filter;
    delete d->m_model;
}

void TaskWindow::visibilityChanged(bool visible)
{
    if (!visible || s_handlersCollected)
        return;
    s_handlersCollected = true;

    const QList<ITaskHandler *> handlers
            = ExtensionSystem::PluginManager::objectsOfType<ITaskHandler>();
    for (ITaskHandler *h : handlers) {
        // If several handlers claim to be the default, the first one found is kept.
        if (h->isDefaultHandler() && !d->m_defaultHandler)
            d->m_defaultHandler = h;

        QAction *action = h->createAction(this);
        ORB_ASSERT(action, continue);
        action->setProperty("ITaskHandler", QVariant::fromValue(qobject_cast<QObject *>(h)));
        connect(action, &QAction::triggered, this, &TaskWindow::actionTriggered);
        d->m_actions << action;

        const Core::Id id = h->actionId();
        if (id.isValid()) {
            // For a handler with an id, the command's action goes into the view in place of the
            // handler's own. m_actions keeps the latter, whose property and enabled state the
            // other methods use.
            Core::Command *cmd = Core::ActionManager::registerAction(
                        action, id, d->m_taskWindowContext->context(), true);
            action = cmd->action();
        }
        d->m_listview->addAction(action);
    }

    // Disable every action until a task is current.
    currentChanged(QModelIndex());
}

void TaskWindow::currentChanged(const QModelIndex &index)
{
    const Task task = index.isValid() ? d->m_filter->task(index) : Task();
    for (QAction *action : qAsConst(d->m_actions)) {
        ITaskHandler *h = d->handler(action);
        action->setEnabled(!task.isNull() && h && h->canHandle(task));
    }
}

void TaskWindow::saveSettings()
{
    // The stored list names hidden categories. Ids are written as strings, and loadSettings turns
    // them back with fromString.
    QStringList categories;
    for (const Core::Id &id : d->m_filter->filteredCategories())
        categories << id.toString();
    SessionManager::setValue(QLatin1String(SESSION_FILTER_CATEGORIES), categories);
    SessionManager::setValue(QLatin1String(SESSION_FILTER_WARNINGS),
                             d->m_filter->filterIncludesWarnings());
}

void TaskWindow::loadSettings()
{
    QVariant value = SessionManager::value(QLatin1String(SESSION_FILTER_CATEGORIES));
    // A session that stored nothing leaves the filters as they are.
    if (value.isValid()) {
        QList<Core::Id> categories;
        for (const QString &name : value.toStringList())
            categories << Core::Id::fromString(name);
        d->m_filter->setFilteredCategories(categories);
    }
    value = SessionManager::value(QLatin1String(SESSION_FILTER_WARNINGS));
    if (value.isValid()) {
        const bool includeWarnings = value.toBool();
        d->m_filter->setFilterIncludesWarnings(includeWarnings);
        d->m_filter->setFilterIncludesUnknowns(includeWarnings);
        // Done after the filter is set: if the button changes state, its toggled signal runs
        // setShowWarnings, which then sets the same values again.
        d->m_filterWarningsButton->setChecked(d->m_filter->filterIncludesWarnings());
    }
}

void TaskWindow::addCategory(Core::Id categoryId, const QString &displayName, bool visible)
{
    d->m_model->addCategory(categoryId, displayName);
    if (!visible) {
        QList<Core::Id> filters = d->m_filter->filteredCategories();
        filters += categoryId;
        d->m_filter->setFilteredCategories(filters);
    }
}

void TaskWindow::addTask(const Task &task)
{
    d->m_model->addTask(task);

    emit tasksChanged();
    // The filter has taken the row in by now, through the model's signal, so canNext and
    // canPrevious see the new count.
    navigateStateChanged();

    // The pane flashes for an error in a shown category; warnings, unknown issues and errors of
    // hidden categories arrive quietly.
    if (task.type == Task::Error && !d->m_filter->filteredCategories().contains(task.category))
        flash();
}

void TaskWindow::removeTask(const Task &task)
{
    d->m_model->removeTask(task);

    emit tasksChanged();
    navigateStateChanged();
}

void TaskWindow::updatedTaskFileName(unsigned int id, const QString &fileName)
{
    d->m_model->updateTaskFileName(id, fileName);
    emit tasksChanged();
}

void TaskWindow::updatedTaskLineNumber(unsigned int id, int line)
{
    d->m_model->updateTaskLineNumber(id, line);
    emit tasksChanged();
}

void TaskWindow::showTask(unsigned int id)
{
    const int sourceRow = d->m_model->rowForTaskId(id);
    const QModelIndex sourceIdx = d->m_model->index(sourceRow, 0);
    // rowForTaskId may return the row of a later task, or -1, so the id is compared before the row
    // is used. A task hidden by the filter maps to an invalid index.
    if (d->m_model->task(sourceIdx).taskId == id) {
        const QModelIndex filterIdx = d->m_filter->mapFromSource(sourceIdx);
        d->m_listview->setCurrentIndex(filterIdx);
    }
    // The pane opens even when the task is no longer there.
    popup(Core::IOutputPane::ModeSwitch);
}

void TaskWindow::openTask(unsigned int id)
{
    const int sourceRow = d->m_model->rowForTaskId(id);
    const QModelIndex sourceIdx = d->m_model->index(sourceRow, 0);
    if (d->m_model->task(sourceIdx).taskId != id)
        return;
    // For a filtered-out task the index is invalid and nothing is opened.
    triggerDefaultHandler(d->m_filter->mapFromSource(sourceIdx));
}

void TaskWindow::triggerDefaultHandler(const QModelIndex &index)
{
    if (!index.isValid() || !d->m_defaultHandler)
        return;

    const Task task = d->m_filter->task(index);
    if (task.isNull())
        return;

    if (d->m_defaultHandler->canHandle(task)) {
        d->m_defaultHandler->handle(task);
        return;
    }
    // The handler is asked first; the note about a missing file is for tasks it refuses, and of
    // those the ones whose file does not exist.
    if (!task.file.exists()) {
        // The flag lives in the source model, so the filter index is mapped first.
        d->m_model->setFileNotFound(d->m_filter->mapToSource(index), true);
        // The delegate paints the note in the expanded row.
        d->m_listview->update(index);
    }
}

void TaskWindow::actionTriggered()
{
    // The actions share this slot, so the sender tells which one ran and, through its property,
    // which handler is meant.
    auto action = qobject_cast<QAction *>(sender());
    if (!action || !action->isEnabled())
        return;
    ITaskHandler *h = d->handler(action);
    if (!h)
        return;

    const Task task = d->m_filter->task(d->m_listview->currentIndex());
    if (task.isNull())
        return;

    h->handle(task);
}

void TaskWindow::setShowWarnings(bool show)
{
    // Unknown issues have no button of their own and follow the warnings. Errors are not affected
    // by either switch.
    d->m_filter->setFilterIncludesWarnings(show);
    d->m_filter->setFilterIncludesUnknowns(show);
}

void TaskWindow::updateCategoriesMenu()
{
    // QMenu::clear deletes the actions the menu owns, and the connections made below go with them.
    d->m_categoriesMenu->clear();

    const QList<Core::Id> filteredCategories = d->m_filter->filteredCategories();

    // Sorted by display name; the last of equal names wins.
    std::map<QString, Core::Id> nameToIds;
    for (const Core::Id &categoryId : d->m_model->categoryIds())
        nameToIds[d->m_model->categoryDisplayName(categoryId)] = categoryId;

    for (const auto &entry : nameToIds) {
        const Core::Id categoryId = entry.second;
        QAction *action = new QAction(d->m_categoriesMenu);
        action->setCheckable(true);
        action->setText(entry.first);
        action->setChecked(!filteredCategories.contains(categoryId));
        // The lambda captures copies, as it runs after the map is gone. A checkable action has
        // switched its state before triggered is emitted, so isChecked gives the new visibility.
        connect(action, &QAction::triggered, this, [this, action, categoryId] {
            setCategoryVisibility(categoryId, action->isChecked());
        });
        d->m_categoriesMenu->addAction(action);
    }
}

void TaskWindow::setCategoryVisibility(Core::Id categoryId, bool visible)
{
    // The invalid id is the model's key for the totals, not a category that can be hidden.
    if (!categoryId.isValid())
        return;

    // The list names hidden categories: showing one takes it out, hiding one puts it in.
    // setFilteredCategories then filters the rows anew.
    QList<Core::Id> categories = d->m_filter->filteredCategories();
    if (visible)
        categories.removeOne(categoryId);
    else
        categories.append(categoryId);
    d->m_filter->setFilteredCategories(categories);
}

void TaskWindow::clearTasks(Core::Id categoryId)
{
    d->m_model->clearTasks(categoryId);

    emit tasksChanged();
    // Also sent when a single category was cleared and others still have tasks.
    emit tasksCleared();
    navigateStateChanged();
}

int TaskWindow::taskCount(Core::Id category) const
{
    return d->m_model->taskCount(category);
}

int TaskWindow::errorTaskCount(Core::Id category) const
{
    return d->m_model->errorTaskCount(category);
}

int TaskWindow::warningTaskCount(Core::Id category) const
{
    return d->m_model->warningTaskCount(category);
}

QWidget *TaskWindow::outputWidget(QWidget *parent)
{
    Q_UNUSED(parent)
    return d->m_listview;
}

QList<QWidget *> TaskWindow::toolBarWidgets() const
{
    return {d->m_filterWarningsButton, d->m_categoriesButton};
}

QString TaskWindow::displayName() const
{
    return tr("Issues");
}

int TaskWindow::priorityInStatusBar() const
{
    return 90;
}

void TaskWindow::clearContents()
{
    // The pane empties when the hub announces the clear.
    TaskHub::clearTasks();
}

void TaskWindow::setFocus()
{
    // An empty list does not take the focus. Otherwise a row is made current, so that the keyboard
    // and the actions have a task to work on.
    if (d->m_filter->rowCount()) {
        d->m_listview->setFocus(Qt::OtherFocusReason);
        if (!d->m_listview->currentIndex().isValid())
            d->m_listview->setCurrentIndex(d->m_filter->index(0, 0, QModelIndex()));
    }
}

bool TaskWindow::hasFocus() const
{
    // Asks the view's window rather than the application, so the answer can be true while that
    // window is inactive.
    return d->m_listview->window()->focusWidget() == d->m_listview;
}

bool TaskWindow::canFocus() const
{
    return d->m_filter->rowCount();
}

bool TaskWindow::canNavigate() const
{
    return true;
}

bool TaskWindow::canNext() const
{
    return d->m_filter->rowCount();
}

bool TaskWindow::canPrevious() const
{
    return d->m_filter->rowCount();
}

void TaskWindow::goToNext()
{
    if (canNext())
        goToTask(1);
}

void TaskWindow::goToPrev()
{
    if (canPrevious())
        goToTask(-1);
}

// Steps from the current row, wrapping, to the next row with a file; the
// first row when there is no current one.
void TaskWindow::goToTask(int step)
{
    // Not zero here, as the modulo below needs: goToNext and goToPrev check canNext and
    // canPrevious first.
    const int rowCount = d->m_filter->rowCount();
    const QModelIndex startIndex = d->m_listview->currentIndex();
    QModelIndex currentIndex = startIndex;

    if (startIndex.isValid()) {
        do {
            // Adding rowCount keeps the sum from going negative: from row 0 of 5, a step of -1
            // gives 4 % 5 = 4, the last row.
            const int row = (currentIndex.row() + step + rowCount) % rowCount;
            currentIndex = d->m_filter->index(row, 0);
            // If no other row has a file, the loop ends back at the start row.
            if (d->m_filter->hasFile(currentIndex))
                break;
        } while (startIndex != currentIndex);
    } else {
        currentIndex = d->m_filter->index(0, 0);
    }
    d->m_listview->setCurrentIndex(currentIndex);
    // Stepping also opens the task, as activating the row would.
    triggerDefaultHandler(currentIndex);
}

} // namespace Internal
} // namespace ProjectExplorer

#include "taskwindow.moc"
