#pragma once

#include <QTextBrowser>

namespace Help::Internal {

class TextBrowserHelpViewer;

// The text browser inside a TextBrowserHelpViewer: loads every resource but
// inline data through the help data, keeps the zoom step and keeps outside
// font changes off the page.
class TextBrowserHelpWidget : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TextBrowserHelpWidget(TextBrowserHelpViewer *parent);

    QVariant loadResource(int type, const QUrl &name) override;
    // The absolute link under a point of the viewport; empty when there is none.
    QString linkAt(const QPoint &pos);

    void scaleUp();
    void scaleDown();
    void resetScale();
    void setScale(qreal scale);
    void setViewerFont(const QFont &font);

    int zoomCount = 0; // -5..10
    bool fontChangeForced = false;
    bool newPageActionVisible = true;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void zoomBy(int steps);
    void openAsNewPage(const QUrl &url);

    TextBrowserHelpViewer *m_viewer;
};

} // namespace Help::Internal
