/*
 * Declares the button's public face, with its three settings also available by name as Qt
 * properties; the state itself lives behind a private pointer.
 */
#pragma once

#include "utils_global.h"

#include <QToolButton>

namespace Utils {

class QtColorButtonPrivate;

// Shows a colour, edits it in the colour dialog and exchanges it by drag and drop.
class ORBELIN_UTILS_EXPORT QtColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
    Q_PROPERTY(bool alphaAllowed READ isAlphaAllowed WRITE setAlphaAllowed)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit QtColorButton(QWidget *parent = nullptr);
    ~QtColorButton() override;

    bool isBackgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);

    bool isAlphaAllowed() const;
    void setAlphaAllowed(bool allowed);

    QColor color() const;

public slots:
    void setColor(const QColor &color);

signals:
    // Sent after the user picks or drops a different colour, not from setColor().
    void colorChanged(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Owned: it has no QObject parent, so the destructor has to delete it.
    QtColorButtonPrivate *d;
    friend class QtColorButtonPrivate;
};

} // namespace Utils
