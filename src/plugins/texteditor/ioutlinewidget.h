#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace TextEditor {

// The outline of one editor, shown in the side bar's outline pane, which
// owns it and hands it the view settings of the outline it replaced.
class IOutlineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit IOutlineWidget(QWidget *parent = nullptr);

    // Offered in the pane's filter menu; the widget keeps owning them.
    virtual QList<QAction *> filterMenuActions() const = 0;
    virtual void setCursorSynchronization(bool syncWithCursor) = 0;
    virtual void restoreSettings(const QVariantMap &map);
    virtual QVariantMap settings() const;
};

} // namespace TextEditor
