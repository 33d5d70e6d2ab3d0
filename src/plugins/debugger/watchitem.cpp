/*
 * Turns engine records into rows of the variables tree, and finds, classifies and expands those
 * rows by their dotted iname. Constructing an item from a record also builds the subtree below it,
 * through readRecord. Expanding a row goes through canFetchMore and fetchMore, which note the
 * iname in the model's expanded set and ask the engine for children that are not there yet.
 */
#include "watchitem.h"

#include "debuggerengine.h"
#include "debuggerprotocol.h"
#include "watchmodel.h"

#include <QCoreApplication>

namespace Debugger::Internal {

QByteArray parentIName(const QByteArray &iname)
{
    const int pos = iname.lastIndexOf('.');
    return pos == -1 ? QByteArray() : iname.left(pos);
}

WatchItem::WatchItem() = default;

WatchItem::WatchItem(const WatchData &data)
    : WatchData(data)
{
}

WatchItem::WatchItem(const GdbMi &record)
{
    iname = record["iname"].data();
    // A wname carries the UTF-8 name as hex, so 612b62 becomes a+b; a plain name is Latin-1 and
    // ends at its first zero byte.
    const GdbMi &wname = record["wname"];
    if (wname.isValid()) {
        name = QString::fromUtf8(QByteArray::fromHex(wname.data()));
    } else {
        const QByteArray bytes = record["name"].data();
        const int zero = bytes.indexOf('\0');
        name = QString::fromLatin1(zero == -1 ? bytes : bytes.left(zero));
    }
    readRecord(record);
    // readRecord can replace the whole data part, exp included, so the expression has to be set
    // after it.
    if (wname.isValid())
        exp = name.toUtf8();
}

WatchItem::~WatchItem() = default;

void WatchItem::readRecord(const GdbMi &record)
{
    parseItemRecord(*this, record,
        [this](const WatchData &data) { static_cast<WatchData &>(*this) = data; },
        [this](const WatchData &childData, const GdbMi &childRecord) {
            auto child = new WatchItem(childData);
            child->readRecord(childRecord);
            appendChild(child);
        },
        [this](const WatchData &childTemplate, const QByteArray &encoded, int encoding) {
            decodeArrayData([this](const WatchData &element) { appendChild(new WatchItem(element)); },
                            childTemplate, encoded, encoding);
        });
    // A container lists only so many children; a last row says how many it left out.
    const int more = record["morechildren"].toInt();
    // A count that comes without listed children adds no row. With them, local.v gets a last child
    // local.v.more.
    if (more > 0 && (record["children"].isValid() || record["arraydata"].isValid())) {
        WatchData marker;
        marker.iname = iname + ".more";
        marker.name = QLatin1String("...");
        marker.value = QCoreApplication::translate("Debugger::Internal::WatchHandler",
                                                   "<%n more items>", nullptr, more);
        marker.state = 0;
        marker.valueEnabled = false;
        marker.valueEditable = false;
        appendChild(new WatchItem(marker));
    }
}

// The invisible root has an empty iname, so searching it for an empty iname returns the root
// itself. Null means not found.
WatchItem *WatchItem::findByIName(const QByteArray &wanted)
{
    if (iname == wanted)
        return this;
    for (TreeItem *child : children()) {
        auto item = static_cast<WatchItem *>(child);
        if (item->iname == wanted)
            return item;
        // Inames name their path, so only one child can hold it.
        if (item->isAncestorIName(wanted))
            return item->findByIName(wanted);
    }
    return nullptr;
}

WatchItem *WatchItem::parentItem() const
{
    return dynamic_cast<WatchItem *>(parent());
}

WatchModel *WatchItem::watchModel() const
{
    return static_cast<WatchModel *>(model());
}

bool WatchItem::isLocalItem() const
{
    // The dot leaves out the top-level item "local" itself.
    return iname.startsWith("local.");
}

bool WatchItem::isWatcherItem() const
{
    return iname.startsWith("watch.");
}

bool WatchItem::isInspectorItem() const
{
    return iname.startsWith("inspect.");
}

bool WatchItem::canFetchMore() const
{
    if (!WatchData::hasChildren)
        return false;
    const WatchModel *m = watchModel();
    if (!m)
        return false;
    return m->m_valuesValid || isInspectorItem();
}

void WatchItem::fetchMore()
{
    WatchModel *m = watchModel();
    if (!m)
        return;
    // Noted even when the children are already here and no request follows.
    m->m_expandedSet.insert(iname);
    if (rowCount() > 0)
        return;
    state |= NeedsChildren;
    if (m->engine())
        m->engine()->expandWatchItem(iname);
}

} // namespace Debugger::Internal
