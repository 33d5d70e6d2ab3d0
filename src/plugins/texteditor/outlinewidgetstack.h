#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QMenu;
class QToolButton;
QT_END_NAMESPACE

namespace Core { class IEditor; }

namespace TextEditor {

class IOutlineWidget;

namespace Internal {

class OutlineFactory;

// One outline pane of the side bar: a placeholder page and at most one
// outline widget, the one made for the current editor.
class OutlineWidgetStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit OutlineWidgetStack(OutlineFactory *factory);
    ~OutlineWidgetStack() override;

    // The filter button, then the synchronisation toggle. They start as
    // children of the stack; the side bar takes them into its tool bar.
    QList<QToolButton *> toolButtons() const;

    void saveSettings(int position);
    void restoreSettings(int position);

public slots:
    void toggleCursorSynchronization();
    void updateCurrentEditor(Core::IEditor *editor);

private:
    IOutlineWidget *currentOutline() const;
    void updateFilterMenu();
    void setSyncWithEditor(bool sync);

    OutlineFactory *m_factory;
    // The side bar deletes its tool bar buttons before the stack.
    QPointer<QToolButton> m_toggleSyncButton;
    QPointer<QToolButton> m_filterButton;
    QPointer<QMenu> m_filterMenu;  // owned by the filter button
    QVariantMap m_widgetSettings;
    bool m_syncWithEditor = true;
};

} // namespace Internal
} // namespace TextEditor
