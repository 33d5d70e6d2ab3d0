/*
 * Adapts a text browser widget to the HelpViewer interface. The widget keeps the zoom step and the
 * guard on font changes; this class stands between it and the rest of the help code. Calls also
 * run the other way: the widget emits newPageRequested() on its viewer and offers it every mouse
 * release first, for the history buttons.
 */
#pragma once

#include "helpviewer.h"

namespace Help::Internal {

class TextBrowserHelpWidget;

// The help viewer on a text browser; pages, images and style sheets all
// come from the local help manager's help data.
class TextBrowserHelpViewer : public HelpViewer
{
    Q_OBJECT

public:
    explicit TextBrowserHelpViewer(QWidget *parent = nullptr);
    ~TextBrowserHelpViewer() override;

    QFont viewerFont() const override;
    void setViewerFont(const QFont &font) override;

    qreal scale() const override;
    void setScale(qreal scale) override;

    QString title() const override;

    QUrl source() const override;
    void setSource(const QUrl &url) override;
    void scrollToAnchor(const QString &anchor) override;

    void setHtml(const QString &html) override;

    QString selectedText() const override;
    bool isForwardAvailable() const override;
    bool isBackwardAvailable() const override;
    void addBackHistoryItems(QMenu *menu) override;
    void addForwardHistoryItems(QMenu *menu) override;
    void setOpenInNewPageActionVisible(bool visible) override;

    bool findText(const QString &text, Core::FindFlags flags, bool incremental, bool fromSearch,
                  bool *wrapped = nullptr) override;

public slots:
    void scaleUp() override;
    void scaleDown() override;
    void resetScale() override;
    void copy() override;
    void forward() override;
    void backward() override;

private slots:
    void goToHistoryItem();

private:
    void addHistoryItems(QMenu *menu, int direction);

    // Its constructor makes the viewer its Qt parent and keeps a plain pointer back, so it must
    // not outlive the viewer.
    TextBrowserHelpWidget *m_textBrowser;
};

} // namespace Help::Internal
