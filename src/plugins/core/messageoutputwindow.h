#pragma once

#include <core/ioutputpane.h>

#include <QPointer>

namespace Core {

class OutputWindow;

namespace Internal {

// The General Messages pane: a read-only output window with find support.
class MessageOutputWindow : public IOutputPane
{
    Q_OBJECT

public:
    MessageOutputWindow();
    ~MessageOutputWindow() override;

    QWidget *outputWidget(QWidget *parent) override;
    QList<QWidget *> toolBarWidgets() const override;
    QString displayName() const override;
    int priorityInStatusBar() const override;

    void clearContents() override;
    void visibilityChanged(bool visible) override;

    void setFocus() override;
    bool hasFocus() const override;
    bool canFocus() const override;

    bool canNavigate() const override;
    bool canNext() const override;
    bool canPrevious() const override;
    void goToNext() override;
    void goToPrev() override;

    void append(const QString &text);

private:
    OutputWindow *view();

    // Guarded: the widget lives in another widget's stack and could go first.
    QPointer<OutputWindow> m_widget;
};

} // namespace Internal
} // namespace Core
