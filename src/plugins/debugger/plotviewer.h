#pragma once

#include <QVector>
#include <QWidget>

namespace Debugger::Internal {

// A list of numbers drawn as a curve, for a separate value window.
class PlotViewer : public QWidget
{
    Q_OBJECT

public:
    explicit PlotViewer(QWidget *parent = nullptr);

    void showSamples(const QVector<double> &samples);
    QVector<double> samples() const { return m_samples; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<double> m_samples;
};

} // namespace Debugger::Internal
