#pragma once

#include "utils_global.h"

#include <QWidget>

namespace Utils {

// A widget that can be faded in and out, such as the tool widget of a
// details panel.
class ORBELIN_UTILS_EXPORT FadingPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FadingPanel(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void fadeTo(qreal value) = 0;
    virtual void setOpacity(qreal value) = 0;
};

} // namespace Utils
