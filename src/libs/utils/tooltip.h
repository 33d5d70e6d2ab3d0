#pragma once

#include "utils_global.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QPoint;
class QVariant;
class QWidget;
QT_END_NAMESPACE

namespace Utils {
namespace Internal { class QTipLabel; }

// The one process-wide tool tip: a rich text or a widget of the caller's near
// a screen position, kept on screen and hidden on clicks, focus changes and
// when the mouse leaves the given rectangle.
class ORBELIN_UTILS_EXPORT ToolTip : public QObject
{
    Q_OBJECT

protected:
    ToolTip();

public:
    ~ToolTip() override;

    enum {
        TextContent = 1,
        WidgetContent = 42
    };

    bool eventFilter(QObject *o, QEvent *event) override;

    static ToolTip *instance();

    static void show(const QPoint &pos, const QString &content, QWidget *w = nullptr,
                     const QString &helpId = QString(), const QRect &rect = QRect());
    static void show(const QPoint &pos, QWidget *content, QWidget *w = nullptr,
                     const QString &helpId = QString(), const QRect &rect = QRect());
    static void move(const QPoint &pos, QWidget *w);
    static void hide();
    static bool isVisible();

    static QPoint tipOffset();

    // Moves the widget tip's content into a window of its own below parent.
    static bool pinToolTip(QWidget *w, QWidget *parent);

    static QString contextHelpId();

signals:
    void shown();
    void hidden();

private:
    void showInternal(const QPoint &pos, const QVariant &content, int typeId, QWidget *w,
                      const QString &helpId, const QRect &rect);
    void hideTipImmediately();
    bool acceptShow(const QVariant &content, int typeId, const QPoint &pos, QWidget *w,
                    const QString &helpId, const QRect &rect);
    void setUp(const QPoint &pos, QWidget *w, const QRect &rect);
    bool tipChanged(const QPoint &pos, const QVariant &content, int typeId, QWidget *w,
                    const QString &helpId) const;
    void setTipRect(QWidget *w, const QRect &rect);
    void placeTip(const QPoint &pos, QWidget *w);
    void showTip();
    void hideLater();

    QPointer<Internal::QTipLabel> m_tip;
    QWidget *m_widget = nullptr;
    QRect m_rect;
    QTimer m_showTimer;
    QTimer m_hideDelayTimer;
};

} // namespace Utils
