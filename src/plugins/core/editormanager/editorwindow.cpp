/*
 * Ties one editor area to a window: the area's signals drive title updates and, once it is
 * destroyed, the window's own deletion.
 */
#include "editorwindow.h"

#include "editorarea.h"
#include "editormanager_p.h"

#include <core/icore.h>

#include <QVBoxLayout>

namespace Core {
namespace Internal {

static int s_windowCount = 0;

EditorWindow::EditorWindow(QWidget *parent)
    : QWidget(parent)
{
    m_area = new EditorArea;
    auto layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setLayout(layout);
    layout->addWidget(m_area);
    setFocusProxy(m_area);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false); // don't prevent Vortane from closing
    resize(QSize(800, 600));

    // Never decremented, so numbers are not reused: the first window gets suffix 1, the second 2.
    ++s_windowCount;
    ICore::registerWindow(this, Context(Id("EditorManager.ExternalWindow.")
                                            .withSuffix(s_windowCount)));

    connect(m_area, &EditorArea::windowTitleNeedsUpdate, this, &EditorWindow::updateWindowTitle);
    // The editor manager deletes areas it no longer needs; the window goes too.
    connect(m_area, &QObject::destroyed, this, [this] {
        // deleteLater() leaves the window alive for a while, so editorArea() must already return
        // null.
        m_area = nullptr;
        deleteLater();
    });
    updateWindowTitle();
}

EditorWindow::~EditorWindow()
{
    // The child area dies later, in the QWidget destructor; its destroyed signal would otherwise
    // run the lambda on a half-destroyed window.
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
}

EditorArea *EditorWindow::editorArea() const
{
    return m_area;
}

void EditorWindow::updateWindowTitle()
{
    EditorManagerPrivate::updateWindowTitleForDocument(m_area ? m_area->currentDocument() : nullptr,
                                                       this);
}

} // namespace Internal
} // namespace Core
