#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace Core {

// The splitter of the shell's pane layouts: one-pixel handles painted in the
// panel colours. The application style recognises it by the property
// "minisplitter".
class MiniSplitter : public QSplitter
{
public:
    enum SplitterStyle { Dark, Light };

    explicit MiniSplitter(QWidget *parent = nullptr, SplitterStyle style = Dark);
    explicit MiniSplitter(Qt::Orientation orientation, SplitterStyle style = Dark);

    SplitterStyle splitterStyle() const { return m_style; }

protected:
    QSplitterHandle *createHandle() override;

private:
    void init();

    SplitterStyle m_style;
};

namespace Internal {

// Takes the mouse over its whole width, but draws only the middle line.
class MiniSplitterHandle : public QSplitterHandle
{
public:
    MiniSplitterHandle(Qt::Orientation orientation, QSplitter *parent, bool lightColored = false);

    bool isLightColored() const { return m_lightColored; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_lightColored;
};

} // namespace Internal
} // namespace Core
