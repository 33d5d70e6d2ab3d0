#pragma once

#include <QLine>
#include <QString>
#include <QVector>
#include <QWidget>

namespace Debugger::Internal {

// A sequence of numbers of a watched value drawn as a line graph.
class PlotViewer : public QWidget
{
    Q_OBJECT

public:
    explicit PlotViewer(QWidget *parent = nullptr);

    void setValues(const QVector<double> &values);
    QVector<double> samples() const { return m_values; }

    // What paintEvent draws for the current size: the graph's segments with
    // the crosses on its points, and the text above it.
    QVector<QLine> lines() const;
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<double> m_values;
};

} // namespace Debugger::Internal
