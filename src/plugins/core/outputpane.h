#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSplitter;
QT_END_NAMESPACE

namespace Core {

class IMode;

namespace Internal { class OutputPaneManager; }

// The place of the output pane area inside one mode. The one manager widget
// moves into the placeholder of whichever mode becomes current.
class OutputPanePlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit OutputPanePlaceHolder(IMode *mode, QSplitter *parent = nullptr);
    ~OutputPanePlaceHolder() override;

    static OutputPanePlaceHolder *getCurrent();
    static bool isCurrentVisible();

    bool isMaximized() const;
    void unmaximize();
    bool canMaximizeOrMinimize() const;
    void maximizeOrMinimize(bool maximize);
    void ensureSizeHintAsMinimum();
    void growToHeight(int height);

private:
    void currentModeChanged(IMode *mode);

    IMode *m_mode = nullptr;
    QSplitter *m_splitter = nullptr;
    int m_nonMaximizedSize = 0;

    static OutputPanePlaceHolder *m_current;
};

} // namespace Core
