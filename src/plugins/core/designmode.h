#pragma once

#include <core/imode.h>

namespace Core {

class IEditor;
class DesignModePrivate;

// Hosts design editors and follows the current editor's MIME type. It enters
// the mode selector only when something marks it as required.
class DesignMode : public IMode
{
    Q_OBJECT

public:
    DesignMode();
    ~DesignMode() override;

    bool designModeIsRequired() const;
    void setDesignModeIsRequired();

    // The mode takes the widget over; it is shown for documents of these types.
    void registerDesignWidget(QWidget *widget, const QStringList &mimeTypes,
                              const Context &context);

    void currentEditorChanged(Core::IEditor *editor);
    void setActiveContext(const Context &context);
    void updateContext(Core::IMode *newMode, Core::IMode *oldMode);

signals:
    void actionsUpdated(Core::IEditor *editor);

private slots:
    void updateActions();

private:
    DesignModePrivate *d;
};

} // namespace Core
