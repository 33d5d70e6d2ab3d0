/*
 * Declares the row of kit tabs and the small pixmap button it places on the hovered tab. The row
 * stores just a name and a sub index for each tab, and its owner inserts, renames and removes
 * them. User actions go back to the owner as signals carrying the tab index, so the row needs no
 * knowledge of projects or kits.
 */
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

// A push button that paints one of two pixmaps and nothing else.
class QPixmapButton : public QPushButton
{
public:
    QPixmapButton(QWidget *parent, const QPixmap &first, const QPixmap &second);

    void setShowFirst(bool showFirst);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_firstPixmap;
    QPixmap m_secondPixmap;
    bool m_showFirst = true;
};

// The painted row of kit tabs, each with a Build (0) and a Run (1) sub-button;
// callers know the tabs by index only.
class TargetSelector : public QWidget
{
    Q_OBJECT

public:
    // Within this class plain Target means this struct, which hides ProjectExplorer::Target.
    struct Target
    {
        QString name;
        int currentSubIndex = 0;
    };

    explicit TargetSelector(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    int targetWidth() const;
    QString runButtonString() const { return tr("Run"); }
    QString buildButtonString() const { return tr("Build"); }

    // The index must be from 0 to targetCount() - 1; QList::at checks it only through an assertion
    // in debug builds.
    Target targetAt(int index) const { return m_targets.at(index); }
    int targetCount() const { return m_targets.size(); }
    int currentIndex() const { return m_currentTargetIndex; }
    int currentSubIndex() const;

    void setTargetMenu(QMenu *menu);

    void insertTarget(int index, int subIndex, const QString &name);
    void renameTarget(int index, const QString &name);
    void removeTarget(int index);
    void setCurrentIndex(int index);
    void setCurrentSubIndex(int subindex);

signals:
    // Also emitted when an insertion or removal before the current tab shifts its index, so it
    // does not prove that another tab was chosen. Both values are -1 when there is no current tab.
    void currentChanged(int targetIndex, int subIndex);
    void toolTipRequested(const QPoint &globalPosition, int targetIndex);
    void menuShown(int targetIndex);

private slots:
    void changeButtonPressed();
    void updateButtons();
    void menuAboutToShow();
    void menuAboutToHide();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *e) override;

private:
    // A scroll button and a tab are never reported together, and subTarget is set only along with
    // target. All three stay -1 when nothing is hit.
    struct HitTest
    {
        int button = -1;     // 0 left scroll, 1 right scroll
        int target = -1;
        int subTarget = -1;  // 0 Build, 1 Run
    };

    void ensureCurrentIndexVisible();
    HitTest hitTest(int x, int y) const;
    int maxVisibleTargets() const;
    int visibleTargets() const;

    const QImage m_unselected;
    const QImage m_runselected;
    const QImage m_buildselected;
    const QPixmap m_targetRightButton;
    const QPixmap m_targetLeftButton;
    const QPixmap m_targetChangePixmap;
    const QPixmap m_targetChangePixmap2;

    QPixmapButton *m_changeButton;
    QMenu *m_targetMenu = nullptr;

    QList<Target> m_targets;

    int m_currentTargetIndex = -1;
    int m_hoveredTargetIndex = -1;
    int m_startIndex = 0;
    bool m_menuOpen = false;
    // Mutable because the const targetWidth() measures the names lazily and then clears it.
    mutable bool m_targetWidthNeedsUpdate = true;
};

} // namespace Internal
} // namespace ProjectExplorer
