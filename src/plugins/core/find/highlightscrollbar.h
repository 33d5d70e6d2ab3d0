#pragma once

#include <core/id.h>
#include <utils/theme.h>

#include <QPointer>
#include <QScrollBar>
#include <QSet>

namespace Core {

class HighlightScrollBarOverlay;

// A scroll bar with coloured marks for positions of the scrolled content,
// grouped in categories that each have a theme colour and a priority.
class HighlightScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    HighlightScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~HighlightScrollBar() override;

    void setVisibleSpan(float visibleSpan);
    void setSpanOffset(float spanOffset);
    void setCategoryColor(Id category, Utils::Theme::Color color);
    void setCategoryPriority(Id category, int priority);
    void addMark(Id category, int position);
    void addMarks(Id category, const QSet<int> &positions);
    void removeMarks(Id category);
    void clearMarks();

    QRect grooveRect() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_widget;
    QPointer<HighlightScrollBarOverlay> m_overlay;

    Q_DISABLE_COPY(HighlightScrollBar)
};

} // namespace Core
