#include "plotviewer.h"

#include <QPainter>

#include <cmath>

namespace Debugger::Internal {

namespace {

struct Range
{
    double ymin = 0;
    double ymax = 0;
};

} // namespace

// The axis always includes 0.
static Range rangeOf(const QVector<double> &values)
{
    Range range;
    for (const double v : values) {
        if (v < range.ymin)
            range.ymin = v;
        else if (v > range.ymax)
            range.ymax = v;
    }
    return range;
}

// Infinities and NaNs from the debuggee must not reach the int conversion.
static int truncated(double v)
{
    if (std::isnan(v))
        return 0;
    const double limit = 1e9;
    return int(qBound(-limit, v, limit));
}

PlotViewer::PlotViewer(QWidget *parent)
    : QWidget(parent)
{
}

void PlotViewer::setValues(const QVector<double> &values)
{
    m_values = values;
    update();
}

QVector<QLine> PlotViewer::lines() const
{
    const int w = width();
    const int h = height();
    const int n = m_values.size();
    const Range range = rangeOf(m_values);
    const double d = range.ymin == range.ymax ? double(h / 2 - 10) : range.ymax - range.ymin;

    const auto cross = [](QVector<QLine> *lines, int x, int y) {
        lines->append(QLine(x - 1, y - 1, x + 1, y + 1));
        lines->append(QLine(x + 1, y - 1, x - 1, y + 1));
    };
    const auto yOf = [&](double v) { return h - 10 - truncated((v - range.ymin) * (h - 20) / d); };
    // 64 bits: the index times the width outgrows an int for long sequences.
    const auto xOf = [&](int i) { return int(10 + qint64(i) * (w - 20) / (n - 1)); };

    QVector<QLine> lines;
    for (int i = 0; i + 1 < n; ++i) {
        const int x1 = xOf(i);
        const int x2 = xOf(i + 1);
        const int y1 = yOf(m_values.at(i));
        const int y2 = yOf(m_values.at(i + 1));
        lines.append(QLine(x1, y1, x2, y2));
        if (i == 0)
            cross(&lines, x1, y1);
        cross(&lines, x2, y2);
    }
    return lines;
}

QString PlotViewer::text() const
{
    const int n = m_values.size();
    if (n == 0)
        return QLatin1String("Container is empty");
    const Range range = rangeOf(m_values);
    const auto number = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    return QString::fromLatin1("%5 items. X: %1..%2, Y: %3...%4")
            .arg(QString::number(0), QString::number(n), number(range.ymin), number(range.ymax),
                 QString::number(n));
}

void PlotViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawLines(lines());
    painter.drawText(10, 10, text());
}

} // namespace Debugger::Internal
