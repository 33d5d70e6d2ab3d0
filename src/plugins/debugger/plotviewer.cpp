#include "plotviewer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Debugger::Internal {

PlotViewer::PlotViewer(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(100, 100);
}

void PlotViewer::showSamples(const QVector<double> &samples)
{
    m_samples = samples;
    update();
}

void PlotViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());

    // Infinities and NaNs from the debuggee would make the scale useless.
    double low = 0;
    double high = 0;
    bool any = false;
    for (const double sample : qAsConst(m_samples)) {
        if (!std::isfinite(sample))
            continue;
        low = any ? std::min(low, sample) : sample;
        high = any ? std::max(high, sample) : sample;
        any = true;
    }
    if (!any)
        return;

    const double range = high > low ? high - low : 1.0;
    const int n = m_samples.size();
    const double xStep = n > 1 ? double(width() - 1) / (n - 1) : 0.0;
    const double yScale = double(height() - 1) / range;

    QPainterPath path;
    bool started = false;
    for (int i = 0; i < n; ++i) {
        const double sample = m_samples.at(i);
        if (!std::isfinite(sample)) {
            started = false;
            continue;
        }
        const QPointF point(i * xStep, height() - 1 - (sample - low) * yScale);
        if (started)
            path.lineTo(point);
        else
            path.moveTo(point);
        started = true;
    }
    painter.setPen(palette().text().color());
    painter.drawPath(path);
}

} // namespace Debugger::Internal
