/*
 * Keeps the state of a rotating picture in one widget: callers pick a size and can read the
 * rotation, step and interval, while the timer and pixmap stay private. Spinning is not a flag of
 * its own; isSpinning() asks the timer.
 */
#pragma once

#include "utils_global.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace Utils {

// A spinning image laid over a widget while work runs; clicks pass through.
class ORBELIN_UTILS_EXPORT ProgressIndicator : public QWidget
{
public:
    enum IndicatorSize { Small, Medium, Big };

    explicit ProgressIndicator(IndicatorSize size, QWidget *parent = nullptr);

    void setIndicatorSize(IndicatorSize size);
    IndicatorSize indicatorSize() const { return m_size; }
    int rotation() const { return m_rotation; }
    int rotationStep() const { return m_rotationStep; }
    int interval() const { return m_timer.interval(); }
    bool isSpinning() const { return m_timer.isActive(); }

    QSize sizeHint() const override;

    void attachToWidget(QWidget *parent);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Not a slot, as the class has no Q_OBJECT; a signal can reach it through a function pointer
    // or lambda.
    void step();
    void resizeToParent();

    IndicatorSize m_size = Small;
    int m_rotationStep = 45;
    int m_rotation = 0;
    QTimer m_timer;
    QPixmap m_pixmap;
};

} // namespace Utils
