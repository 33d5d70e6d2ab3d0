#pragma once

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QSettings;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {

class IMode;

namespace Internal {

// What the place holders of the shell's single panes share: the pane moves
// into the place holder of the mode that becomes current, at the pane's width.
class PanePlaceHolder : public QWidget
{
public:
    // Takes the difference evenly from the other entries of the splitter the
    // place holder sits in; outside a splitter the place holder is resized.
    void applyStoredSize(int width);

protected:
    PanePlaceHolder(IMode *mode, QWidget *parent);

    // Lets go of the pane when this place holder is current, then takes it
    // when the mode is its own; true when it took the pane.
    bool movePane(PanePlaceHolder *&current, IMode *mode, QWidget *pane, int width, bool shown);
    void releasePane(PanePlaceHolder *&current, QWidget *pane);

private:
    IMode *m_mode;
    QVBoxLayout *m_layout;
};

} // namespace Internal

// Where a mode wants the right pane; the place holder of the current mode
// holds it. Acts after the mode switch.
class RightPanePlaceHolder : public Internal::PanePlaceHolder
{
    Q_OBJECT

public:
    explicit RightPanePlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~RightPanePlaceHolder() override;

    static RightPanePlaceHolder *current();

private:
    void modeChanged(IMode *mode);

    static Internal::PanePlaceHolder *m_current;
};

// The optional pane at the right of the editing area; shows one widget at a
// time, which stays its supplier's.
class RightPaneWidget : public QWidget
{
    Q_OBJECT

public:
    RightPaneWidget();
    ~RightPaneWidget() override;

    static RightPaneWidget *instance();

    void setWidget(QWidget *widget);
    QWidget *widget() const;
    void clearWidget();

    void setShown(bool shown);
    bool isShown() const;

    void readSettings(QSettings *settings);

    int storedWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_shown = true;
    int m_width = 0;
    QPointer<QWidget> m_widget;
    QVBoxLayout *m_layout;
    static RightPaneWidget *m_instance;
};

} // namespace Core
