#pragma once

#include "utils_global.h"

#include <QWidget>

namespace Utils {

// A tool bar strip; the application style paints it as a panel widget,
// recognising it by its dynamic properties.
class ORBELIN_UTILS_EXPORT StyledBar : public QWidget
{
public:
    explicit StyledBar(QWidget *parent = nullptr);

    void setSingleRow(bool singleRow);
    bool isSingleRow() const;

    void setLightColored(bool lightColored);
    bool isLightColored() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ORBELIN_UTILS_EXPORT StyledSeparator : public QWidget
{
public:
    explicit StyledSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Utils
