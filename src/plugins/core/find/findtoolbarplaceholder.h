#pragma once

#include <QPointer>
#include <QWidget>

namespace Core {

namespace Internal { class FindToolBar; }

// Where the one find tool bar may appear, below the widget that owns the
// placeholder; all placeholders are in the object pool.
class FindToolBarPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit FindToolBarPlaceHolder(QWidget *owner, QWidget *parent = nullptr);
    ~FindToolBarPlaceHolder() override;

    QWidget *owner() const;
    bool containsWidget(QWidget *widget) const;
    void setToolBar(Internal::FindToolBar *toolBar);
    // Takes effect when the placeholder next receives the bar.
    void setLightColored(bool lightColored);

    static FindToolBarPlaceHolder *current();
    static void setCurrent(FindToolBarPlaceHolder *placeHolder);

private:
    QWidget *m_owner;
    QPointer<Internal::FindToolBar> m_toolBar;
    bool m_lightColored = false;
    static FindToolBarPlaceHolder *m_current;
};

} // namespace Core
