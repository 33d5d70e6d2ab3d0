#pragma once

#include <core/imode.h>

#include <QPointer>

QT_BEGIN_NAMESPACE
class QSplitter;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {

class IContext;

namespace Internal {

// The editor area with the navigation, right and output panes around it.
class EditMode : public IMode
{
    Q_OBJECT

public:
    EditMode();
    ~EditMode() override;

private slots:
    void grabEditorManager(Core::IMode *mode);

private:
    // Null once the mode stack that took the splitter over has deleted it.
    QPointer<QSplitter> m_splitter;
    QVBoxLayout *m_rightSplitWidgetLayout;
    IContext *m_editorManagerContext;
};

} // namespace Internal
} // namespace Core
