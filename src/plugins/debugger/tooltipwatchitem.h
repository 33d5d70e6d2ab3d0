#pragma once

#include <utils/treemodel.h>

#include <QByteArray>
#include <QColor>
#include <QString>

namespace Debugger::Internal {

class WatchItem;

// A copy of a watch item and everything known below it, so a tooltip keeps
// its contents when the engine's model moves on.
class ToolTipWatchItem : public Utils::TreeItem
{
public:
    ToolTipWatchItem() = default;
    explicit ToolTipWatchItem(const WatchItem *item);
    ~ToolTipWatchItem() override;

    QVariant data(int column, int role) const override;
    bool canFetchMore() const override;

    QString name;
    QString value;
    QString type;
    QString expression;
    QColor valueColor;
    bool expandable = false;
    QByteArray iname;
};

} // namespace Debugger::Internal
