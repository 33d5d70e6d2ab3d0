#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace Core {
namespace Internal {

// The painted bar of a task: title, fill and a cancel button that shows
// while the mouse is over the bar.
class ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float cancelButtonFader READ cancelButtonFader WRITE setCancelButtonFader)

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void setTitleVisible(bool visible);
    bool isTitleVisible() const;
    void setSeparatorVisible(bool visible);
    bool isSeparatorVisible() const;
    void setCancelEnabled(bool enabled);
    bool isCancelEnabled() const;
    void setError(bool on);
    bool hasError() const;
    void setFinished(bool on);
    bool isFinished() const;

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void reset();

    QSize sizeHint() const override;
    QFont titleFont() const;

    float cancelButtonFader() const { return m_cancelButtonFader; }
    void setCancelButtonFader(float value) { m_cancelButtonFader = value; update(); }

    // The cancel button's rectangle as last painted; empty while it is not drawn.
    QRect cancelRect() const { return m_cancelRect; }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_progressPixmap;
    QString m_title;
    bool m_titleVisible = true;
    bool m_separatorVisible = true;
    bool m_cancelEnabled = true;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_value = 1;
    float m_cancelButtonFader = 0;
    bool m_finished = false;
    bool m_error = false;
    QRect m_cancelRect;
};

} // namespace Internal
} // namespace Core
