/*
 * Offers earlier inputs of a field in a completion popup and stores them in the application's
 * settings. A single list model holds the lines, the completer and the popup both work on it, and
 * added or removed lines are written back at once. The popup draws a clear icon on each row and
 * treats a press on that icon as a request to remove the row. setSettings() has to come first,
 * since a completer created without settings gets neither model nor popup.
 */
#include "historycompleter.h"

#include "orbassert.h"

#include <QAbstractListModel>
#include <QItemDelegate>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

namespace Utils {
namespace Internal {

// Shared by all completers and not owned here, so the settings object must outlive their use of
// it.
static QSettings *theSettings = nullptr;

// The list model behind the completer, newest line first. An empty last input is kept as a
// separate flag, so it never shows up as a blank row.
class HistoryCompleterPrivate : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void clearHistory();
    void addEntry(const QString &str);

    QStringList list;
    QString historyKey;
    bool isLastItemEmpty = false;
    QString historyKeyIsLastItemEmpty;
    int maxLines = 30;
};

class HistoryLineDelegate : public QItemDelegate
{
public:
    explicit HistoryLineDelegate(QObject *parent)
        : QItemDelegate(parent)
        , pixmap(QLatin1String(":/core/images/editclear.png"))
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QItemDelegate::paint(painter, option, index);
        // Converts device pixels to logical ones: a 32-pixel icon with a ratio of 2 covers 16
        // units of the row.
        const QSize size = pixmap.size() / pixmap.devicePixelRatio();
        // The alignment follows the layout direction, so the icon moves to the left edge in
        // right-to-left layouts; mousePressEvent() mirrors its test in the same way.
        const QRect target = QStyle::alignedRect(option.direction, Qt::AlignRight | Qt::AlignVCenter,
                                                 size, option.rect);
        painter->drawPixmap(target, pixmap);
    }

    QPixmap pixmap;
};

// Removes the entry whose clear icon is clicked instead of completing it.
class HistoryLineView : public QListView
{
public:
    explicit HistoryLineView(HistoryCompleterPrivate *model_)
        : model(model_)
    {}

    void installDelegate()
    {
        auto delegate = new HistoryLineDelegate(this);
        // Must match the width the delegate paints, because the click test relies on it. Until
        // this runs the width is 0 and no click counts as a removal.
        pixmapWidth = qRound(delegate->pixmap.width() / delegate->pixmap.devicePixelRatio());
        setItemDelegate(delegate);
    }

private:
    void mousePressEvent(QMouseEvent *event) override
    {
        const int distance = layoutDirection() == Qt::LeftToRight
                ? viewport()->width() - event->x() : event->x();
        // The distance is measured from the edge that carries the icon. With a viewport of 200 and
        // an icon of 16, a press at x 190 is 10 away and removes the row, while one at 180 is 20
        // away and selects as usual.
        if (distance < pixmapWidth) {
            // A press below the last row gives row -1, which removeRows() rejects.
            model->removeRow(indexAt(event->pos()).row());
            return;
        }
        QListView::mousePressEvent(event);
    }

    HistoryCompleterPrivate *model;
    int pixmapWidth = 0;
};

int HistoryCompleterPrivate::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : list.count();
}

QVariant HistoryCompleterPrivate::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= list.count() || index.column() != 0)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return list.at(index.row());
    return QVariant();
}

bool HistoryCompleterPrivate::removeRows(int row, int count, const QModelIndex &parent)
{
    ORB_ASSERT(theSettings, return false);
    if (row < 0 || count < 1 || row + count > list.count())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        list.removeAt(row);
    theSettings->setValue(historyKey, list);
    endRemoveRows();
    return true;
}

void HistoryCompleterPrivate::clearHistory()
{
    beginResetModel();
    list.clear();
    endResetModel();
}

void HistoryCompleterPrivate::addEntry(const QString &str)
{
    // Without a key the construction stopped: there is nowhere to store.
    const bool canStore = theSettings && !historyKey.isEmpty();
    const QString entry = str.trimmed();
    if (entry.isEmpty()) {
        // An empty input only sets the flag; the earlier lines stay available in the popup.
        isLastItemEmpty = true;
        if (canStore)
            theSettings->setValue(historyKeyIsLastItemEmpty, true);
        return;
    }
    beginResetModel();
    // A known line moves to the front instead of appearing twice: adding "b" to a, b gives b, a.
    list.removeOne(entry);
    list.prepend(entry);
    list = list.mid(0, maxLines - 1);
    endResetModel();
    isLastItemEmpty = false;
    if (!canStore)
        return;
    theSettings->setValue(historyKey, list);
    theSettings->setValue(historyKeyIsLastItemEmpty, false);
}

} // namespace Internal

using namespace Internal;

HistoryCompleter::HistoryCompleter(const QString &historyKey, QObject *parent)
    : QCompleter(parent)
    , d(new HistoryCompleterPrivate)
{
    // After either early return the object still has its empty private model, so the other methods
    // keep working, in memory only.
    ORB_ASSERT(!historyKey.isEmpty(), return);
    ORB_ASSERT(theSettings, return);
    // The popup lists the whole history, whatever has been typed so far.
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);

    d->historyKey = QLatin1String("CompleterHistory/") + historyKey;
    d->list = theSettings->value(d->historyKey).toStringList();
    // The flag sits beside the list: for the key "Find" the entries are "CompleterHistory/Find"
    // and "CompleterHistory/Find.IsLastItemEmpty".
    d->historyKeyIsLastItemEmpty = QLatin1String("CompleterHistory/") + historyKey
            + QLatin1String(".IsLastItemEmpty");
    d->isLastItemEmpty = theSettings->value(d->historyKeyIsLastItemEmpty, false).toBool();

    setModel(d);
    auto view = new HistoryLineView(d);
    setPopup(view);
    // After setPopup: the completer installs its own delegate on the popup.
    view->installDelegate();
}

HistoryCompleter::~HistoryCompleter()
{
    // The model was created without a parent and QCompleter does not take ownership of it, so it
    // is deleted here.
    delete d;
}

void HistoryCompleter::setSettings(QSettings *settings)
{
    theSettings = settings;
}

QString HistoryCompleter::lastItem() const
{
    // The flag is tested first because the list still holds older lines after an empty input.
    if (d->isLastItemEmpty || d->list.isEmpty())
        return QString();
    return d->list.at(0);
}

void HistoryCompleter::clearHistory()
{
    d->clearHistory();
}

void HistoryCompleter::addEntry(const QString &str)
{
    d->addEntry(str);
}

} // namespace Utils
