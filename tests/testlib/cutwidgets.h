#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>

// Checks that a page shows its labels, buttons and fields whole: a layout
// that ran out of room squeezes them below their minimum, a scroll area wider
// than its viewport moves them out of sight, and a parent cuts off what
// reaches past its edges.
namespace TestLib {

inline QString widgetName(const QWidget *widget)
{
    if (auto label = qobject_cast<const QLabel *>(widget))
        return QLatin1String("label \"") + label->text() + QLatin1Char('"');
    if (auto button = qobject_cast<const QAbstractButton *>(widget))
        return QLatin1String("button \"") + button->text() + QLatin1Char('"');
    QString name = QLatin1String(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    return name;
}

// Why the widget does not show whole, or an empty string.
inline QString cutReason(const QWidget *widget, const QWidget *top)
{
    const auto label = qobject_cast<const QLabel *>(widget);
    if (label && label->text().isEmpty())
        return QString();
    const QSize minimum = label && label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                                     : widget->minimumSizeHint();
    if (widget->width() < minimum.width() || widget->height() < minimum.height()) {
        return QString::fromLatin1("%1x%2, needs %3x%4").arg(widget->width())
            .arg(widget->height()).arg(minimum.width()).arg(minimum.height());
    }
    QRect rect = widget->rect();
    for (const QWidget *w = widget; w != top && w->parentWidget(); w = w->parentWidget()) {
        rect.translate(w->pos());
        const QWidget *parent = w->parentWidget();
        const QRect shown = parent->rect();
        if (!shown.contains(rect)) {
            return QString::fromLatin1("at %1,%2 %3x%4 in %5 of %6x%7")
                .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                .arg(widgetName(parent)).arg(shown.width()).arg(shown.height());
        }
    }
    return QString();
}

// Why the scroll area hides part of its contents, or an empty string.
inline QString scrollReason(const QScrollArea *area)
{
    const QWidget *contents = area->widget();
    if (!contents || !contents->isVisibleTo(area))
        return QString();
    const QSize shown = area->viewport()->size();
    if (contents->width() <= shown.width() && contents->height() <= shown.height())
        return QString();
    return QString::fromLatin1("%1 scrolls: %2x%3 in %4x%5").arg(widgetName(area))
        .arg(contents->width()).arg(contents->height()).arg(shown.width()).arg(shown.height());
}

// The labels, buttons, boxes and line edits in top (shown) that are cut, each
// with the reason, and the scroll areas among top and its children that hide
// part of their contents.
inline QStringList cutWidgets(const QWidget *top)
{
    QStringList cut;
    QList<const QWidget *> widgets{top};
    for (const QWidget *child : top->findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : widgets) {
        if (!widget->isVisibleTo(top) && widget != top)
            continue;
        if (auto area = qobject_cast<const QScrollArea *>(widget)) {
            const QString reason = scrollReason(area);
            if (!reason.isEmpty())
                cut << reason;
            continue;
        }
        if (!qobject_cast<const QLabel *>(widget) && !qobject_cast<const QAbstractButton *>(widget)
                && !qobject_cast<const QComboBox *>(widget)
                && !qobject_cast<const QLineEdit *>(widget)) {
            continue;
        }
        // A box's own line edit is the box's business.
        if (qobject_cast<const QLineEdit *>(widget)
                && (qobject_cast<const QComboBox *>(widget->parentWidget())
                    || qobject_cast<const QAbstractSpinBox *>(widget->parentWidget()))) {
            continue;
        }
        const QString reason = cutReason(widget, top);
        if (!reason.isEmpty())
            cut << widgetName(widget) + QLatin1String(": ") + reason;
    }
    return cut;
}

} // namespace TestLib
