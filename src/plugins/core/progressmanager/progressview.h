#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// The column of task widgets that opens upwards from its anchor widget's
// top right corner.
class ProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressView(QWidget *parent = nullptr);
    ~ProgressView() override;

    void addTaskWidget(QWidget *widget);
    void removeTaskWidget(QWidget *widget);

    bool isHovered() const;

    void setAnchorWidget(QWidget *widget);
    void reposition();

signals:
    void hoveredChanged(bool hovered);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_anchorWidget;
    bool m_hovered = false;
};

// The small arrow button beside the summary bar.
class ToggleButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToggleButton(QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Internal
} // namespace Core
