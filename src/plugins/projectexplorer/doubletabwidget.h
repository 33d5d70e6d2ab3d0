#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace ProjectExplorer {
namespace Internal {

// The Projects mode's two-level tab bar: projects above, their pages below.
// It paints, hit-tests and reports; its owner fills it.
class DoubleTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DoubleTabWidget(QWidget *parent = nullptr);

    void setCurrentIndex(int index);
    void setCurrentIndex(int index, int subIndex);
    int currentIndex() const { return m_currentIndex; }
    int currentSubIndex() const;

    void insertTab(int index, const QString &name, const QString &fullName,
                   const QStringList &subTabs);
    void removeTab(int index);
    int tabCount() const { return m_tabs.size(); }

    void setSubTabs(int index, const QStringList &subTabs);
    QStringList subTabs(int index) const;

    // The text shown for a tab: its name, or its full path when another tab
    // has the same name.
    QString tabDisplayName(int index) const;

    // The drawn order of the last paint and the last drawn slot of it.
    QList<int> visibleOrder() const { return m_visibleOrder; }
    int lastVisibleIndex() const { return m_lastVisibleIndex; }

    enum HitArea { HitNothing, HitOverflow, HitTab, HitSubTab };
    QPair<HitArea, int> hitTest(const QPoint &point) const;

    // What the overflow arrow's menu lists, as of the last paint.
    QStringList overflowNames() const;

    QSize minimumSizeHint() const override;

signals:
    void currentIndexChanged(int index, int subIndex);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Tab
    {
        QString name;
        QString fullName;
        bool nameIsUnique = true;
        QStringList subTabs;
        int currentSubTab = -1;
        QString displayName() const;
    };

    void updateVisibleOrder(int width);
    int markerHeight() const;

    QList<Tab> m_tabs;
    int m_currentIndex = -1;
    QList<int> m_visibleOrder;
    int m_lastVisibleIndex = -1;
};

} // namespace Internal
} // namespace ProjectExplorer
