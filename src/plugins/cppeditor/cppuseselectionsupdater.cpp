#include "cppuseselectionsupdater.h"

#include <texteditor/texteditorwidget.h>

namespace CppEditor::Internal {

enum { updateUseSelectionsIntervalInMs = 500 };

CppUseSelectionsUpdater::CppUseSelectionsUpdater(TextEditor::TextEditorWidget *editorWidget)
    : m_editorWidget(editorWidget)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(updateUseSelectionsIntervalInMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
}

CppUseSelectionsUpdater::~CppUseSelectionsUpdater() = default;

void CppUseSelectionsUpdater::scheduleUpdate()
{
    m_timer.start();
}

void CppUseSelectionsUpdater::abortSchedule()
{
    m_timer.stop();
}

// Marking uses is not built yet; the editor works without it.
void CppUseSelectionsUpdater::update(CallType callType)
{
    Q_UNUSED(callType)
}

void CppUseSelectionsUpdater::onFindUsesFinished()
{
}

} // namespace CppEditor::Internal
