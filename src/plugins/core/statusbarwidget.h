#pragma once

#include <core/context.h>

namespace Core {

// A widget that a plugin puts into the status bar by adding this object to
// the object pool. Positions 0 to 2 are the left-hand places, 3 the right corner.
class StatusBarWidget : public IContext
{
    Q_OBJECT

public:
    explicit StatusBarWidget(QObject *parent = nullptr);
    ~StatusBarWidget() override;

    int position() const;
    void setPosition(int position);

private:
    int m_position = 0;
};

} // namespace Core
