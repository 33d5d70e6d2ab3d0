/*
 * Hands the one main editor area around between the modes. Each placeholder listens for mode
 * changes, and the one whose mode has become current pulls the area into its own layout, away from
 * the previous holder.
 */
#include "editormanagerplaceholder.h"

#include "editormanager_p.h"

#include <core/modemanager.h>

#include <QVBoxLayout>

namespace Core {

using namespace Internal;

EditorManagerPlaceHolder::EditorManagerPlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusProxy(EditorManagerPrivate::mainEditorArea());
    if (ModeManager *modeManager = ModeManager::instance()) {
        connect(modeManager, &ModeManager::currentModeChanged,
                this, &EditorManagerPlaceHolder::handleCurrentModeChanged);
    }
    // The signal reports later changes only, so a placeholder created while its mode is current
    // takes the area here.
    handleCurrentModeChanged(ModeManager::currentMode());
}

EditorManagerPlaceHolder::~EditorManagerPlaceHolder()
{
    // The area outlives its placeholders; the next current one takes it.
    QWidget *area = EditorManagerPrivate::mainEditorArea();
    if (area && area->parentWidget() == this) {
        area->hide();
        area->setParent(nullptr);
    }
}

void EditorManagerPlaceHolder::handleCurrentModeChanged(IMode *mode)
{
    if (!mode || mode != m_mode)
        return;
    QWidget *area = EditorManagerPrivate::mainEditorArea();
    if (!area)
        return;
    // Changing the area's parent costs it the focus, so the widget that has it is noted before the
    // move and gets it back after show.
    QWidget *previousFocus = nullptr;
    QWidget *focus = area->focusWidget();
    if (focus && focus->hasFocus())
        previousFocus = focus;
    layout()->addWidget(area);
    area->show();
    if (previousFocus)
        previousFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace Core
