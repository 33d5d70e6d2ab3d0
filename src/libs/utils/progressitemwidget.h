#pragma once

#include "utils_global.h"

#include <QPixmap>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace Utils {

// One row of the wizard side panel: an optional arrow and a title.
class ORBELIN_UTILS_EXPORT ProgressItemWidget : public QWidget
{
public:
    ProgressItemWidget(const QPixmap &indicatorPixmap, const QString &title,
                       QWidget *parent = nullptr);

    void setIndicatorShown(bool shown);
    bool isIndicatorShown() const { return m_indicatorVisible; }
    void setTitleText(const QString &text);
    void setTitleWordWrap(bool wrap);

private:
    bool m_indicatorVisible = false;
    QPixmap m_indicatorPixmap;
    QLabel *m_indicatorLabel;
    QLabel *m_titleLabel;
};

} // namespace Utils
