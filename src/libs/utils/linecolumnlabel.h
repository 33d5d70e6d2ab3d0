#pragma once

#include "utils_global.h"

#include <QLabel>

namespace Utils {

// A clickable label sized for its longest expected text rather than the one shown.
class ORBELIN_UTILS_EXPORT LineColumnLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString maxText READ maxText WRITE setMaxText DESIGNABLE true)

public:
    explicit LineColumnLabel(QWidget *parent = nullptr);

    void setText(const QString &text, const QString &maxText);
    QSize sizeHint() const override;

    QString maxText() const;
    void setMaxText(const QString &maxText);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *ev) override;
    void mouseReleaseEvent(QMouseEvent *ev) override;

private:
    QString m_maxText;
    bool m_pressed = false;
};

} // namespace Utils
