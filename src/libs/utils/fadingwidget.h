#pragma once

#include "fadingpanel.h"

namespace Utils {

// A fading panel that is always fully shown; it paints no background of its own.
class ORBELIN_UTILS_EXPORT FadingWidget : public FadingPanel
{
    Q_OBJECT

public:
    explicit FadingWidget(QWidget *parent = nullptr);

    void fadeTo(qreal value) override;
    void setOpacity(qreal value) override;
};

} // namespace Utils
